#pragma once
// Resources by path: data assets are files under the resource folders (a path without extension finds
// "<path>.json", "<path>.txt" or the path as given); templates are registered builders that Instantiate()
// copies into the active scene. The folders are the process's; the templates belong to the running engine.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

using TemplateBuilder = std::function<void(GameObject& root)>;

class Resources {
public:
    static void AddRoot(const std::string& directory);  // searched in the order added
    static void ClearRoots();
    static std::optional<std::string> LoadText(const std::string& path);
    static std::optional<std::vector<uint8_t>> LoadBytes(const std::string& path);
    static std::optional<std::string> ResolvePath(const std::string& path);

    static void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    static bool HasTemplate(const std::string& path);
    // Builds a copy of the template (its root is named after the last path element) in the active scene,
    // under `parent` when given; Awake and OnEnable run when it is complete. Null when unknown.
    static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
};

}  // namespace engine
