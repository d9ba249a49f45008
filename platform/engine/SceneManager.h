#pragma once
// Scenes are registered by name with a builder. A replacing load takes effect at the start of the next frame:
// the old scene's objects get OnDisable then OnDestroy, objects kept across loads get nothing, and the new
// scene is built and becomes active. An async load reports progress up to 0.9 and, with activation held
// back, waits there until allowed; it then activates in a later frame.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"

namespace engine {

class GameObject;

using SceneBuilder = std::function<void(Scene&)>;

class AsyncOperation : public IAsyncOperation {
public:
    float progress = 0.0f;
    bool allowSceneActivation = true;
    bool done = false;
    bool isDone() const override { return done; }
    Event<AsyncOperation*> completed;
};

class SceneManager {
public:
    static void RegisterScene(const std::string& name, SceneBuilder builder, int buildIndex = -1);
    static bool IsRegistered(const std::string& name);
    static std::string NameOfBuildIndex(int buildIndex);

    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    static Scene* GetActiveScene();
    static SceneInfo GetActiveSceneInfo();
    static void DontDestroyOnLoad(GameObject* object);

    static Event<SceneInfo, SceneInfo>& activeSceneChanged();
    // Frames an async load takes to reach 0.9 (so progress is observable).
    static void SetAsyncLoadFrames(int frames);
};

}  // namespace engine
