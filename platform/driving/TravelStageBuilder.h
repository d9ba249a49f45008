#pragma once
// Builds the travel stage of a school day between two points the school scene chooses: a straight road
// from the teacher's home to the school entrance, a cross street half-way with traffic driving round it,
// the player's car at home facing the school, its chase camera, and the entrance trigger volume in front of
// the school building. The scene builder puts its own components on what this returns (the entrance
// trigger's behaviour, the teacher models riding in the car).
//
// With the defaults the road is 200 m long: about 13 s at the car's top speed, well under a minute.
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class Camera;
class CarController;
class CarUserControl;
class FollowCamera;
class GameObject;
class TrafficCar;
class Transform;
class WaypointLoop;

struct TravelStageLayout {
    Vector3 home{0, 0, 0};      // road start, on the road surface; the car starts a few metres along
    Vector3 school{0, 0, 200};  // the middle of the school entrance, on the road surface
    float roadWidth = 10.0f;
    float laneOffset = 2.5f;     // lane centre from the road's centre line
    float crossStreetAt = 0.5f;  // where along the road the cross street meets it, 0..1
    float crossStreetLength = 70.0f;
    int trafficCars = 3;
    float trafficSpeed = 8.0f;
    Vector3 entranceSize{12, 4, 3};       // width across the road, height, depth along it
    std::string playerTag = "TPSPlayer";  // the tag the entrance trigger looks for, on the car
    std::string streetTag = "Street";     // on road surfaces, which walkers' sensors ignore
    bool withCamera = true;               // a chase camera (tagged MainCamera) following the car
    bool withVisuals = true;              // coloured shapes for the road, buildings and cars
};

struct TravelStage {
    GameObject* root = nullptr;  // "TravelStage": everything below it
    CarController* car = nullptr;
    CarUserControl* carControl = nullptr;
    Transform* seat = nullptr;  // "DriverSeat": put the teacher models here (the camera follows the car)
    FollowCamera* followCamera = nullptr;
    Camera* camera = nullptr;
    std::vector<TrafficCar*> traffic;
    WaypointLoop* trafficRoute = nullptr;
    GameObject* entrance = nullptr;  // the trigger volume (a BoxCollider with isTrigger); add its behaviour
    Vector3 entrancePosition{0};
    float roadLength = 0.0f;
};

class TravelStageBuilder {
public:
    // Call inside a scene build. The stage goes under `parent` (null: a scene root). Home and school
    // closer than 20 m apart are moved apart along the home-to-school heading (or +Z), with a log line.
    static TravelStage Build(const TravelStageLayout& layout, Transform* parent = nullptr);
};

}  // namespace engine
