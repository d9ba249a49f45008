// Costs of the physics layer: ray and sphere casts through Physics:: against the same Bullet casts on the
// same world (the layer's overhead), and a physics step with 100 kinematic bodies moving through triggers
// (contact gathering and event dispatch included).
#include <benchmark/benchmark.h>

#include <random>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr int kColliders = 200;
// Must stay a power of two: the benchmarks wrap their index with & (kRays - 1), so index 1024 &
// 1023 comes back to cast 0.
constexpr int kRays = 1024;
constexpr float kRayLength = 50.0f;

std::unique_ptr<Engine> MakeEngine() {
    EngineConfig c;
    c.clock = std::make_unique<VirtualClock>();
    return std::make_unique<Engine>(std::move(c));
}

// The direction has unit length, so origin + direction * kRayLength is the end point of the cast.
struct Cast {
    Vector3 origin, direction;
};

// 200 boxes of 0.5 to 2 units, turned about Y, over a 40 x 40 floor plan on layers 8 and 9; rays start
// inside the area at 0 to 3 units height and run level in random directions.
struct BoxField {
    std::unique_ptr<Engine> engine = MakeEngine();
    std::vector<Cast> casts;
    BoxField() {
        // The fixed seed gives every benchmark the same boxes and rays, which is what makes the
        // Physics and Bullet figures comparable. One more draw anywhere in this constructor shifts
        // all the values after it.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> pos(-20, 20), size(0.5f, 2.0f), height(0, 3), angle(0, 360);
        engine->BeginBuild(nullptr);
        for (int i = 0; i < kColliders; ++i) {
            auto* go = GameObject::Create("box");
            // Even boxes go to layer 8 and odd ones to layer 9, 100 on each.
            go->layer = 8 + (i & 1);
            go->transform()->SetPosition({pos(rng), height(rng), pos(rng)});
            go->transform()->SetEulerAngles({0, angle(rng), 0});
            go->AddComponent<BoxCollider>()->size = {size(rng), size(rng), size(rng)};
        }
        engine->EndBuild();
        for (int i = 0; i < kRays; ++i) {
            float a = angle(rng) * Mathf::Deg2Rad;
            // With y at 0 the ray stays level, and cos and sin of the same angle give a length of
            // 1.
            casts.push_back({{pos(rng), height(rng), pos(rng)}, {std::cos(a), 0, std::sin(a)}});
        }
        // Done here so that no timed cast pays for it, and so that benchmarks going straight to
        // bullet() find the boxes in the world.
        Physics::Raycast(Vector3(0), Vec::up);  // builds the Bullet side
    }
    // Casts made on this world bypass the Physics layer, so they serve as its baseline.
    btDiscreteDynamicsWorld& bullet() { return PhysicsWorld::Get().impl().world(); }
};

btVector3 Bt(const Vector3& v) {
    return {v.x, v.y, v.z};
}

}  // namespace

static void BM_RaycastPhysics(benchmark::State& state) {
    BoxField s;
    RaycastHit hit;
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Cast& c = s.casts[i++ & (kRays - 1)];
        // The bool adds 0 or 1, so 256 hits in 1024 casts would show as a hit% of 25.
        hits += Physics::Raycast(c.origin, c.direction, hit, kRayLength, Physics::AllLayers);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit%"] = 100.0 * hits / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastPhysics);

static void BM_RaycastBullet(benchmark::State& state) {
    BoxField s;
    btDiscreteDynamicsWorld& w = s.bullet();
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Cast& c = s.casts[i++ & (kRays - 1)];
        // Bullet takes two end points where Physics takes a direction and a length; both describe
        // the same 50-unit segment.
        btVector3 from = Bt(c.origin), to = Bt(c.origin + c.direction * kRayLength);
        // A new callback for each cast is needed, because it keeps the closest hit fraction found
        // so far and a reused one would ignore farther hits in later casts.
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        w.rayTest(from, to, cb);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
    // Comparable with the hit% of BM_RaycastPhysics: similar shares show that both benchmarks did
    // similar work.
    state.counters["hit%"] = 100.0 * hits / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastBullet);

// Half the boxes are left out by the mask.
static void BM_RaycastPhysicsMasked(benchmark::State& state) {
    BoxField s;
    RaycastHit hit;
    size_t i = 0;
    for (auto _ : state) {
        const Cast& c = s.casts[i++ & (kRays - 1)];
        // 1 << 9 selects layer 9 alone, which holds the odd-numbered boxes.
        benchmark::DoNotOptimize(Physics::Raycast(c.origin, c.direction, hit, kRayLength, 1 << 9));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastPhysicsMasked);

// Unbounded rays, as the game's "without a distance limit" casts make them.
static void BM_RaycastPhysicsInfinite(benchmark::State& state) {
    BoxField s;
    RaycastHit hit;
    size_t i = 0;
    for (auto _ : state) {
        const Cast& c = s.casts[i++ & (kRays - 1)];
        benchmark::DoNotOptimize(Physics::Raycast(c.origin, c.direction, hit));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastPhysicsInfinite);

static void BM_SphereCastPhysics(benchmark::State& state) {
    BoxField s;
    RaycastHit hit;
    size_t i = 0;
    for (auto _ : state) {
        const Cast& c = s.casts[i++ & (kRays - 1)];
        benchmark::DoNotOptimize(Physics::SphereCast(c.origin, 0.3f, c.direction, hit, kRayLength, Physics::AllLayers));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SphereCastPhysics);

static void BM_SphereCastBullet(benchmark::State& state) {
    BoxField s;
    btDiscreteDynamicsWorld& w = s.bullet();
    // Created once outside the loop, with the radius used in BM_SphereCastPhysics, so that
    // building the shape is not timed.
    btSphereShape sphere(0.3f);
    size_t i = 0;
    for (auto _ : state) {
        const Cast& c = s.casts[i++ & (kRays - 1)];
        btTransform from(btQuaternion::getIdentity(), Bt(c.origin));
        btTransform to(btQuaternion::getIdentity(), Bt(c.origin + c.direction * kRayLength));
        // Fresh for each sweep, for the same reason as the ray callback: it carries the closest
        // fraction found.
        btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
        w.convexSweepTest(&sphere, from, to, cb);
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SphereCastBullet);

namespace {
// Swings its body along x. Each step moves it by up to 0.15 units, and the sine's argument grows
// by 0.04, so a full swing takes about 157 steps (2π / 0.04) and spans about 7.5 units (2 * 0.15 /
// 0.04). That is wider than a 3-unit zone, so movers keep entering and leaving.
class Pacer : public Component {
public:
    float phase = 0;
    void FixedUpdate() override {
        phase += 0.02f;
        auto* rb = GetComponent<Rigidbody>();
        Vector3 p = rb->position();
        // The step is added to the current position, not to a fixed centre, so the path is the
        // running sum of the sines; y and z are kept.
        rb->MovePosition({p.x + 0.15f * std::sin(phase * 2.0f), p.y, p.z});
    }
};
class Counter : public Component {
public:
    // Shared by all the listeners, on zones and movers alike, so one entry heard by both sides
    // counts as two events.
    static inline long events = 0;
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
};
}  // namespace

// One engine frame holding one physics step: 100 kinematic spheres swinging through 40 trigger boxes among
// the 200 static boxes; events go to a listener on every mover and trigger.
static void BM_TriggerStep100Movers(benchmark::State& state) {
    BoxField s;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-20, 20);
    // Adds to the engine that BoxField has already filled, so the zones and movers join its 200
    // static boxes.
    s.engine->BeginBuild(nullptr);
    for (int i = 0; i < 40; ++i) {
        auto* go = GameObject::Create("zone");
        go->transform()->SetPosition({pos(rng), 1, pos(rng)});
        auto* c = go->AddComponent<BoxCollider>();
        c->size = {3, 3, 3};
        c->isTrigger = true;
        go->AddComponent<Counter>();
    }
    for (int i = 0; i < 100; ++i) {
        auto* go = GameObject::Create("mover");
        go->transform()->SetPosition({pos(rng), 1, pos(rng)});
        go->AddComponent<SphereCollider>()->radius = 0.4f;
        go->AddComponent<Rigidbody>()->isKinematic = true;
        // Starting phases 0 to 99 spread the movers over the swing, so that they do not all turn
        // round in the same step.
        go->AddComponent<Pacer>()->phase = static_cast<float>(i);
        go->AddComponent<Counter>();
    }
    s.engine->EndBuild();
    // Ten untimed frames let the overlaps present from the start raise their enter events before
    // measuring begins.
    for (int i = 0; i < 10; ++i) {
        s.engine->virtualClock()->Advance(0.02);
        s.engine->Frame();
    }
    // The total is static and already holds the warm-up's events, and would also carry over from
    // an earlier run of this function; without the reset events/step would come out too high.
    Counter::events = 0;
    for (auto _ : state) {
        s.engine->virtualClock()->Advance(0.02);
        s.engine->Frame();
    }
    state.counters["events/step"] = static_cast<double>(Counter::events) / static_cast<double>(state.iterations());
    // An item is a whole step here, not a single mover.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TriggerStep100Movers)->Unit(benchmark::kMicrosecond);

// The same frame without physics objects that move: the floor cost of a frame with 240 colliders.
static void BM_StepStaticScene(benchmark::State& state) {
    BoxField s;
    for (auto _ : state) {
        s.engine->virtualClock()->Advance(0.02);
        s.engine->Frame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepStaticScene)->Unit(benchmark::kMicrosecond);
