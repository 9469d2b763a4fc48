/*
 * Keeps masked trace lines in one process-wide state behind one mutex. A line has its secrets
 * replaced, passes through the custom masker if one is set, and is then escaped, stored and
 * echoed, so both masking steps see the raw control characters. The public functions take the lock
 * themselves, while maskLocked expects its caller to hold it.
 */
#include "runtime/core/Log.h"

#include <cstdio>
#include <algorithm>
#include <deque>
#include <mutex>

namespace rt::log {

namespace {
struct State {
    std::mutex m;  // lines may come from the audio or network threads
    std::deque<std::string> lines;
    size_t capacity = 4096;
    bool echo = true;
    std::vector<std::string> secrets;
    std::function<std::string(std::string)> masker;
};
State& state() {
    static State s;
    return s;
}
const char* const kMask = "***";

// The masker runs with the mutex held, and std::mutex is not recursive, so a masker must not call
// trace, mask or any other function here that locks.
std::string maskLocked(State& s, std::string_view line) {
    std::string out(line);
    for (auto& sec : s.secrets) {
        size_t pos = 0;
        while ((pos = out.find(sec, pos)) != std::string::npos) {
            out.replace(pos, sec.size(), kMask);
            // Steps over the three characters of kMask, so the search for this secret goes on
            // behind the mask. The number must match the length of kMask.
            pos += 3;
        }
    }
    if (s.masker) out = s.masker(std::move(out));
    return out;
}

// One line stays one line: control characters (which outside input such as a header name or a
// file name may carry) are written as escapes, so nothing can fake or break up a log line. A tab
// cannot, and the diagnostics indent with it, so it stays.
std::string escapeControls(std::string line) {
    auto isControl = [](unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; };
    if (std::none_of(line.begin(), line.end(), isControl)) return line;
    std::string out;
    out.reserve(line.size() + 8);
    // Unsigned, so bytes from 0x80 up, as in UTF-8 text, do not look like control characters and
    // the shift below gives an index from 0 to 15.
    for (unsigned char c : line) {
        if (!isControl(c)) out += static_cast<char>(c);
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            // High half first: byte 0x1b gives '1' and then 'b', written as \x1b.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
}  // namespace

void trace(std::string_view line) {
    auto& s = state();
    std::string out;
    bool echo;
    {
        std::lock_guard lock(s.m);
        out = escapeControls(maskLocked(s, line));
        s.lines.push_back(out);
        while (s.lines.size() > s.capacity) s.lines.pop_front();
        // Copied under the lock so that the write to stderr happens after its release and does not
        // hold up other threads that log.
        echo = s.echo;
    }
    if (echo) {
        std::fwrite(out.data(), 1, out.size(), stderr);
        std::fputc('\n', stderr);
    }
}

void rt(std::string_view component, std::string_view message) {
    std::string line = "[rt.";
    line += component;
    line += "] ";
    line += message;
    trace(line);
}

void addSecret(std::string_view secret) {
    if (secret.size() < 4) return;
    auto& s = state();
    std::lock_guard lock(s.m);
    for (auto& e : s.secrets)
        if (e == secret) return;
    s.secrets.emplace_back(secret);
    // Longest first, so a secret containing another is masked whole.
    std::sort(s.secrets.begin(), s.secrets.end(), [](auto& a, auto& b) { return a.size() > b.size(); });
}

void clearSecrets() {
    auto& s = state();
    std::lock_guard lock(s.m);
    s.secrets.clear();
    s.masker = nullptr;
}

void setMasker(std::function<std::string(std::string)> masker) {
    auto& s = state();
    std::lock_guard lock(s.m);
    s.masker = std::move(masker);
}

std::string mask(std::string_view line) {
    auto& s = state();
    std::lock_guard lock(s.m);
    return maskLocked(s, line);
}

std::vector<std::string> recent() {
    auto& s = state();
    std::lock_guard lock(s.m);
    return {s.lines.begin(), s.lines.end()};
}

// Searches the stored text, which is already masked and escaped, so a fragment with a raw newline
// never matches.
bool contains(std::string_view fragment) {
    auto& s = state();
    std::lock_guard lock(s.m);
    for (auto& l : s.lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

void clear() {
    auto& s = state();
    std::lock_guard lock(s.m);
    s.lines.clear();
}

void setCapacity(size_t lines) {
    auto& s = state();
    std::lock_guard lock(s.m);
    // At least one line is kept, so a capacity of 0 counts as 1. Lowering the capacity drops the
    // oldest lines at once.
    s.capacity = lines ? lines : 1;
    while (s.lines.size() > s.capacity) s.lines.pop_front();
}

void setEcho(bool toStderr) {
    auto& s = state();
    std::lock_guard lock(s.m);
    s.echo = toStderr;
}

}  // namespace rt::log
