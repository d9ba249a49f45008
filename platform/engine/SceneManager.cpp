/*
 * Passes scene requests to the running engine and keeps no state of its own, so registrations and
 * loads belong to whichever engine is current at the call. Loads by index are first turned into
 * loads by name.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder, int buildIndex) {
    Engine::Current().RegisterScene(name, std::move(builder), buildIndex);
}
bool SceneManager::IsRegistered(const std::string& name) {
    return Engine::Current().IsSceneRegistered(name);
}
std::string SceneManager::NameOfBuildIndex(int buildIndex) {
    return Engine::Current().SceneNameOfIndex(buildIndex);
}

void SceneManager::LoadScene(const std::string& name) {
    // The null operation means there is no progress object for the caller to watch.
    Engine::Current().RequestLoad(name, nullptr);
}

void SceneManager::LoadScene(int buildIndex) {
    std::string name = NameOfBuildIndex(buildIndex);
    // An empty name is taken to mean that no scene has this index.
    if (name.empty()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return;
    }
    LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        // Marked done at once so that a routine waiting on it through WaitFor goes on instead of
        // waiting forever. Progress stays at 0 and nothing here raises completed.
        op->done = true;
        return op;
    }
    Engine::Current().RequestLoad(name, op);
    return op;
}

Scene* SceneManager::GetActiveScene() {
    return Engine::Current().activeScene();
}

SceneInfo SceneManager::GetActiveSceneInfo() {
    Scene* s = GetActiveScene();
    // Without an active scene the default info has handle 0, so its valid() is false.
    return s ? SceneInfo{s->name(), s->buildIndex(), s->handle()} : SceneInfo{};
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (object) Engine::Current().MoveToPersistent(object);
}

Event<SceneInfo, SceneInfo>& SceneManager::activeSceneChanged() {
    return Engine::Current().activeSceneChanged;
}

void SceneManager::SetAsyncLoadFrames(int frames) {
    // At least one frame: 0 or -3 becomes 1.
    Engine::Current().asyncLoadFrames = frames < 1 ? 1 : frames;
}

}  // namespace engine
