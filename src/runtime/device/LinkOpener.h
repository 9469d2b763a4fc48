#pragma once
// Opening links outside the game (a game's store page, a web page). Only http and https addresses
// and the app stores' own schemes ("market", "itms-apps", "itms-appss", "amzn") are opened; any
// other link, or one holding spaces or control characters, is refused with a log line.
//
// The window front-end installs the SystemLinkOpener; headless runs (the harness, the tools) keep a
// FakeLinkOpener, which opens nothing outside and records what it was given.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // `url` has passed the checks above; `window` is the target the caller names ("_blank").
    virtual void open(const std::string& url, const std::string& window) = 0;
};

// The desktop: http(s) addresses in the system browser (xdg-open, started without a shell with the
// address as its one argument, not waited for); a store link is only logged, since the desktop has
// no store.
class SystemLinkOpener : public LinkOpener {
public:
    ~SystemLinkOpener() override;
    void open(const std::string& url, const std::string& window) override;

private:
    void reap();
    std::vector<int> children_;
};

// Records every link it is given, in order, and logs it.
class FakeLinkOpener : public LinkOpener {
public:
    void open(const std::string& url, const std::string& window) override;
    std::vector<std::pair<std::string, std::string>> opened;  // (url, window)
};

// True for "market:", "itms-apps:", "itms-appss:" and "amzn:" links.
bool isStoreLink(std::string_view url);
// True for the links openLink hands on.
bool isOpenableLink(std::string_view url);

// Hands `url` to the opener; false (with a log line) when it is refused.
bool openLink(const std::string& url, const std::string& window = "_blank");
// Replaces the opener (none: a fresh FakeLinkOpener).
void setLinkOpener(std::shared_ptr<LinkOpener> opener);
LinkOpener& linkOpener();

}  // namespace rt
