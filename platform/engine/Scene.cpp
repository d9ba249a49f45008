/*
 * Holds a scene's objects and lists those with neither a parent nor a pending destroy.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/GameObject.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex, int handle)
    : name_(std::move(name)), buildIndex_(buildIndex), handle_(handle) {}
Scene::~Scene() = default;

// The pointers are borrowed: objects_ keeps ownership.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (auto& go : objects_)
        if (!go->transform()->parent() && !go->IsDestroyed()) roots.push_back(go.get());
    return roots;
}

}  // namespace engine
