#pragma once
// A field of a collider or a rigid body that the physics world mirrors into Bullet. It reads as its value;
// assigning a different value counts as an edit, so the world compares the components' fields with what it
// last handed to Bullet only in syncs after some field was edited anywhere, and otherwise looks only at the
// objects whose transforms reported a move.
#include <cstdint>

namespace engine {

class PhysicsFieldEdits {
public:
    static uint64_t count() { return count_; }
    static void Count() { ++count_; }

private:
    static inline uint64_t count_ = 0;
};

template <class T>
class PhysicsField {
public:
    explicit PhysicsField(const T& value = T{}) : value_(value) {}
    PhysicsField(const PhysicsField&) = default;
    PhysicsField& operator=(const T& value) {
        if (!(value == value_)) {
            value_ = value;
            PhysicsFieldEdits::Count();
        }
        return *this;
    }
    PhysicsField& operator=(const PhysicsField& other) { return *this = other.value_; }
    operator const T&() const { return value_; }
    const T& value() const { return value_; }
    const T* operator->() const { return &value_; }
    friend bool operator==(const PhysicsField& a, const T& b) { return a.value_ == b; }

private:
    T value_;
};

}  // namespace engine
