/*
 * Checks a link's scheme and characters, then hands it to the one opener installed for the
 * process. openLink() is the way in for callers: the openers rely on its check and don't repeat
 * it.
 */
#include "runtime/device/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "runtime/core/Log.h"
#include "runtime/net/Net.h"

// POSIX leaves this declaration to the program; open() passes it on so the child inherits the
// environment.
extern char** environ;

namespace rt {

namespace {

std::shared_ptr<LinkOpener>& current() {
    static std::shared_ptr<LinkOpener> opener = std::make_shared<FakeLinkOpener>();
    return opener;
}

bool clean(std::string_view url) {
    // Read as unsigned so that bytes above 0x7f, as in UTF-8 text, don't turn negative and count
    // as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return !url.empty();
}

// For log lines: web addresses without their query, store links whole (they name the game).
std::string shown(const std::string& url) { return isStoreLink(url) ? url : net::redactUrl(url); }

}  // namespace

bool isStoreLink(std::string_view url) {
    std::string scheme = net::schemeOf(url);
    return scheme == "market" || scheme == "itms-apps" || scheme == "itms-appss" || scheme == "amzn";
}

bool isOpenableLink(std::string_view url) {
    if (!clean(url)) return false;
    std::string scheme = net::schemeOf(url);
    return scheme == "http" || scheme == "https" || isStoreLink(url);
}

bool openLink(const std::string& url, const std::string& window) {
    if (!isOpenableLink(url)) {
        std::string scheme = net::schemeOf(url);
        log::rt("links", "refused a link with " +
                             (scheme.empty() ? std::string("no scheme") : "the scheme \"" + scheme + "\""));
        return false;
    }
    linkOpener().open(url, window);
    return true;
}

void setLinkOpener(std::shared_ptr<LinkOpener> opener) {
    // A null opener is replaced here, so linkOpener() can dereference current() without a test.
    current() = opener ? std::move(opener) : std::make_shared<FakeLinkOpener>();
}

LinkOpener& linkOpener() { return *current(); }

void FakeLinkOpener::open(const std::string& url, const std::string& window) {
    opened.emplace_back(url, window);
    log::rt("links", "open " + shown(url));
}

SystemLinkOpener::~SystemLinkOpener() { reap(); }

void SystemLinkOpener::reap() {
    for (auto it = children_.begin(); it != children_.end();) {
        int status = 0;
        // With WNOHANG, waitpid gives 0 while the child still runs. A finished child (its pid) and
        // an error (-1) both drop the entry; unreaped children would stay behind as zombies.
        if (waitpid(*it, &status, WNOHANG) != 0) it = children_.erase(it);
        else ++it;
    }
}

void SystemLinkOpener::open(const std::string& url, const std::string&) {
    reap();
    if (isStoreLink(url)) {
        log::rt("links", "store page (there is no store on the desktop): " + url);
        return;
    }
    // argv needs writable characters, so both texts are local strings. The first entry is the
    // program's own name and the null ends the list.
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself instead of setting errno.
    if (err != 0) {
        log::rt("links", "cannot start xdg-open (" + std::string(std::strerror(err)) + ") for " + shown(url));
        return;
    }
    children_.push_back(pid);
    log::rt("links", "opened in the browser: " + shown(url));
}

}  // namespace rt
