#pragma once
// How finely a figure is drawn, from how large its head shows on screen. Its round parts are polygons, and
// the gap between a polygon's edge and the circle it stands for shrinks with the square of the segment
// count: below a size where that gap is well under a pixel, fewer segments draw the same picture from a
// fraction of the triangles, which a software rasteriser pays for per triangle as much as per pixel.
//
// A figure keeps its level until its size has moved past a threshold by a margin, so one standing at a
// boundary, or a camera swaying there, does not flip it from one level to the next every frame.
namespace engine {

class FigureDetail {
public:
    enum Level { kFine, kMedium, kCoarse };  // from the most triangles to the fewest

    // Head radius on screen, in pixels, above which a level is needed: with the fine sphere's 14 segments
    // the outline strays by 2.5% of the radius, the medium's 12 by 3.4%, the coarse's 8 by 7.6%, so none
    // strays by much more than a pixel where it is used.
    static constexpr float kFinePixels = 22.0f;
    static constexpr float kMediumPixels = 12.0f;
    static constexpr float kMargin = 1.15f;  // how far past a threshold a figure must go to change level

    // The level for a head `headPixels` in radius, for a figure drawn at `current` until now.
    static Level Choose(float headPixels, Level current);
};

}  // namespace engine
