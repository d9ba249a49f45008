#pragma once
// Screen holds the display facts the game reads: the orientation it asked for and the drawable size, which
// the window back end reports (1280 x 720 until it does). Layout code and the kit's orientation query
// (portrait or landscape fader and dialogs) read it; nothing here moves a real window.
namespace engine {

enum class ScreenOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
    Landscape = LandscapeLeft,
};

const char* ScreenOrientationName(ScreenOrientation orientation);

class Screen {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    // The current orientation. Under AutoRotation it follows the shape of the screen: Portrait when the
    // screen is taller than wide, LandscapeLeft otherwise.
    static ScreenOrientation orientation();
    // A value outside the enumeration is refused with a log line.
    static void SetOrientation(ScreenOrientation orientation);

    static int width();
    static int height();
    // Both must be positive; anything else is logged and ignored.
    static void SetSize(int width, int height);

    // Landscape, 1280 x 720. For tests.
    static void Reset();
};

}  // namespace engine
