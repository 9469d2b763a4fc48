#pragma once
// The three storage roots under one data directory, and whole-file access inside them.
//
//   <data directory>/app-storage/   private data of the app (the key-value stores live here)
//   <data directory>/documents/     files the player makes (pictures, saved dress-ups)
//   <data directory>/user/          anything else kept for the player
//
// Every path handed in is relative to one root and checked before use: absolute paths, NUL bytes,
// ".." segments that climb out and symbolic links that lead outside the root are refused with a
// "[rt.files] ..." log line. Failures never throw: they give false / nullopt and a log line that
// names the path relative to the data directory (e.g. "documents/pics/a.png").
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::files {

enum class Root { AppStorage, Documents, User };

// The folder name of a root under the data directory ("app-storage", "documents", "user").
std::string_view rootName(Root root);

// One entry of a folder listing.
struct Entry {
    std::string name;
    bool directory = false;
    bool operator==(const Entry&) const = default;
};

class Roots {
public:
    // $XDG_DATA_HOME/<product name> when that is an absolute path, else ~/.local/share/<product name>.
    static std::filesystem::path defaultDataDirectory();

    // Sets the data directory (from the settings or --data-dir); an empty path means the default.
    // Nothing is created until something is written.
    void setDataDirectory(const std::filesystem::path& dir);
    const std::filesystem::path& dataDirectory() const;
    // The root's folder (not checked, not created).
    std::filesystem::path rootPath(Root root) const;

    // The checked path of `relativePath` in `root`; "" or "." names the root itself.
    std::optional<std::filesystem::path> resolve(Root root, std::string_view relativePath) const;

    bool exists(Root root, std::string_view rel) const;
    // The whole file's bytes; nullopt (and a log line) when missing, unreadable or refused.
    std::optional<std::string> readAll(Root root, std::string_view rel) const;
    // Replaces the file as a whole: makes the folders on the way, writes a temporary file in the
    // same folder, syncs it and renames it into place. A failure leaves any old file untouched.
    // New files are private to the user (mode 0600).
    bool writeAll(Root root, std::string_view rel, std::string_view bytes) const;
    // Makes the folder and every missing folder on the way (true when it exists afterwards).
    bool makeDirs(Root root, std::string_view rel) const;
    // Removes one file, link or empty folder. The root itself cannot be removed.
    bool remove(Root root, std::string_view rel) const;
    // Removes a folder with everything in it (links are removed, never followed).
    bool removeTree(Root root, std::string_view rel) const;
    // The entries of a folder, sorted by name; nullopt when it is missing or unreadable.
    std::optional<std::vector<Entry>> list(Root root, std::string_view relDir) const;

private:
    // "documents/a/b" for log lines, with control characters made visible.
    static std::string describe(Root root, std::string_view rel);

    mutable std::filesystem::path dataDir_;  // filled with the default on first use
};

// Makes `dir` and every missing folder on the way, each new one private to the user (mode 0700);
// folders that exist already are left as they are. False with `ec` set when it cannot be made.
bool makePrivateFolders(const std::filesystem::path& dir, std::error_code& ec);

// The process-wide configuration used by the free functions below and by rt::store.
Roots& roots();

inline void setDataDirectory(const std::filesystem::path& dir) { roots().setDataDirectory(dir); }
inline const std::filesystem::path& dataDirectory() { return roots().dataDirectory(); }
inline std::optional<std::filesystem::path> resolve(Root r, std::string_view rel) { return roots().resolve(r, rel); }
inline bool exists(Root r, std::string_view rel) { return roots().exists(r, rel); }
inline std::optional<std::string> readAll(Root r, std::string_view rel) { return roots().readAll(r, rel); }
inline bool writeAll(Root r, std::string_view rel, std::string_view bytes) { return roots().writeAll(r, rel, bytes); }
inline bool makeDirs(Root r, std::string_view rel) { return roots().makeDirs(r, rel); }
inline bool remove(Root r, std::string_view rel) { return roots().remove(r, rel); }
inline bool removeTree(Root r, std::string_view rel) { return roots().removeTree(r, rel); }
inline std::optional<std::vector<Entry>> list(Root r, std::string_view relDir) { return roots().list(r, relDir); }

}  // namespace rt::files
