#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine& e = Engine::Current();
    Scene* scene = parent ? parent->gameObject()->scene_ : e.targetScene();
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->name = std::move(name);
    go->scene_ = scene;
    scene->objects_.push_back(std::move(owned));
    go->transform_ = go->AddComponent<Transform>();
    if (parent) go->transform_->SetParent(parent, false);
    e.RegisterObject(go);
    return go;
}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    Engine::Current().OnComponentAttached(raw);
}

GameObject* GameObject::Parent() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

void GameObject::Walk(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const {
    if (!includeInactive && !activeInHierarchy_) return;
    if (!visit(*this)) return;
    // Index loop: a visitor may not change the hierarchy, but the vector is re-read each step to be safe.
    for (size_t i = 0; i < transform_->children_.size(); ++i)
        transform_->children_[i]->gameObject()->Walk(includeInactive, visit);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    GameObject* parent = Parent();
    bool now = activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Engine& e = Engine::Current();
    if (!destroyed_) {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->destroyed_ || dynamic_cast<Transform*>(c)) continue;
            if (e.building() && !c->awoken_) continue;  // awakened when the build closes
            if (now) e.ActivateComponent(c);
            else e.DeactivateComponent(c);
            // A callback may have flipped this object again; the inner call then did the rest.
            if (activeInHierarchy_ != now) return;
        }
    }
    auto kids = transform_->children_;
    for (Transform* t : kids) t->gameObject()->RefreshActiveInHierarchy();
}

namespace {
template <class Pred>
void ForEachLoaded(Pred pred) {
    Engine& e = Engine::Current();
    for (Scene* s : {e.activeScene(), e.persistentScene()}) {
        if (!s) continue;
        for (GameObject* root : s->GetRootGameObjects()) {
            bool stop = false;
            root->transform();
            std::function<void(GameObject*)> rec = [&](GameObject* g) {
                if (stop || g->IsDestroyed()) return;
                if (!pred(g)) {
                    stop = true;
                    return;
                }
                for (Transform* c : g->transform()->children()) rec(c->gameObject());
            };
            rec(root);
            if (stop) return;
        }
    }
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    ForEachLoaded([&](GameObject* g) {
        if (g->activeInHierarchy() && g->name == name) found = g;
        return found == nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    ForEachLoaded([&](GameObject* g) {
        if (g->activeInHierarchy() && g->tag == tag) found = g;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    ForEachLoaded([&](GameObject* g) {
        if (g->activeInHierarchy() && g->tag == tag) out.push_back(g);
        return true;
    });
    return out;
}

void Destroy(Object* object, float delaySeconds) {
    if (object) Engine::Current().MarkDestroy(object, delaySeconds);
}

namespace detail {
std::vector<GameObject*> LoadedRoots() { return Engine::Current().LoadedRoots(); }
}  // namespace detail

}  // namespace engine
