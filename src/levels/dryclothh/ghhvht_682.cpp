/*
 * Passes the door's three callbacks on to the dryer that is its direct parent; each call looks the
 * parent up anew and does nothing when `dryer` returns null.
 */
#include "levels/dryclothh/ghhvht_682.h"

#include "levels/dryclothh/dryclothh.h"

namespace levels::dryclothh {

dryclothh* ghhvht_682::dryer(const std::string& what) {
    auto* d = dynamic_cast<dryclothh*>(parentNode());
    if (!d || !runningOwner(what)) return nullptr;
    return d;
}

void ghhvht_682::opened() {
    if (auto* d = dryer("handFun")) d->handFun();
}

void ghhvht_682::shutOverLoad() {
    if (auto* d = dryer("butFun")) d->butFun();
}

void ghhvht_682::loadOffered() {
    if (auto* d = dryer("clothgiven1")) d->clothgiven1();
}

}  // namespace levels::dryclothh
