#pragma once
// Scene loads as an analytics backend receives them.
#include <string>

namespace OrvikInteractive::Tandrel {

class ISceneEvents {
public:
    virtual ~ISceneEvents() = default;
    virtual void SceneLoadEvent(const std::string& LevelName) = 0;
    virtual void SceneLoadEvent(const std::string& LevelName, int LevelIndex) = 0;
};

}  // namespace OrvikInteractive::Tandrel
