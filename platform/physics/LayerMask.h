#pragma once
// The 32 physics layers by name, and a mask of them. Layers 0, 1, 2, 4 and 5 carry the built-in names
// ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI"); the game's own names ("Student", "Chair",
// "Teacher", ...) get a free layer the first time they are asked for, unless a scene builder fixed their
// index with Define() first. The table belongs to the running engine, so every test starts from the
// built-ins; with no engine running a process-wide table stands in.
//
// A mask is a plain bit set (bit i = layer i) that converts to and from int, so query parameters take an
// int, a LayerMask or GetMask({...}) alike.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }

    static constexpr int kLayerCount = 32;

    // The layer index of `name`; an unknown name is given the next free user layer (8..31, then 3, 6, 7).
    // -1 (and a log line) for an empty name or when all 32 layers are taken.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" for an unnamed or out-of-range index.
    static std::string LayerToName(int layer);
    // The mask with the bits of the named layers (names are resolved as by NameToLayer).
    static int GetMask(std::initializer_list<std::string_view> names);
    // Fixes `name` at `index`. Refused with a log line for an index outside 0..31, an empty name, or a name
    // already defined at another index; the previous table stays in force.
    static bool Define(int index, std::string_view name);
};

}  // namespace engine
