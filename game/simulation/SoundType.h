#pragma once
// The sound-type numbers the classroom simulation passes to the kit's audio controller. The enumeration is
// the kit's own (the controller sits below the game); the game names it plainly.
#include "kit/gdk/SoundType.h"

using SoundType = OrvikInteractive::RozoVuvOze::SoundType;
