/*
 * Keeps a table of 32 layer names and hands free slots to names it has not met. Asking for a name
 * can therefore change the table: NameToLayer() and GetMask() may assign, while LayerToName() only
 * reads. Define() must run before the first lookup of a name whose index matters, since a name
 * already placed at another index is refused.
 */
#include "platform/physics/LayerMask.h"

#include <array>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {

// The names of one engine's layers; a per-engine service so that runs and tests do not share assignments.
struct LayerTable {
    std::array<std::string, LayerMask::kLayerCount> names;
    LayerTable() {
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
    }
    // An empty name would match the first unnamed slot, so both callers reject it beforehand.
    int Find(std::string_view name) const {
        for (int i = 0; i < LayerMask::kLayerCount; ++i)
            if (names[static_cast<size_t>(i)] == name) return i;
        return -1;
    }
};

LayerTable& Table() {
    if (Engine::HasCurrent()) return *Engine::Current().GetOrAddService<LayerTable>();
    static LayerTable fallback;
    return fallback;
}

constexpr int kAssignOrder[] = {8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 3,  6,  7};

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) {
        Log::Error("LayerMask: a layer needs a name");
        return -1;
    }
    LayerTable& t = Table();
    if (int found = t.Find(name); found >= 0) return found;
    for (int i : kAssignOrder) {
        auto& slot = t.names[static_cast<size_t>(i)];
        if (slot.empty()) {
            slot = std::string(name);
            return i;
        }
    }
    Log::Error("LayerMask: no free layer left for '" + std::string(name) + "'");
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Table().names[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned bits = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        // A name that cannot be resolved adds no bit. Layers 1 and 4 give 2 | 16 = 18; the
        // unsigned shift also covers layer 31.
        if (layer >= 0) bits |= 1u << layer;
    }
    return static_cast<int>(bits);
}

bool LayerMask::Define(int index, std::string_view name) {
    if (index < 0 || index >= kLayerCount || name.empty()) {
        Log::Error("LayerMask: cannot define layer " + std::to_string(index) + " as '" + std::string(name) + "'");
        return false;
    }
    LayerTable& t = Table();
    int existing = t.Find(name);
    // Repeating a definition that already holds succeeds and changes nothing.
    if (existing == index) return true;
    if (existing >= 0) {
        Log::Error("LayerMask: '" + std::string(name) + "' is already layer " + std::to_string(existing));
        return false;
    }
    // A different name already in this slot is overwritten, and later lookups treat that old name
    // as unknown.
    t.names[static_cast<size_t>(index)] = std::string(name);
    return true;
}

}  // namespace engine
