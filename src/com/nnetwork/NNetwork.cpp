/*
 * Owns one dialog and places it in the middle of the stage when asked. setDisplay() must come
 * before showDialog(), which otherwise does nothing. It also stores the host in a static slot that
 * keeps it alive until another host replaces it or the run resets.
 */
#include "com/nnetwork/NNetwork.h"

#include "runtime/core/Log.h"
#include "runtime/core/RunScope.h"
#include "runtime/display/Stage.h"

namespace com::nnetwork {

namespace {
std::shared_ptr<NNetwork>& latest() {
    static std::shared_ptr<NNetwork> host;
    rt::run::onReset(&host, [] { host.reset(); });
    return host;
}

// Drops trailing zeros, then a bare point: 12.500000 becomes "12.5" and 640.000000 becomes "640".
// The point stops the erasing before the whole part's own zeros.
std::string num(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

NNetwork::NNetwork() : _nnetworkMc(std::make_shared<NNetworkDialog>()) { stop(); }

NNetwork::~NNetwork() = default;

std::shared_ptr<NNetwork> NNetwork::make(rt::Container* dsp) {
    auto host = std::make_shared<NNetwork>();
    host->setDisplay(dsp);
    return host;
}

std::shared_ptr<NNetwork> NNetwork::INS() { return latest(); }

void NNetwork::setDisplay(rt::Container* dsp) {
    _dsp = dsp;
    latest() = self<NNetwork>();
}

void NNetwork::showDialog() {
    auto* dsp = _dsp.get();
    if (!dsp || !_nnetworkMc) return;
    // The display may be the stage itself or something placed on it; with no stage found, the
    // design size is used.
    const rt::Stage* st = dynamic_cast<rt::Stage*>(dsp);
    if (!st) st = dsp->stage();
    const double sw = st ? st->stageWidth() : rt::Stage::kDesignWidth;
    const double sh = st ? st->stageHeight() : rt::Stage::kDesignHeight;
    const double w = _nnetworkMc->width(), h = _nnetworkMc->height();
    rt::log::trace("NNetwork showDialog: stage width " + num(sw) + ", dialog width " + num(w));
    // A stage 800 wide and a dialog 300 wide give x = 250.
    const double x = (sw - w) / 2;
    rt::log::trace("NNetwork showDialog: x " + num(x));
    _nnetworkMc->setPosition(x, (sh - h) / 2);
    dsp->addChild(_nnetworkMc);
}

void NNetwork::closeDialog() {
    if (_nnetworkMc && _nnetworkMc->parent()) _nnetworkMc->removeFromParent();
}

}  // namespace com::nnetwork
