/*
 * Builds the school and prints the name, position and scale of each shape that reaches into a
 * small region around x = -2, z = 15.5 and below y = 1.5; it asserts nothing.
 */
#include "tests/game/scenes/SchoolFixture.h"
#include "platform/navigation/NavMesh.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Engine.h"
#include <cstdio>
#include <functional>
namespace schooltest { namespace {
using namespace engine;
class Dbg : public SchoolFixture {};
TEST_F(Dbg, Path) {
  BuildSchool();
  std::function<void(GameObject*)> visit = [&](GameObject* g) {
    if (g->GetComponent<ShapeRenderer>()) {
      Vector3 p = g->transform()->position(), s = g->transform()->lossyScale();
      // Treats a shape as an unrotated box of position plus or minus half its scale. At x = -3
      // with width 2 it spans -4 to -2, which passes the x test.
      if (p.x - s.x/2 < -1.8f && p.x + s.x/2 > -2.2f && p.z - s.z/2 < 16.1f && p.z + s.z/2 > 14.9f && p.y - s.y/2 < 1.5f)
        printf("%s p(%.2f %.2f %.2f) s(%.2f %.2f %.2f)\n", g->name.c_str(), p.x,p.y,p.z,s.x,s.y,s.z);
    }
    for (auto* c : g->transform()->children()) visit(c->gameObject());
  };
  for (auto* r : Engine::Current().activeScene()->GetRootGameObjects()) visit(r);
}
}}
