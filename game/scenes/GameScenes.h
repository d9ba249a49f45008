#pragma once
// The game's scenes, registered by name with the engine's scene manager.
void RegisterGameScenes();
