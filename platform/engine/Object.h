#pragma once
// Base of everything that lives in a scene (game objects and components). Each object carries a life
// token; `Ref<T>` watches that token so a reference to a removed object reads as empty instead of dangling.
#include <memory>
#include <string>

namespace engine {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    std::string name;

    // True once Destroy() was called; the object is removed at the end of the frame.
    bool IsDestroyed() const { return destroyed_; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

protected:
    friend class Engine;
    friend class GameObject;
    bool destroyed_ = false;

private:
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

// A weak reference to a scene object or component. It reads as empty once its target has been removed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        reset(other.get());
    }

    void reset(T* target = nullptr) {
        ptr_ = target;
        life_ = target ? static_cast<const Object*>(target)->lifeToken() : nullptr;
    }
    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
