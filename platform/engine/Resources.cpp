#include "platform/engine/Resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {
// The resource folders are the process's configuration, set before an engine starts (and read without one).
std::vector<std::string>& Roots() {
    static std::vector<std::string> roots;
    return roots;
}

// Templates are registered while a run builds its scenes and may capture that run's state, so each engine keeps
// its own; a second engine in the process starts without the first one's.
struct TemplateTable {
    std::map<std::string, TemplateBuilder> builders;
};
std::map<std::string, TemplateBuilder>& Templates() {
    if (Engine::HasCurrent()) return Engine::Current().GetOrAddService<TemplateTable>()->builders;
    static TemplateTable fallback;
    return fallback.builders;
}

// Joining an absolute path to a root would discard the root, and ".." could climb out of it. Whole
// elements are compared, so a name like "a..b" passes.
bool SafeRelative(const std::string& path) {
    std::filesystem::path p(path);
    if (p.is_absolute()) return false;
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

void Resources::AddRoot(const std::string& directory) {
    Roots().push_back(directory);
}
void Resources::ClearRoots() {
    Roots().clear();
}

std::optional<std::string> Resources::ResolvePath(const std::string& path) {
    if (!SafeRelative(path)) return std::nullopt;
    static const char* kExtensions[] = {".json", ".txt", ""};
    for (auto& root : Roots()) {
        for (const char* ext : kExtensions) {
            std::filesystem::path candidate = std::filesystem::path(root) / (path + ext);
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
        }
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(const std::string& path) {
    auto resolved = ResolvePath(path);
    if (!resolved) return std::nullopt;
    std::ifstream in(*resolved, std::ios::binary);
    if (!in) return std::nullopt;
    // In one read of the file's size, not a byte at a time: the sounds run to megabytes and are read on the
    // way to the menu.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(*resolved, ec);
    std::vector<uint8_t> bytes;
    if (ec || size == 0) return bytes;
    bytes.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto resolved = ResolvePath(path);
    if (!resolved) return std::nullopt;
    std::ifstream in(*resolved, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file gives an empty string, not nullopt.
    return ss.str();
}

void Resources::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    Templates()[path] = std::move(builder);
}

bool Resources::HasTemplate(const std::string& path) {
    return Templates().count(path) > 0;
}

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
    auto& templates = Templates();
    auto it = templates.find(path);
    if (it == templates.end()) {
        Log::Error("The template '" + path + "' could not be found");
        return nullptr;
    }
    TemplateBuilder builder = it->second;  // a builder may register templates itself
    Engine& e = Engine::Current();
    std::string name = path.substr(path.find_last_of('/') + 1);
    e.BeginBuild(parent ? parent->gameObject()->scene() : e.activeScene());
    GameObject* root = GameObject::Create(name, parent);
    builder(*root);
    e.EndBuild();
    return root;
}

}  // namespace engine
