#pragma once
// What a graphics quality level means to the renderer: the resolution the 3D view is drawn at (the user
// interface always draws at full size), whether the sun casts shadows, at what shadow-map size and how often
// the map is drawn anew, and how many samples anti-aliasing takes. Levels are read by their place in the list, so a
// renamed or longer list from a settings asset still runs from the cheapest to the richest.
namespace engine {

struct RenderQuality {
    float resolutionScale = 1.0f;  // 0.5 .. 1
    bool shadows = true;
    int shadowMapSize = 1024;
    // Frames one shadow map serves. Between redraws the map keeps the light's view it was drawn with, so still
    // things shadow right; a moving one's shadow is that many frames late.
    int shadowRefreshFrames = 1;
    int msaaSamples = 0;  // 0: off

    // The settings of level `index` out of `levelCount` (the first is the cheapest). Out-of-range indices
    // clamp to the ends.
    static RenderQuality ForLevel(int index, int levelCount);
    bool operator==(const RenderQuality&) const = default;
};

}  // namespace engine
