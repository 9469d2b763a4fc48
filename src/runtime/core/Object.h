#pragma once
// Base of every runtime object that callbacks may refer to: held by shared_ptr, captured by weak_ptr.
#include <memory>

namespace rt {

class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    // A copy is a new object with a life of its own.
    Object(const Object&) : std::enable_shared_from_this<Object>() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    template <class T = Object>
    std::shared_ptr<T> self() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
    template <class T = Object>
    std::weak_ptr<T> weakSelf() {
        return std::dynamic_pointer_cast<T>(weak_from_this().lock());
    }
    // True once the object is held by a shared_ptr (so weak references to it can be made).
    bool isShared() const { return !weak_from_this().expired(); }

    // A token that expires when the object is destroyed; usable from the constructor on, before
    // any shared_ptr holds the object.
    std::weak_ptr<const void> lifeToken() const { return life_; }

private:
    std::shared_ptr<const void> life_ = std::make_shared<char>(0);
};

// A weak reference to an rt::Object that need not live in a shared_ptr (the stage, a node seen
// through its parent pointer): the pointer with the object's life token. get() is null once the
// object is gone.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* p) : p_(p), life_(p ? static_cast<const Object*>(p)->lifeToken() : std::weak_ptr<const void>()) {}
    T* get() const { return life_.expired() ? nullptr : p_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Weak(); }

private:
    T* p_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace rt
