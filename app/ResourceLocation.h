#pragma once
// Where the game's resources are. CLASSDAY_RESOURCES wins when set. An installed game finds them beside its
// program (<prefix>/bin/classday reads <prefix>/share/classday/resources), so an installed tree can be
// moved or installed under any prefix; a program still in its build tree reads the source tree's
// resources/, so edits show without an install; anything else falls back to the configured install prefix.
#include <string>

class ResourceLocation {
public:
    static std::string Root();
};
