/*
 * Creates objects inside a scene, hands their components to the engine and carries activity
 * changes down the tree. The scene owns each object, the object owns its components, and parent
 * links run through the Transform that Create attaches first. Name and tag searches walk the
 * loaded scenes depth first on each call, while lookups by type are forwarded to the engine's
 * index.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine& e = Engine::Current();
    // A child joins its parent's scene; only a parentless object goes to the engine's target
    // scene.
    Scene* scene = parent ? parent->gameObject()->scene_ : e.targetScene();
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->name = std::move(name);
    go->scene_ = scene;
    scene->objects_.push_back(std::move(owned));
    go->transform_ = go->AddComponent<Transform>();
    if (parent) go->transform_->SetParent(parent, false);
    return go;
}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The back pointer and the list entry are set before the engine is told, so code it runs from
    // there finds the component in place.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    Engine::Current().OnComponentAttached(raw);
}

GameObject* GameObject::Parent() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

size_t GameObject::ChildCount() const {
    return transform_->children_.size();
}

// `index` must be below ChildCount(); it is not checked here.
const GameObject* GameObject::Child(size_t index) const {
    return transform_->children_[index]->gameObject();
}

// Under an inactive parent this changes only the object's own flag; the effective state stays
// false and no callbacks run until the parent is activated.
void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    GameObject* parent = Parent();
    bool now = activeSelf_ && (!parent || parent->activeInHierarchy_);
    // Children depend on this object only through its effective state, so if that stands, the
    // whole subtree does too.
    if (now == activeInHierarchy_) return;
    // Set before the callbacks, so they see the new state and a nested SetActive compares against
    // it.
    activeInHierarchy_ = now;
    Engine& e = Engine::Current();
    Engine::HierarchyChanged();
    if (!destroyed_) {
        // Indexed, with the size read again each round, because a callback may add components and
        // invalidate iterators. A destroyed object skips its callbacks, but its children are still
        // refreshed below.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->destroyed_ || dynamic_cast<Transform*>(c)) continue;
            if (e.building() && !c->awoken_) continue;  // awakened when the build closes
            if (now)
                e.ActivateComponent(c);
            else
                e.DeactivateComponent(c);
            // A callback may have flipped this object again; the inner call then did the rest.
            if (activeInHierarchy_ != now) return;
        }
    }
    // Copied because callbacks further down may reparent or reorder children while the loop runs.
    auto kids = transform_->children_;
    for (Transform* t : kids) t->gameObject()->RefreshActiveInHierarchy();
}

namespace {
// False once `pred` has asked to stop; destroyed objects and their subtrees are skipped.
template <class Pred>
bool VisitTree(GameObject* g, Pred& pred) {
    // Returning true skips this subtree yet lets the walk go on to its siblings.
    if (g->IsDestroyed()) return true;
    if (!pred(g)) return false;
    for (Transform* c : g->transform()->children())
        if (!VisitTree(c->gameObject(), pred)) return false;
    return true;
}

// A stop from `pred` ends the walk over all the scenes, not just the current one.
template <class Pred>
void ForEachLoaded(Pred pred) {
    Engine& e = Engine::Current();
    for (Scene* s : e.LoadedScenes()) {
        if (!s) continue;
        for (GameObject* root : s->GetRootGameObjects())
            if (!VisitTree(root, pred)) return;
    }
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    ForEachLoaded([&](GameObject* g) {
        if (g->activeInHierarchy() && g->name == name) found = g;
        // Stops at the first match, so among equal names the earliest in the walk wins, with the
        // active scene searched first.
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
        // Never asks to stop, so every match is collected in walk order.
        return true;
    });
    return out;
}

void Destroy(Object* object, float delaySeconds) {
    if (object) Engine::Current().MarkDestroy(object, delaySeconds);
}

namespace detail {
std::vector<GameObject*> LoadedRoots() {
    return Engine::Current().LoadedRoots();
}
Component* FirstLoadedOfType(const std::type_info& target, bool (*converts)(Component*), bool includeInactive) {
    return Engine::Current().FirstLoadedOfType(target, converts, includeInactive);
}
void LoadedOfType(const std::type_info& target, bool (*converts)(Component*), bool includeInactive,
                  std::vector<Component*>& out) {
    Engine::Current().LoadedOfType(target, converts, includeInactive, out);
}
}  // namespace detail

}  // namespace engine
