#pragma once
// SchoolPlayer plays a school day inside the gameplay layer, stage by stage as the director runs it: it
// picks the teacher on the first day, walks the third-person teacher from home to the school entrance,
// follows the navigation arrow's waypoints to the day's classroom, opens its door with the crosshair and
// the action key, walks in, takes its place before the class, presses "Start Task" and plays the task
// (ExamPlayer, QuizPlayer, HomeworkPlayer). Instruction dialogs are closed as they come.
//
// It reads the scene to decide — which stage, where the waypoints and the day's door are — and acts only
// through PlayerControls.
#include <string>

#include "app/autoplay/ClassroomContext.h"
#include "app/autoplay/ExamPlayer.h"
#include "app/autoplay/HomeworkPlayer.h"
#include "app/autoplay/LookController.h"
#include "app/autoplay/QuizPlayer.h"
#include "app/autoplay/TeacherRig.h"
#include "app/autoplay/WalkController.h"
#include "game/simulation/SimulationTypes.h"
#include "platform/engine/Object.h"

class Door;
class Judgement;
class PlayerControls;
class TeacherSimulationManager;

class SchoolPlayer {
public:
    static constexpr double kPresentationSeconds = 1.5;  // let the selection stage present its model first
    static constexpr double kStartRetrySeconds = 1.5;
    static constexpr double kStandSearchSeconds = 12.0;  // give up on reaching the place before the class
    static constexpr double kClassInSeconds = 10.0;      // longest wait on the threshold for the class

    SchoolPlayer(PlayerControls& hands, Judgement& judgement) : hands_(hands), judgement_(judgement) {}

    // A new day (a new load of the scene): forget the last day's way and task.
    void NewDay();
    void Play(TeacherSimulationManager& director, double now, double gameTime);

    std::string Describe() const;
    // Where in the day the player is, as one word: "selection", "travel", "instructions", "corridor" (following
    // the arrow and walking up to the day's door), "door" (standing at it, opening it), "doorway" (waiting
    // there for the class), "entering", "classroom" (inside, before the task), "task" (the task has begun),
    // "waiting".
    const char* Stage() const { return stageName_; }
    // The goal being walked to and how far it is, for the state dump.
    std::string WalkDescription() const;
    // The third-person player of the travel stage (the active "TPSPlayer"), or null. The tag search walks the
    // whole scene, so the object found is kept while it stays active and tagged.
    engine::GameObject* TravelPlayer() const;

private:
    enum class Walk { Path, Door, Enter };

    bool CloseInstructions(TeacherSimulationManager& director);
    // Whether the classroom part can be played this frame: no instructions to close first and the
    // first-person view bound.
    bool InClass(TeacherSimulationManager& director);
    void PlaySelection(TeacherSimulationManager& director);
    void PlayTravel(TeacherSimulationManager& director);
    void PlayWalkToClass(TeacherSimulationManager& director);
    void PlayTask(TeacherSimulationManager& director);
    // Walks on towards the walker's goal, looking the way it goes.
    bool WalkLooking();
    Door* TodaysDoor(TeacherSimulationManager& director) const;
    // Every student of the day's class is on screen.
    bool ClassIsIn(TeacherSimulationManager& director) const;
    // Where to stand to face the class: before the board, else where the teacher stands now.
    engine::Vector3 StandPoint(TeacherSimulationManager& director);
    ClassroomContext Context(TeacherSimulationManager& director);

    PlayerControls& hands_;
    Judgement& judgement_;
    TeacherRig rig_;
    LookController look_;
    WalkController walk_;
    ExamPlayer exam_;
    QuizPlayer quiz_;
    HomeworkPlayer homework_;

    double now_ = 0.0, gameTime_ = 0.0;
    SIMULATIONSTATE stage_ = SIMULATIONSTATE::NONE;
    double stageSince_ = 0.0;
    Walk walkPhase_ = Walk::Path;
    size_t waypoint_ = 0;
    bool standing_ = false;
    bool taskStarted_ = false;
    double lastStartPress_ = -1000.0;
    mutable engine::Ref<engine::GameObject> travelPlayer_;
    double standSince_ = -1.0;
    double enterWaitSince_ = -1.0;
    std::string doing_;
    const char* stageName_ = "waiting";
};
