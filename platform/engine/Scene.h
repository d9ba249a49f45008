#pragma once
// A loaded scene: the objects a scene builder made. The engine holds the active scene and one more that keeps
// the objects marked to survive scene loads.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex, int handle);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    int handle() const { return handle_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t objectCount() const { return objects_.size(); }

private:
    friend class Engine;
    friend class GameObject;
    std::string name_;
    int buildIndex_;
    int handle_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

// What the active-scene-changed event carries: the scenes by value, since the previous one is being unloaded.
struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    int handle = 0;
    bool valid() const { return handle != 0; }
};

}  // namespace engine
