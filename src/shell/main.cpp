#include "shell/main.h"

// First skeleton: construction and lookups; the screens and start-up arrive with the shell's work.
namespace shell {

namespace {
std::weak_ptr<main>& currentMain() {
    static std::weak_ptr<main> m;
    return m;
}
}  // namespace

main::main() { stop(); }
main::~main() = default;

std::shared_ptr<main> main::current() { return currentMain().lock(); }

std::shared_ptr<main> main::of(const rt::Node* node) {
    if (!node) return nullptr;
    const rt::Node* n = node;
    while (n->parent() && !dynamic_cast<const main*>(n)) n = n->parent();
    auto* m = dynamic_cast<const main*>(n);
    if (!m) return nullptr;
    return std::dynamic_pointer_cast<main>(const_cast<main*>(m)->shared_from_this());
}

void main::locTx(const std::shared_ptr<rt::TextField>&, const std::string&, int, bool, const std::string&, bool) {}

std::shared_ptr<rt::Clip> main::art(const std::string& instanceName) const { return child<rt::Clip>(instanceName); }

bool main::getProperty(std::string_view prop, rt::Value& out) const { return rt::Clip::getProperty(prop, out); }

void main::progressing(rt::Event&) {}
void main::startGamePreloader(rt::Event&) {}
void main::doLoadGame() {}
void main::lumMoreAppsClicked(rt::Event&) {}
void main::lumBannerClicked(rt::Event&) {}
void main::lumInterstitialsClicked(rt::Event&) {}
void main::lumMoreAppsDismissed(rt::Event&) {}
void main::lumInterstitialsDismissed(rt::Event&) {}
void main::lumInterstitialsDisplayed(rt::Event&) {}
void main::lumosnestOnActivate(rt::Event&) {}
void main::btnLinkHandler(rt::Event*) {}
void main::levelSelected(rt::Event&) {}
void main::level1playfun(rt::Event&) {}
void main::level2playfun(rt::Event&) {}
void main::init() {}
void main::removefun() {}
void main::removefun1() {}
void main::removefun2() {}
void main::levelSelected1(rt::Event&) {}
void main::playHd(rt::Event*) {}
void main::frame1() {}
void main::frame2() {}
void main::frame3() {}
void main::frame4() {}
void main::frame5() {}
void main::frame6() {}
void main::placeButtons() {}

}  // namespace shell
