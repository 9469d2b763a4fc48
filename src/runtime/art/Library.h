#pragma once
// The art library: every symbol loaded from the JSON art files (format in docs/art-format.md).
//
// Loading is all or nothing per call: the files of one call are read, checked together with the
// symbols already loaded, and added only when no fault was found. Faults are collected, each naming
// the file, symbol, frame, layer, element and field at fault; nothing throws through the caller.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/art/Symbol.h"

namespace rt::art {

struct LoadResult {
    std::vector<std::string> errors;
    int symbolsLoaded = 0;
    bool ok() const { return errors.empty(); }
    explicit operator bool() const { return ok(); }
    // All errors, one a line.
    std::string text() const;
};

class Library {
public:
    static Library& instance();

    // Loads every **/*.json under `dir` (in path order).
    LoadResult loadDirectory(const std::string& dir);
    LoadResult loadFile(const std::string& path);
    // Loads one art document; `sourceName` names it in error messages.
    LoadResult loadText(const std::string& json, const std::string& sourceName);

    std::shared_ptr<const Symbol> find(const std::string& name) const;
    bool has(const std::string& name) const { return symbols_.count(name) != 0; }
    std::vector<std::string> symbolNames() const;
    size_t size() const { return symbols_.size(); }
    // Forgets every symbol (between test runs).
    void clear() { symbols_.clear(); }

private:
    LoadResult commit(std::vector<std::shared_ptr<Symbol>> parsed, std::vector<std::string> errors);
    std::map<std::string, std::shared_ptr<const Symbol>> symbols_;
};

// Shorthand for Library::instance().
inline Library& library() { return Library::instance(); }

}  // namespace rt::art
