#include "platform/render/figures/FigureDetail.h"

namespace engine {

namespace {

FigureDetail::Level LevelAt(float headPixels) {
    return headPixels > FigureDetail::kFinePixels     ? FigureDetail::kFine
           : headPixels > FigureDetail::kMediumPixels ? FigureDetail::kMedium
                                                      : FigureDetail::kCoarse;
}

}  // namespace

FigureDetail::Level FigureDetail::Choose(float headPixels, Level current) {
    // The levels the head would call for a margin larger and a margin smaller: any level between them
    // still fits, and the current one is kept if it is among them.
    const Level larger = LevelAt(headPixels * kMargin);
    const Level smaller = LevelAt(headPixels / kMargin);
    if (current >= larger && current <= smaller) return current;
    return LevelAt(headPixels);
}

}  // namespace engine
