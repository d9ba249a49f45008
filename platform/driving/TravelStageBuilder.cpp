#include "platform/driving/TravelStageBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/driving/CarController.h"
#include "platform/driving/CarUserControl.h"
#include "platform/driving/FollowCamera.h"
#include "platform/driving/TrafficCar.h"
#include "platform/driving/WaypointLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ShapeRenderer.h"

namespace engine {

namespace {

constexpr float kMinRoadLength = 20.0f;
constexpr float kRoadThickness = 0.2f;
constexpr float kCarStartAlong = 4.0f;  // metres from home along the road

struct Frame {
    Vector3 origin, along, across;  // across = the right-hand side when facing along; y adds to origin.y
    Quaternion rotation;
    Vector3 At(float a, float x, float y = 0.0f) const { return origin + along * a + across * x + Vec::up * y; }
};

// A coloured box of `size` on a child of `on`, raised by `lift`; nothing without visuals.
void Paint(GameObject* on, const Vector3& size, const Color& color, bool visuals, float lift = 0.0f) {
    if (!visuals) return;
    GameObject* shape = GameObject::Create(on->name + " shape", on->transform());
    shape->transform()->SetLocalScale(size);
    shape->transform()->SetLocalPosition({0, lift, 0});
    auto* r = shape->AddComponent<ShapeRenderer>();
    r->shape = PrimitiveType::Cube;
    r->color = color;
}

// A static box whose top face is at `top`, centred on (a, x) of the frame.
GameObject* Slab(const std::string& name, Transform* parent, const Frame& f, float a, float x, float top,
                 const Vector3& size, const Quaternion& rotation, const Color& color, bool visuals) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPositionAndRotation(f.At(a, x, top - size.y * 0.5f), rotation);
    go->AddComponent<BoxCollider>()->size = size;
    Paint(go, size, color, visuals);
    return go;
}

}  // namespace

TravelStage TravelStageBuilder::Build(const TravelStageLayout& layout, Transform* parent) {
    TravelStage stage;
    const bool visuals = layout.withVisuals;

    // Heading from home to the school, in the ground plane.
    Vector3 along(layout.school.x - layout.home.x, 0, layout.school.z - layout.home.z);
    float length = glm::length(along);
    along = length > 1e-3f ? along / length : Vec::forward;
    Vector3 school = layout.school;
    if (length < kMinRoadLength) {
        Log::Warning("TravelStageBuilder: home and school are " + std::to_string(length) +
                     " m apart; placing the school " + std::to_string(kMinRoadLength) + " m along the road");
        length = kMinRoadLength;
        school = layout.home + along * length;
    }
    const float lane = Mathf::Clamp(layout.laneOffset, 0.0f, layout.roadWidth * 0.5f);
    // Heights are absolute: the frame's origin is home on the ground plane y = 0.
    Frame f{Vector3(layout.home.x, 0, layout.home.z), along, glm::cross(Vec::up, along), Quat::LookRotation(along)};
    const float ground = layout.home.y;
    stage.roadLength = length;

    stage.root = GameObject::Create("TravelStage", parent);
    Transform* root = stage.root->transform();

    // Road surfaces: the main road (a little past both ends), the verge under it, the cross street.
    const Quaternion crossRotation = Quat::LookRotation(f.across);
    const float crossAt = Mathf::Clamp01(layout.crossStreetAt) * length;
    GameObject* road = Slab("Road", root, f, length * 0.5f, 0, ground, {layout.roadWidth, kRoadThickness, length + 20},
                            f.rotation, Color(0.25f, 0.25f, 0.27f), visuals);
    GameObject* cross =
        Slab("Cross Street", root, f, crossAt, 0, ground, {layout.roadWidth, kRoadThickness, layout.crossStreetLength},
             crossRotation, Color(0.25f, 0.25f, 0.27f), visuals);
    road->tag = cross->tag = layout.streetTag;
    const float verge = std::max(length, layout.crossStreetLength) + 80.0f;
    Slab("Verge", root, f, length * 0.5f, 0, ground - 0.02f, {verge, 1.0f, verge}, f.rotation, Color(0.3f, 0.5f, 0.25f),
         visuals);

    // Home behind the start, the school building behind the entrance: ends of the road.
    Slab("Home", root, f, -6.0f, 0, ground + 6.0f, {layout.roadWidth + 6, 6, 4}, f.rotation, Color(0.8f, 0.6f, 0.4f),
         visuals);
    const float schoolDepth = 12.0f;
    Slab("School", root, f, length + layout.entranceSize.z * 0.5f + schoolDepth * 0.5f + 1.0f, 0, ground + 10.0f,
         {layout.roadWidth + 20, 10, schoolDepth}, f.rotation, Color(0.7f, 0.3f, 0.25f), visuals);

    // The school entrance: a trigger volume across the road's end.
    stage.entrance = GameObject::Create("School Entrance", root);
    stage.entrancePosition = Vector3(school.x, ground + layout.entranceSize.y * 0.5f, school.z);
    stage.entrance->transform()->SetPositionAndRotation(stage.entrancePosition, f.rotation);
    auto* gate = stage.entrance->AddComponent<BoxCollider>();
    gate->size = layout.entranceSize;
    gate->isTrigger = true;

    // The player's car in the right-hand lane, facing the school.
    GameObject* carGo = GameObject::Create("PlayerCar", root);
    carGo->tag = layout.playerTag;
    carGo->transform()->SetPositionAndRotation(f.At(kCarStartAlong, lane, ground), f.rotation);
    stage.car = carGo->AddComponent<CarController>();
    stage.carControl = carGo->AddComponent<CarUserControl>();
    stage.carControl->m_Car = stage.car;
    Paint(carGo, {1.8f, 1.3f, 4.2f}, Color(0.2f, 0.4f, 0.9f), visuals, 0.85f);
    GameObject* seat = GameObject::Create("DriverSeat", carGo->transform());
    seat->transform()->SetLocalPosition({-0.4f, 0.5f, 0.2f});
    stage.seat = seat->transform();

    if (layout.withCamera) {
        GameObject* camGo = GameObject::Create("TravelCamera", root);
        camGo->tag = Camera::kMainCameraTag;
        stage.camera = camGo->AddComponent<Camera>();
        stage.followCamera = camGo->AddComponent<FollowCamera>();
        stage.followCamera->target = carGo->transform();
        stage.followCamera->SnapToTarget();
    }

    // Traffic round the cross street: out on one side, a U-turn, back on the other.
    if (layout.trafficCars > 0) {
        GameObject* routeGo = GameObject::Create("Traffic Route", root);
        stage.trafficRoute = routeGo->AddComponent<WaypointLoop>();
        const float reach = std::max(layout.crossStreetLength * 0.5f - 6.0f, 5.0f);
        Frame c{f.At(crossAt, 0, 0), f.across, -f.along, crossRotation};  // along the cross street
        c.origin.y = ground;
        stage.trafficRoute->points = {c.At(-reach, lane), c.At(0, lane),  c.At(reach, lane),   c.At(reach + lane, 0),
                                      c.At(reach, -lane), c.At(0, -lane), c.At(-reach, -lane), c.At(-reach - lane, 0)};
        stage.trafficRoute->Rebuild();
        const float routeLength = stage.trafficRoute->Length();
        for (int i = 0; i < layout.trafficCars; ++i) {
            GameObject* carObject = GameObject::Create("Traffic " + std::to_string(i), root);
            auto* traffic = carObject->AddComponent<TrafficCar>();
            traffic->route = stage.trafficRoute;
            traffic->CruiseSpeed = layout.trafficSpeed;
            traffic->startDistance = routeLength * static_cast<float>(i) / static_cast<float>(layout.trafficCars);
            carObject->transform()->SetPositionAndRotation(
                stage.trafficRoute->GetPoint(traffic->startDistance),
                Quat::LookRotation(stage.trafficRoute->GetDirection(traffic->startDistance)));
            Paint(carObject, {1.8f, 1.3f, 4.2f}, Color(0.9f, 0.8f, 0.2f), visuals, 0.85f);
            stage.traffic.push_back(traffic);
        }
    }
    return stage;
}

}  // namespace engine
