#pragma once
// Brush is the chalk: while mouse button 0 is held over an object tagged "Board" it stamps small pieces
// (copies of BrushTemplate) at the touched points, and when the finger lifts it welds the pieces of that mark
// into one mesh with a collider. Marks are named "Tick 1", "Tick 2", ... in the order they are drawn.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/Material.h"

class Brush : public engine::Component {
public:
    static constexpr const char* kMarkPrefix = "Tick ";
    static constexpr const char* kBoardTag = "Board";
    static constexpr const char* kBrushTag = "Brush";
    static constexpr float kReach = 100.0f;    // units from the camera
    static constexpr float kPieceLift = 0.1f;  // along the piece's own up direction
    static constexpr float kFallbackPieceSize = 0.05f;

    // Resource template of one piece (an object with a MeshFilter); empty or unknown: a small quad.
    std::string BrushTemplate;
    engine::Material material;  // of the welded mark
    engine::Vector3 localScale{1.0f};
    std::vector<engine::Vector3> fingerPosition;

    void Update() override;

    int32_t nextMarkNumber() const { return index; }

private:
    void StartMark();
    void PlacePiece(const engine::Vector3& point);
    void CombineMark();

    engine::Ref<engine::GameObject> brushParent;
    int32_t index = 1;
};
