// Reference counting: objects born with one reference, handed out through a
// release pool that the director drains once per frame, smart references
// and lists that retain what they hold. Depends on nothing.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted();

    void retain() { ++refs_; }
    // Deletes the object when the last reference goes.
    void release();
    // Gives the caller's reference to the current release pool.
    RefCounted* autorelease();
    unsigned refCount() const { return refs_; }

private:
    unsigned refs_ = 1;
};

// Holds references handed over by autorelease() until the next drain.
class ReleasePool {
public:
    static ReleasePool& shared();

    void add(RefCounted* object) { objects_.push_back(object); }
    // Releases every object added since the last drain, including those
    // added while draining.
    void drain();
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<RefCounted*> objects_;
    std::vector<RefCounted*> batch_;  // the objects being released
    bool draining_ = false;
};

// Puts a freshly made object into the pool and returns it with its own type.
template <class T>
T* autoreleased(T* object) {
    if (object) object->autorelease();
    return object;
}

// Runs a freshly made object's init(): the object autoreleased, or null
// (and the object deleted) when init() fails. The body of most create()s.
template <class T>
T* initialized(T* object) {
    if (!object->init()) {
        delete object;
        return nullptr;
    }
    return autoreleased(object);
}

// An owning reference: retains on copy, releases on destruction.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : p_(p) {
        if (p_) p_->retain();
    }  // NOLINT: implicit on purpose
    Ref(const Ref& o) : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~Ref() {
        if (p_) p_->release();
    }

    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const Ref& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

// An ordered list that keeps every element alive while it holds it.
template <class T>
class RefList {
public:
    RefList() = default;
    RefList(const RefList& o) : items_(o.items_) {
        for (T* p : items_) p->retain();
    }
    RefList& operator=(const RefList& o) {
        RefList copy(o);
        std::swap(items_, copy.items_);
        return *this;
    }
    ~RefList() { clear(); }

    void push_back(T* p) {
        p->retain();
        items_.push_back(p);
    }
    // Releases the elements only after the list is empty, so a release that
    // frees an element cannot see the list half cleared. The list keeps its
    // capacity (unless a release filled it again), so refilling it each
    // frame allocates nothing.
    void clear() {
        std::vector<T*> old;
        old.swap(items_);
        for (T* p : old) p->release();
        if (items_.empty()) {
            old.clear();
            old.swap(items_);
        }
    }
    bool remove(T* p) {
        for (auto it = items_.begin(); it != items_.end(); ++it) {
            if (*it == p) {
                items_.erase(it);
                p->release();
                return true;
            }
        }
        return false;
    }
    bool contains(const T* p) const {
        for (T* q : items_)
            if (q == p) return true;
        return false;
    }
    void reserve(std::size_t n) { items_.reserve(n); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* at(std::size_t i) const { return items_.at(i); }
    T* operator[](std::size_t i) const { return items_[i]; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T*> items_;
};

}  // namespace eng
