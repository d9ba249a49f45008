#pragma once
// The board-wiping scene, "BoardScene": a chalk-covered classroom board seen straight on, the duster (the
// eraser strokes of a LineController) and the chalk (a Brush) on a small toolbar, and the end screen once
// every part of the board has been wiped. It stands apart from the school day and pays nothing; it is
// reached by name (`classday --scene BoardScene`).
namespace engine {
class Scene;
}

// Registers the scene and the templates it instantiates (the eraser stroke and the chalk piece).
void RegisterBoardScene();
// The scene's builder, for callers that build it into a scene of their own (tests).
void BuildBoardScene(engine::Scene& scene);

struct BoardSceneNames {
    static constexpr const char* kScene = "BoardScene";
    static constexpr const char* kStrokeTemplate = "Classday/BoardScene/EraserStroke";
    static constexpr const char* kChalkTemplate = "Classday/BoardScene/ChalkPiece";
    static constexpr const char* kSegmentLayer = "BoardSegment";
    static constexpr int kColumns = 4;
    static constexpr int kRows = 2;
};
