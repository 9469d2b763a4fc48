#pragma once
// A value or the text of what went wrong: the answer of operations that may fail on bad input.
#include <optional>
#include <string>
#include <utility>

namespace rt::media {

template <class T>
struct Result {
    std::optional<T> value;
    std::string error;  // empty exactly when value is set

    static Result success(T v) {
        Result r;
        r.value = std::move(v);
        return r;
    }
    static Result failure(std::string message) {
        Result r;
        r.error = message.empty() ? "unknown error" : std::move(message);
        return r;
    }

    bool ok() const { return value.has_value(); }
    explicit operator bool() const { return ok(); }
    T& operator*() { return *value; }
    const T& operator*() const { return *value; }
    T* operator->() { return &*value; }
    const T* operator->() const { return &*value; }
};

}  // namespace rt::media
