/*
 * Holds the one product description, which setProduct() replaces and product() reads.
 */
#include "runtime/device/Product.h"

#include <utility>

namespace rt {

namespace {
Product& current() {
    static Product p;
    return p;
}
}  // namespace

void setProduct(Product p) { current() = std::move(p); }
const Product& product() { return current(); }

}  // namespace rt
