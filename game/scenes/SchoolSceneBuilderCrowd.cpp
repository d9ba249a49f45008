// The Strangers: people who wander the corridor on the navigation mesh, joggers and walkers in the yard who
// steer round obstacles with their sensors, idle parents in the hall, a kid with a ball and a collapsing
// practice dummy.
#include "game/scenes/SchoolSceneBuilder.h"
#include "game/simulation/Student.h"
#include "game/world/AIAgentControl.h"
#include "game/world/AICharacter.h"
#include "game/world/AICharacterControl.h"
#include "game/world/AIThirdPersonCharacterControll.h"
#include "game/world/AudioOnCollision.h"
#include "game/world/RagDoll.h"
#include "game/world/SoccerPlayer.h"
#include "game/world/ThirdPersonCharacter.h"
#include "game/world/WaypointsManager.h"
#include "game/world/poses.h"
#include "kit/gdk/GameSounds.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ShapeRenderer.h"

using namespace engine;

namespace {
struct Walker {
    const char* name;
    Color color;
    int start;  // index of the first point
    bool randomSelection;
};

// A sensor-steered walker (no navigation mesh): it heads straight for its point and bends round whatever
// its three rays meet.
AIAgentControl* AddSensorWalker(GameObject* go, Transform* firstPoint) {
    auto* steering = go->AddComponent<AICharacter>();
    steering->speed = 1.0f;
    steering->stoppingDistance = 0.6f;
    steering->frontSensorPosition = Vector3(0, 0.6f, 0.45f);
    steering->frontSensorAngle = 30.0f;
    steering->sensorLength = 2.0f;
    steering->maxSteerAngle = 1.0f;
    auto* agent = go->AddComponent<AIAgentControl>();
    agent->agent = steering;
    agent->character = go->GetComponent<ThirdPersonCharacter>();
    agent->target = firstPoint;  // a switch: the crowd's chosen point is handed to the steering every frame
    return agent;
}
}  // namespace

void SchoolSceneBuilder::BuildStrangers() {
    GameObject* root = GameObject::Create("Strangers");
    scene_.strangers = root;
    Transform* t = root->transform();

    // The corridor and hall points, collected by the registry.
    GameObject* points = GameObject::Create("CrowdWaypoints", t);
    scene_.crowdWaypoints = points->AddComponent<WaypointsManager>();
    const float end = corridorEnd_ - 2.0f;
    const std::vector<Vector3> corridor = {
        {-3.0f, 0, 2.0f}, {0.0f, 0, 5.0f}, {0.8f, 0, (5.0f + end) / 2.0f}, {-0.8f, 0, end}, {3.0f, 0, 3.5f}};
    std::vector<Transform*> route;
    for (size_t i = 0; i < corridor.size(); ++i)
        route.push_back(Marker("Point" + std::to_string(i), points->transform(), corridor[i])->transform());

    int look = 0;
    const Walker walkers[] = {
        {"Visitor", Color(0.6f, 0.55f, 0.2f), 0, false},
        {"Caretaker", Color(0.25f, 0.35f, 0.3f), 2, true},
        {"Supply teacher", Color(0.55f, 0.25f, 0.45f), 3, false},
    };
    for (const Walker& w : walkers) {
        GameObject* go = Character(w.name, t, corridor[static_cast<size_t>(w.start)], 0.0f, w.color,
                                   "Classday/Animators/Character", 60 + look++);
        go->layer = crowdLayer_;
        auto* wander = go->AddComponent<AIThirdPersonCharacterControll>();
        wander->thirdperson = NavWalker(go, route[static_cast<size_t>(w.start)], 1.0f);
        wander->useCustomNavMesh = false;
        wander->thinkTime = 2.0f;
        wander->canMakeDecision = true;
        wander->randomSelection = w.randomSelection;
        wander->currentIndex = w.start;
        for (Transform* p : route) wander->distinations.emplace_back(p);
        scene_.crowd.push_back(wander);
    }

    // Parents waiting in the hall, each in a pose of their own (0: any).
    struct Idle {
        const char* name;
        float x;
        int pose;
    };
    for (const Idle& idle :
         {Idle{"Parent", -4.5f, 3}, Idle{"Parent with bag", -3.5f, 12}, Idle{"Grandparent", -2.5f, 0}}) {
        GameObject* go = Character(idle.name, t, Vector3(idle.x, 0, 4.6f), 150.0f, Color(0.45f, 0.4f, 0.5f),
                                   "Classday/Animators/Character", 60 + look++);
        go->layer = crowdLayer_;
        go->AddComponent<poses>()->pose = idle.pose;
    }

    // The yard: walkers and two joggers on sensor steering. The road is "Street" and does not stop them.
    GameObject* yard = GameObject::Create("YardRoute", t);
    const std::vector<Vector3> yardPoints = {{6, 0, -4}, {16, 0, -6}, {16, 0, -18}, {6, 0, -16}};
    std::vector<Transform*> yardRoute;
    for (size_t i = 0; i < yardPoints.size(); ++i)
        yardRoute.push_back(Marker("YardPoint" + std::to_string(i), yard->transform(), yardPoints[i])->transform());
    const Walker yardWalkers[] = {
        {"Groundskeeper", Color(0.3f, 0.45f, 0.25f), 0, false},
        {"Jogging student A", Color(0.8f, 0.3f, 0.2f), 1, true},
        {"Jogging student B", Color(0.2f, 0.4f, 0.8f), 3, true},
    };
    for (const Walker& w : yardWalkers) {
        GameObject* go = Character(w.name, t, yardPoints[static_cast<size_t>(w.start)], 0.0f, w.color,
                                   "Classday/Animators/Student", 60 + look++);
        go->layer = crowdLayer_;
        AIAgentControl* agent = AddSensorWalker(go, yardRoute[static_cast<size_t>(w.start)]);
        if (std::string(w.name).rfind("Jogging", 0) == 0) {
            go->tag = teacherSimulation::Student::kStudentTag;
            auto* student = go->AddComponent<teacherSimulation::Student>();
            student->anim = go->GetComponent<Animator>();
            student->currentState = STUDENTSTATE::Jogging;
        }
        auto* wander = go->AddComponent<AIThirdPersonCharacterControll>();
        wander->thirdpersonAgent = agent;
        wander->useCustomNavMesh = true;
        wander->thinkTime = 1.0f;
        wander->randomSelection = w.randomSelection;
        wander->currentIndex = w.start;
        for (Transform* p : yardRoute) wander->distinations.emplace_back(p);
        scene_.crowd.push_back(wander);
    }

    // A kid with a ball who copies the player's stick, the ball that thumps when it lands.
    GameObject* kid = Character("Ball kid", t, Vector3(14.0f, 0, -12.0f), -90.0f, Color(0.9f, 0.6f, 0.1f),
                                "Classday/Animators/Character");
    kid->layer = crowdLayer_;
    kid->AddComponent<SoccerPlayer>()->player = kid->GetComponent<ThirdPersonCharacter>();
    GameObject* ball = GameObject::Create("Football", t);
    ball->transform()->SetPosition(Vector3(13.0f, 1.5f, -12.0f));
    ball->transform()->SetLocalScale(Vector3(0.22f));
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>()->mass = 0.45f;
    ball->AddComponent<ShapeRenderer>()->shape = PrimitiveType::Sphere;
    auto* thump = ball->AddComponent<AudioSource>();
    const auto& sounds = OrvikInteractive::RozoVuvOze::GameSounds::Shared();
    if (!sounds.Footsteps.empty()) thump->clip = sounds.Footsteps.front();
    auto* bounce = ball->AddComponent<AudioOnCollision>();
    bounce->audioSource = thump;
    bounce->Reset();

    // The practice dummy by the benches flops over a moment after the yard comes to life.
    GameObject* dummy = Character("Practice dummy", t, Vector3(10.0f, 0, -20.0f), 0.0f, Color(0.8f, 0.75f, 0.55f),
                                  "Classday/Animators/Character");
    dummy->layer = crowdLayer_;
    dummy->AddComponent<RagDoll>();
}
