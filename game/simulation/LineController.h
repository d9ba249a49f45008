#pragma once
// LineController records finger strokes on a board: while mouse button 0 (a finger) is held over an object
// tagged "Board", it draws a line through the touch points, and when the finger lifts or leaves the board it
// freezes the stroke into a mesh collider. It reports each finished stroke at once (onDrawLineSingle) and,
// once the finger has stayed off the board for maxMarkingTime, the whole batch since the first touch
// (onDrawLine). The board's eraser and the pen of the pen-marked homework paper are both one of these.
//
// Strokes live on the "Ignore Raycast" layer, so a finished stroke never stands between the finger and the
// board it lies on (keep that layer out of `layer`).
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/LineRenderer.h"

// Signature of the stroke reports: the number of strokes reported.
using LINERRENDERERDELEGATE = engine::Event<int>;

class LineController : public engine::Component {
public:
    static constexpr const char* kBoardTag = "Board";
    static constexpr float kTouchReach = 20.0f;        // units from the camera
    static constexpr float kInFrontOfBoard = 0.0001f;  // strokes lie this far toward -z of the touched surface
    static constexpr float kRenderedWidthPerUnit = 0.05f;

    engine::Ref<engine::GameObject> currentLine;
    // Resource template of a stroke (an object with a LineRenderer); empty or unknown: a plain line.
    std::string lineTemplate;
    engine::Color color = engine::Color::white();
    engine::Ref<engine::LineRenderer> lineRenderer;
    std::vector<engine::Vector3> fingerPositions;
    engine::LayerMask layer = engine::LayerMask(~(1 << 2));  // every layer but "Ignore Raycast"
    float width = 1.0f;
    float maxMarkingTime = 2.0f;  // seconds
    std::vector<engine::Ref<engine::GameObject>> lines;
    std::vector<engine::Ref<engine::MeshCollider>> ActiveLines;
    LINERRENDERERDELEGATE onDrawLine;
    LINERRENDERERDELEGATE onDrawLineSingle;
    float dist = 0.05f;

    void Update() override;
    // Removes every finished stroke.
    void DestroyAllLine();

    // The touch point on the board under the pointer, just in front of it; nothing when the pointer is not
    // over a "Board" object within reach.
    std::optional<engine::Vector3> GetCurrentMousePosition() const;

private:
    void CreateLine(const engine::Vector3& point);
    void UpdateLine(const engine::Vector3& point);
    void FinishLine();

    float currentDrawingTime = 0.0f;
    bool drawing = false;
    bool isTouching = false;
};
