#pragma once
// How a mesh is shaded: a colour, an optional texture, lit or unlit, opaque or blended. Renderers hold one by
// value; the shader multiplies the colour, the texture and any vertex colours.
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

namespace engine {

struct Material {
    std::string name;
    Color color = Color::white();
    std::shared_ptr<Texture> mainTexture;
    Vector2 mainTextureScale{1, 1};
    Vector2 mainTextureOffset{0, 0};
    bool unlit = false;
    bool transparent = false;  // alpha-blended, drawn after the opaque meshes
    bool castShadows = true;   // false for ceilings and roofs, which would otherwise keep the sun out
    // Drawn into the shadow map only, not seen: a cheaper stand-in for the shadow of something the view
    // draws in detail (with castShadows off).
    bool shadowsOnly = false;
    // Receives its shadows worked out at its vertices rather than at each pixel: for shapes divided finer
    // than the shadow map's texels (rounded figures), where that shows the same at a fraction of the cost.
    bool shadowsPerVertex = false;
};

}  // namespace engine
