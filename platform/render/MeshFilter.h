#pragma once
// Holds the mesh of its object for the MeshRenderer beside it (and for a mesh collider built from it).
#include <memory>

#include "platform/engine/Component.h"
#include "platform/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
