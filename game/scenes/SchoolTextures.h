#pragma once
// The school's material textures, made by code (nothing is drawn by hand or shipped): wood grain, floor
// boards, floor tiles, plaster, the chalkboard, chair fabric, grass and asphalt. Each is a small tileable
// picture, mostly near-white shades of grey, that a surface's own colour multiplies, so every room keeps its
// palette and the texture adds only grain, joints and wear. Pixels are painted on the first upload
// (`Texture2D::PaintOnDemand`): a run that never draws pays for none of them. One texture per kind and process, so
// every surface of a kind shares one GPU copy; they hold linear light, repeat, and go with mipmaps (one level
// a sample).
#include <memory>

namespace engine {
class GameObject;
class Texture2D;
}  // namespace engine

class SchoolTextures {
public:
    enum class Kind { Wood, FloorBoards, Tiles, Plaster, Chalkboard, Fabric, Grass, Asphalt };
    static constexpr int kKinds = 8;

    // The kind's shared texture.
    static std::shared_ptr<engine::Texture2D> Get(Kind kind);
    // A texture of its own, with the same pixels as every other of the kind.
    static std::shared_ptr<engine::Texture2D> Make(Kind kind);
    // How much of a surface one repeat of the picture covers, in metres (floor tiles of 30 cm: two a repeat).
    static float MetresPerRepeat(Kind kind);
    // Lays the kind's texture on a box's ShapeRenderer, in metres on every face, at its size in the world;
    // returns the box.
    static engine::GameObject* Apply(engine::GameObject* box, Kind kind);
};
