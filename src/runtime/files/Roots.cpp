/*
 * Gives file access confined to named folders under one data directory. Callers pass a root and a
 * relative path; resolve turns the pair into an absolute path or refuses it, and the operations
 * that read, write, list or remove go through it before they touch the target. Refusals and failed
 * operations are logged with a printable form of the path and come back as false or an empty
 * optional. The data directory is worked out on first use unless one was set, and a write replaces
 * its file in one step through a temporary neighbour.
 */
#include "runtime/files/Roots.h"

#include <functional>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "runtime/device/Product.h"
#include "runtime/core/Log.h"

namespace fs = std::filesystem;

namespace rt::files {

namespace {

void report(const std::string& message) { rt::log::rt("files", message); }

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// True when `p` is `root` or lies below it (both absolute and normal).
bool isWithin(const fs::path& p, const fs::path& root) {
    // Compares whole components, not text: /data/app2 is not inside /data/app, though its string
    // starts the same.
    auto r = root.begin(), re = root.end();
    auto q = p.begin(), qe = p.end();
    for (; r != re; ++r, ++q) {
        if (r->empty()) continue;  // trailing separator of the root
        if (q == qe || *q != *r) return false;
    }
    return true;
}

// Normalising /a/b/ keeps an empty last component, which parent_path drops to give /a/b. A bare /
// has no relative part and stays as it is.
fs::path stripTrailing(fs::path p) {
    p = p.lexically_normal();
    if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
    return p;
}

// Writes all of `bytes` to `fd`, retrying after interrupts and short writes.
bool writeFully(int fd, std::string_view bytes, int& err) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Flushes the folder's own entries, so that a rename just made in it survives a power loss. This
// is best effort: a failure here is not reported.
void syncFolder(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// These names are the folder names on disk as well as the prefix in log lines, so changing one
// would leave the files already stored under the old folder.
std::string_view rootName(Root root) {
    switch (root) {
        case Root::AppStorage: return "app-storage";
        case Root::Documents: return "documents";
        case Root::User: return "user";
    }
    return "app-storage";
}

// Tries XDG_DATA_HOME, then HOME, then the user's passwd entry, then the current folder. Empty or
// relative environment values are passed over. With HOME=/home/u and no XDG_DATA_HOME the result
// is /home/u/.local/share/ plus the product name.
fs::path Roots::defaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string& name = product().name;
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / name;
    const char* home = std::getenv("HOME");
    fs::path base;
    if (home && *home && fs::path(home).is_absolute()) {
        base = home;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) {
        base = pw->pw_dir;
    } else {
        std::error_code ec;
        base = fs::current_path(ec);
    }
    return base / ".local" / "share" / name;
}

// An empty path drops the current choice, so the next dataDirectory call works out the default
// again. Others are made absolute, since a relative one would change meaning with the working
// folder.
void Roots::setDataDirectory(const fs::path& dir) {
    if (dir.empty()) {
        dataDir_.clear();
        return;
    }
    std::error_code ec;
    fs::path abs = dir.is_absolute() ? dir : fs::absolute(dir, ec);
    if (ec) abs = dir;
    dataDir_ = stripTrailing(abs);
}

const fs::path& Roots::dataDirectory() const {
    // Cached after the first call, so later changes to the environment have no effect until the
    // directory is cleared.
    if (dataDir_.empty()) dataDir_ = stripTrailing(defaultDataDirectory());
    return dataDir_;
}

fs::path Roots::rootPath(Root root) const { return dataDirectory() / rootName(root); }

std::string Roots::describe(Root root, std::string_view rel) {
    std::string out(rootName(root));
    if (!rel.empty()) {
        out += '/';
        for (char c : rel) {
            // Control bytes are masked so that a path cannot break up a log line: "a", newline,
            // "b" shows as a?b. The unsigned cast lets UTF-8 bytes from 0x80 up through; as signed
            // chars they would be negative and turn into question marks.
            if (c == '\0') out += "\\0";
            else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) out += '?';
            else out += c;
        }
    }
    return out;
}

std::optional<fs::path> Roots::resolve(Root root, std::string_view rel) const {
    auto refuse = [&](std::string_view why) -> std::optional<fs::path> {
        report("refused path " + describe(root, rel) + ": " + std::string(why));
        return std::nullopt;
    };
    if (rel.find('\0') != std::string_view::npos) return refuse("it holds a NUL byte");
    if (!rel.empty() && rel.front() == '/') return refuse("absolute paths are not allowed");

    // Lexical pass: drop "." and empty segments, let ".." step back but never above the root.
    std::vector<std::string_view> parts;
    size_t pos = 0;
    // The bound is inclusive so that an empty path or one ending in a slash yields a last empty
    // segment, which is skipped. An empty path therefore resolves to the root itself.
    while (pos <= rel.size()) {
        size_t end = rel.find('/', pos);
        if (end == std::string_view::npos) end = rel.size();
        std::string_view seg = rel.substr(pos, end - pos);
        pos = end + 1;
        if (seg.empty() || seg == ".") continue;
        // "a/b/../c" pushes a and b, pops b and ends as a/c. "a/../../b" is refused at the second
        // "..", when nothing is left to pop.
        if (seg == "..") {
            if (parts.empty()) return refuse("it climbs out of its root");
            parts.pop_back();
            continue;
        }
        parts.push_back(seg);
    }

    const fs::path base = rootPath(root);
    fs::path candidate = base;
    for (auto seg : parts) candidate /= fs::path(std::string(seg));

    // Links: the canonical form of the deepest thing that exists must stay inside the root.
    std::error_code ec;
    fs::path rootCanon = fs::weakly_canonical(base, ec);
    if (ec) return refuse("its root cannot be examined (" + ec.message() + ")");
    rootCanon = stripTrailing(rootCanon);

    // Walks up to the first entry that exists, because a path about to be created has no canonical
    // form yet. symlink_status does not follow links, so a dangling link counts as existing and is
    // then refused when canonical fails on it.
    fs::path deepest = candidate;
    while (true) {
        std::error_code sec;
        auto st = fs::symlink_status(deepest, sec);
        if (!sec && st.type() != fs::file_type::not_found) break;
        // Only "missing" errors allow a step up. With others, such as denied access, a link could
        // go unnoticed, so the path is refused.
        if (sec && sec != std::errc::no_such_file_or_directory && sec != std::errc::not_a_directory)
            return refuse("it cannot be examined (" + sec.message() + ")");
        if (!deepest.has_relative_path() || deepest == deepest.parent_path()) break;
        deepest = deepest.parent_path();
    }
    fs::path canon = fs::canonical(deepest, ec);
    if (ec) return refuse("a link on the way cannot be followed (" + ec.message() + ")");
    // When the root itself is still missing, the deepest existing folder lies above it and no link
    // below the root can exist yet.
    const bool aboveRoot = !isWithin(deepest, base);
    if (!aboveRoot && !isWithin(canon, rootCanon)) return refuse("a link on the way leads outside its root");
    // The path is returned as asked for, with links that stay inside the root left unexpanded, so
    // remove and rename act on the link and not on its target.
    return candidate;
}

// A refused path counts as absent, though resolve still logs the refusal.
bool Roots::exists(Root root, std::string_view rel) const {
    auto p = resolve(root, rel);
    if (!p) return false;
    std::error_code ec;
    auto st = fs::symlink_status(*p, ec);
    return !ec && st.type() != fs::file_type::not_found;
}

std::optional<std::string> Roots::readAll(Root root, std::string_view rel) const {
    auto p = resolve(root, rel);
    if (!p) return std::nullopt;
    int fd = ::open(p->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        report("could not read " + describe(root, rel) + ": " + errnoText(errno));
        return std::nullopt;
    }
    std::string out;
    char buf[65536];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first, because close may overwrite errno.
            int err = errno;
            ::close(fd);
            report("could not read " + describe(root, rel) + ": " + errnoText(err));
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

// Folders made here get mode 0700; those already present keep theirs. For /a/b/c with only /a
// present, the walk collects c then b, and the reverse loop makes b before c.
bool makePrivateFolders(const fs::path& dir, std::error_code& ec) {
    ec.clear();
    if (dir.empty()) return true;
    // The missing part of the chain, made from the top down.
    std::vector<fs::path> missing;
    for (fs::path p = dir; !p.empty(); p = p.parent_path()) {
        std::error_code sec;
        if (fs::exists(fs::symlink_status(p, sec)) || p == p.root_path()) break;
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is accepted because someone else may have made the folder in the meantime; the
        // is_directory check below catches a plain file in its place.
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            ec = std::error_code(errno, std::generic_category());
            return false;
        }
    }
    if (!fs::is_directory(dir, ec)) {
        if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
        return false;
    }
    return true;
}

bool Roots::writeAll(Root root, std::string_view rel, std::string_view bytes) const {
    auto p = resolve(root, rel);
    if (!p) return false;
    auto fail = [&](const std::string& why) {
        report("could not write " + describe(root, rel) + ": " + why);
        return false;
    };
    // An empty path, or one like "a/..", resolves to the root, which has no file name of its own
    // to write.
    if (*p == rootPath(root)) return fail("it names the root folder");
    std::error_code ec;
    const fs::path dir = p->parent_path();
    if (!makePrivateFolders(dir, ec)) return fail("its folder cannot be made (" + ec.message() + ")");
    if (fs::is_directory(fs::symlink_status(*p, ec))) return fail("a folder of that name is in the way");

    // The temporary file sits in the target's folder because rename is atomic only within one file
    // system. mkostemp writes the real name into tmpl, which rename and unlink then use.
    std::string tmpl = (dir / ("." + p->filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) return fail(errnoText(errno));
    int err = 0;
    bool ok = writeFully(fd, bytes, err);
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an empty or partial file. Each step runs only if the earlier ones succeeded, except
    // close, which must run anyway but does not replace the first error.
    if (ok && ::fsync(fd) != 0) { err = errno; ok = false; }
    if (::close(fd) != 0 && ok) { err = errno; ok = false; }
    if (ok && ::rename(tmpl.c_str(), p->c_str()) != 0) { err = errno; ok = false; }
    if (!ok) {
        ::unlink(tmpl.c_str());
        return fail(errnoText(err));
    }
    syncFolder(dir);
    return true;
}

// An empty path makes the root folder itself, and a folder that already exists counts as success.
bool Roots::makeDirs(Root root, std::string_view rel) const {
    auto p = resolve(root, rel);
    if (!p) return false;
    std::error_code ec;
    makePrivateFolders(*p, ec);
    if (ec || !fs::is_directory(*p, ec)) {
        report("could not make folder " + describe(root, rel) + ": " +
               (ec ? ec.message() : std::string("a file of that name is in the way")));
        return false;
    }
    return true;
}

namespace {
// Removes a checked path with `how` (one entry, or a whole tree); never the root itself.
template <class How>
bool removeChecked(const Roots& roots, Root root, std::string_view rel, How how,
                   const std::function<void(const std::string&)>& report, const std::string& shown) {
    auto p = roots.resolve(root, rel);
    if (!p) return false;
    if (*p == roots.rootPath(root)) {
        report("could not remove " + shown + ": the root itself cannot be removed");
        return false;
    }
    std::error_code ec;
    // fs::remove returns false without an error when nothing was there, hence the separate message
    // for a missing entry.
    bool removed = how(*p, ec);
    if (ec || !removed) {
        report("could not remove " + shown + ": " + (ec ? ec.message() : "it does not exist"));
        return false;
    }
    return true;
}
}  // namespace

// Takes a file, a link or an empty folder; a folder with contents fails with an error and stays.
bool Roots::remove(Root root, std::string_view rel) const {
    return removeChecked(*this, root, rel, [](const fs::path& p, std::error_code& ec) { return fs::remove(p, ec); },
                         report, describe(root, rel));
}

// remove_all returns the number of entries removed, so 0 means the path was missing. On an error
// it returns the largest value, which also passes the test, but removeChecked looks at ec first.
bool Roots::removeTree(Root root, std::string_view rel) const {
    return removeChecked(
        *this, root, rel, [](const fs::path& p, std::error_code& ec) { return fs::remove_all(p, ec) > 0; }, report,
        describe(root, rel));
}

std::optional<std::vector<Entry>> Roots::list(Root root, std::string_view relDir) const {
    auto p = resolve(root, relDir);
    if (!p) return std::nullopt;
    std::error_code ec;
    fs::directory_iterator it(*p, ec);
    if (ec) {
        report("could not list " + describe(root, relDir) + ": " + ec.message());
        return std::nullopt;
    }
    std::vector<Entry> out;
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        std::error_code tec;
        // The link itself is examined, so a link to a folder is listed as not being a folder.
        bool dir = it->symlink_status(tec).type() == fs::file_type::directory;
        out.push_back({it->path().filename().string(), dir});
    }
    // A failed increment also turns the iterator into the end one, so only ec tells a broken
    // listing from a finished one. The partial result is dropped.
    if (ec) {
        report("could not list " + describe(root, relDir) + ": " + ec.message());
        return std::nullopt;
    }
    // Directory order is unspecified, so sorting makes the result repeatable. The order is by
    // bytes: "B" comes before "a".
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return out;
}

// Made on first use and shared by the whole process, so a data directory set through it applies to
// all its users.
Roots& roots() {
    static Roots r;
    return r;
}

}  // namespace rt::files
