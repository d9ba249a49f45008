#pragma once
// The kit-wide scene enumeration, as the game bridge and the scene flow share it. The enumeration is the
// kit's own (the scene flow sits below the game); the game names it plainly.
#include "kit/gdk/Scenes.h"

using Scenes = OrvikInteractive::RozoVuvOze::Scenes;
