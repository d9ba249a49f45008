#pragma once
// StoreIcons draws the coin store's item pictures: a chalk box, a gold star, a potted plant, a coffee mug and a
// board pen, each on a dark disc so it reads on the store's bright item cards. They are painted once a process
// from a few filled shapes (no image files to ship), the first time they are shown, and never change.
#include <memory>
#include <string>

#include "platform/render/Sprite.h"

class StoreIcons {
public:
    static constexpr int kSizePixels = 96;

    // The picture of the item with `identifier`; null for an item that has none.
    static std::shared_ptr<engine::Sprite> For(const std::string& identifier);
};
