/*
 * Runs the school day as a state machine driven by the director's stage. Play stores the two
 * clocks, drops the old walk and look when the stage changes, and hands the frame to one stage
 * method. The walk to class has its own phases (path, door, enter), and the task stage first takes
 * a place and starts the task before passing frames to the exam, quiz or homework player. These
 * share one rig, look, walk and pair of hands through a context built for each frame, so only one
 * of them may drive in a frame.
 */
#include "app/autoplay/SchoolPlayer.h"

#include <cstdio>

#include "app/autoplay/Judgement.h"
#include "app/autoplay/PlayerControls.h"
#include "app/autoplay/UiProbe.h"
#include "game/simulation/ClassRoom.h"
#include "game/simulation/Door.h"
#include "game/simulation/Student.h"
#include "game/simulation/Teacher.h"
#include "game/simulation/TeacherSelector.h"
#include "game/simulation/TeacherSimulationManager.h"
#include "game/simulation/TriggerDetection.h"
#include "game/world/ThirdPersonUserControl.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"

namespace {
constexpr float kWaypointReach = 1.2f;
constexpr float kDoorStandOff = 1.2f;  // the crosshair finds doors within 2 units
constexpr float kIntoRoom = 2.0f;      // past the entrance volume, so the teacher leaves it on the room side
constexpr float kBoardStandOff = 1.6f;
constexpr const char* kStartTask = "Start Task";
constexpr const char* kPlayerTag = "TPSPlayer";
constexpr const char* kBoardTag = "Board";

// Drops the height so that directions normalized from the result run along the floor.
engine::Vector3 Flat(const engine::Vector3& v) {
    return {v.x, 0.0f, v.z};
}

// States that show the task has begun. A teacher state not listed here leaves the player in the
// preparation before the task.
bool InTask(TEACHERSTATE s) {
    switch (s) {
        case TEACHERSTATE::AskingQuestion:
        case TEACHERSTATE::CheckingTask:
        case TEACHERSTATE::TakingTest:
        case TEACHERSTATE::GettingHomeWork:
        case TEACHERSTATE::ListeningAnswer:
        case TEACHERSTATE::GivingRemarks:
        case TEACHERSTATE::MarkingHomeWork:
        case TEACHERSTATE::Warning:
            return true;
        default:
            return false;
    }
}
}  // namespace

void SchoolPlayer::NewDay() {
    look_.Interrupt();
    walk_.Stop();
    exam_.Reset();
    quiz_.Reset();
    homework_.Reset();
    stage_ = SIMULATIONSTATE::NONE;
    walkPhase_ = Walk::Path;
    waypoint_ = 0;
    standing_ = false;
    taskStarted_ = false;
    // Far enough in the past that the first press need not wait out the retry delay. The -1.0
    // values below mean that the wait has not started, which is tested as below zero.
    lastStartPress_ = -1000.0;
    standSince_ = -1.0;
    enterWaitSince_ = -1.0;
    doing_.clear();
    stageName_ = "waiting";
}

// Holds pointers into this object and copies of the current clocks, so build a new one each frame
// instead of keeping it.
ClassroomContext SchoolPlayer::Context(TeacherSimulationManager& director) {
    ClassroomContext c;
    c.director = &director;
    c.rig = &rig_;
    c.look = &look_;
    c.walk = &walk_;
    c.hands = &hands_;
    c.judgement = &judgement_;
    c.now = now_;
    c.gameTime = gameTime_;
    return c;
}

std::string SchoolPlayer::Describe() const {
    return doing_;
}

std::string SchoolPlayer::WalkDescription() const {
    if (!walk_.hasGoal()) return "none";
    const engine::Vector3 g = walk_.goal();
    char text[160];
    // With no body bound, the distance is measured from the world origin.
    const engine::Vector3 at = rig_.body() ? rig_.body()->position() : engine::Vector3(0.0f);
    std::snprintf(text, sizeof text, "goal (%.1f, %.1f, %.1f), %.1f m away, %d detours", g.x, g.y, g.z,
                  WalkController::FlatDistance(at, g), walk_.detours());
    return text;
}

void SchoolPlayer::Play(TeacherSimulationManager& director, double now, double gameTime) {
    now_ = now;
    gameTime_ = gameTime;
    if (director.currentState != stage_) {
        stage_ = director.currentState;
        stageSince_ = gameTime;
        // The view may not have been driven by the old stage's last input, so the turn seen next
        // must not be used for learning the look gain. The old goal belongs to the old stage.
        look_.Interrupt();
        walk_.Stop();
    }
    switch (stage_) {
        case SIMULATIONSTATE::TEACHERSLECTION:
            stageName_ = "selection";
            PlaySelection(director);
            break;
        case SIMULATIONSTATE::GOTOOFFICE:
            stageName_ = "travel";
            PlayTravel(director);
            break;
        case SIMULATIONSTATE::GOTOCLASS:
            // This stage and the task set their names inside, because they pass through several.
            PlayWalkToClass(director);
            break;
        case SIMULATIONSTATE::TASK:
            PlayTask(director);
            break;
        default:
            stageName_ = "waiting";
            doing_ = "waiting for the day to begin";
            break;
    }
}

bool SchoolPlayer::CloseInstructions(TeacherSimulationManager& director) {
    if (!UiProbe::Visible(director.InstructionPanel.get())) return false;
    doing_ = "closing the instructions";
    stageName_ = "instructions";
    hands_.Click(UiProbe::FindButton(director.InstructionPanel.get()));
    // True while the panel is visible, even when the click was refused, so the caller holds still
    // until the panel is really gone.
    return true;
}

void SchoolPlayer::PlaySelection(TeacherSimulationManager& director) {
    doing_ = "choosing a teacher";
    // A stage begun at game time 10.0 gets no click before 11.5.
    if (gameTime_ - stageSince_ < kPresentationSeconds) return;
    // The stage's own control moves the day on; the browse buttons only change the model.
    const engine::GameObject* next = nullptr;
    const engine::GameObject* prev = nullptr;
    if (director.TeacherSlectionGO) {
        if (auto* selector = director.TeacherSlectionGO->GetComponent<TeacherSelector>()) {
            next = selector->NextButton.get();
            prev = selector->PrevButton.get();
        }
    }
    for (engine::Button* b : UiProbe::Buttons(director.TeacherSlectionControls.get())) {
        if (b->gameObject() == next || b->gameObject() == prev) continue;
        if (hands_.Click(b)) doing_ = "starting the day with the presented teacher";
        // Stops at the first button that is neither browse button, whether or not the click went
        // out; a refused one is tried again next frame.
        return;
    }
}

engine::GameObject* SchoolPlayer::TravelPlayer() const {
    engine::GameObject* kept = travelPlayer_.get();
    if (kept && kept->activeInHierarchy() && kept->CompareTag(kPlayerTag)) return kept;
    engine::GameObject* found = engine::GameObject::FindWithTag(kPlayerTag);
    // A failed search stores null, so the next call searches again.
    travelPlayer_ = found;
    return found;
}

void SchoolPlayer::PlayTravel(TeacherSimulationManager& director) {
    doing_ = "travelling to school";
    engine::GameObject* player = TravelPlayer();
    TriggerDetection* entrance = engine::FindObjectOfType<TriggerDetection>();
    if (!player || !entrance) {
        doing_ = "travelling to school (no player or school entrance on screen)";
        return;
    }
    engine::Vector3 goal = entrance->transform()->position();
    if (auto* c = entrance->GetComponent<engine::Collider>()) goal = c->bounds().center;
    const engine::Vector3 at = player->transform()->position();
    // Levelled to the player's height, so that a trigger volume centred above the ground can still
    // be reached on foot.
    goal.y = at.y;
    walk_.SetGoal(goal, 0.3f, &at);
    const engine::Transform* view = nullptr;
    if (auto* control = player->GetComponent<ThirdPersonUserControl>()) view = control->m_Cam.get();
    WalkController::Stick stick = walk_.Update(at, view, gameTime_);
    hands_.Move({stick.x, stick.y});
}

// Matches the door by its classroom. Null when no class is set or no door leads to it, which
// PlayWalkToClass meets by waiting.
Door* SchoolPlayer::TodaysDoor(TeacherSimulationManager& director) const {
    ClassRoom* room = director.currentClass.get();
    if (!room) return nullptr;
    for (Door* d : engine::FindObjectsOfType<Door>(true))
        if (d->classRoom.get() == room) return d;
    return nullptr;
}

// One step of walking with the view turned along the way. The result is WalkOn's, which the
// callers take as having arrived; without a body it is false.
bool SchoolPlayer::WalkLooking() {
    if (!rig_.body()) return false;
    engine::Vector3 ahead = walk_.goal();
    if (engine::Camera* cam = rig_.camera()) {
        // The aim point is raised to the camera's height to keep the gaze level. Within 0.5 units
        // the view is left alone, since the direction to so near a point swings widely with each
        // small step.
        ahead.y = cam->transform()->position().y;
        if (WalkController::FlatDistance(ahead, cam->transform()->position()) > 0.5f)
            rig_.AimAt(ahead, TeacherRig::screenCentre(), look_, hands_);
    }
    return rig_.WalkOn(walk_, hands_, gameTime_);
}

// Must return true before the stage methods use the rig's teacher and body, which they dereference
// without a check of their own.
bool SchoolPlayer::InClass(TeacherSimulationManager& director) {
    if (CloseInstructions(director)) return false;
    if (!rig_.Bind(&director)) {
        doing_ = "waiting for the first-person view";
        return false;
    }
    return true;
}

void SchoolPlayer::PlayWalkToClass(TeacherSimulationManager& director) {
    if (!InClass(director)) return;
    Teacher* teacher = rig_.teacher();
    Door* door = TodaysDoor(director);
    const bool opened = door && door->entrance && door->entrance->activeSelf();
    // An active entrance volume means the door is open, so the remaining waypoints and the door
    // phase are skipped. Nothing but NewDay leads back from Enter, even if the volume is switched
    // off again.
    if (opened) walkPhase_ = Walk::Enter;

    if (walkPhase_ == Walk::Path) {
        const auto& path = teacher->currentPath;
        // Joins the path where the teacher already is: with currentPathIndex at 3, walking starts
        // at waypoint 3. This applies only while the own count is still 0, so later progress is
        // not overwritten.
        if (waypoint_ == 0 && teacher->currentPathIndex > 0) waypoint_ = static_cast<size_t>(teacher->currentPathIndex);
        while (waypoint_ < path.size() && !path[waypoint_]) ++waypoint_;
        // An empty or finished path falls through to the door in this same frame.
        if (waypoint_ >= path.size()) {
            walkPhase_ = Walk::Door;
        } else {
            doing_ = "following the arrow to waypoint " + std::to_string(waypoint_ + 1) + " of " +
                     std::to_string(path.size());
            stageName_ = "corridor";
            walk_.SetGoal(path[waypoint_]->position(), kWaypointReach);
            if (WalkLooking()) ++waypoint_;
            return;
        }
    }
    if (!door) {
        doing_ = "looking for the day's door";
        return;
    }
    const engine::Vector3 doorCentre = TeacherRig::AimPoint(door->gameObject(), 0.0f);
    engine::Vector3 inside =
        door->entrance ? door->entrance->transform()->position() : director.currentClass->transform()->position();
    // The floor direction from the door into the room, used both for standing back and for going
    // in. If the two points coincide seen from above it would be zero, and the direction from the
    // teacher to the door takes its place.
    engine::Vector3 intoRoom = engine::Vec::Normalized(Flat(inside - doorCentre));
    if (intoRoom == engine::Vector3(0.0f))
        intoRoom = engine::Vec::Normalized(Flat(doorCentre - rig_.body()->position()));

    if (walkPhase_ == Walk::Door) {
        stageName_ = "corridor";  // until the teacher stands at the door
        // On the corridor side: with the door at z = 10 and the room towards greater z, the spot
        // is z = 8.8.
        engine::Vector3 spot = doorCentre - intoRoom * kDoorStandOff;
        spot.y = rig_.body()->position().y;
        walk_.SetGoal(spot, 0.35f);
        // Arrival counts within 0.35 but is lost only beyond 0.8, so small pushes between the two
        // do not set the teacher walking again.
        if (!standing_) {
            doing_ = "walking up to the door of " + director.currentClass->gameObject()->name;
            if (!WalkLooking()) return;
            standing_ = true;
        }
        doing_ = "opening the door of " + director.currentClass->gameObject()->name;
        stageName_ = "door";
        const float error = rig_.AimAt(doorCentre, rig_.crosshairPoint(), look_, hands_);
        engine::GameObject* at = rig_.pointedAt();
        // Both tests are needed: the crosshair can rest on another door or a passer-by, and the
        // angle must be under 10 degrees before the key is pressed.
        if (at && at->GetComponentInParent<Door>() == door && error < 10.0f) hands_.PressAction();
        // Drifted off the spot (pushed by the crowd): walk back to it.
        if (WalkController::FlatDistance(rig_.body()->position(), spot) > 0.8f) standing_ = false;
        return;
    }

    // Wait on the threshold while the class comes in: stepping inside closes the door, and students not
    // yet shown then appear at once, without the homework sheets the staged showing would have given them.
    standing_ = false;
    // Set once, on the first frame of the wait, so the limit below counts from reaching the open
    // door and a student who never shows cannot hold up the day.
    if (enterWaitSince_ < 0.0) enterWaitSince_ = gameTime_;
    if (!ClassIsIn(director) && gameTime_ - enterWaitSince_ < kClassInSeconds) {
        doing_ = "waiting for the class to come into " + director.currentClass->gameObject()->name;
        stageName_ = "doorway";
        rig_.AimAt(inside, TeacherRig::screenCentre(), look_, hands_);
        return;
    }
    // Through the doorway, past the entrance volume, into the room.
    doing_ = "entering " + director.currentClass->gameObject()->name;
    stageName_ = "entering";
    // With the entrance volume at z = 11 and the room towards greater z, the goal is z = 13.
    engine::Vector3 goal = inside + intoRoom * kIntoRoom;
    goal.y = rig_.body()->position().y;
    walk_.SetGoal(goal, 0.4f);
    WalkLooking();
}

// Empty slots are skipped, and a missing or empty class counts as in, so there is nothing to wait
// for.
bool SchoolPlayer::ClassIsIn(TeacherSimulationManager& director) const {
    ClassRoom* room = director.currentClass.get();
    if (!room) return true;
    for (auto& s : room->students)
        if (s && !s->gameObject()->activeSelf()) return false;
    return true;
}

// Picks the tagged board nearest the middle of the class and stands 1.6 units from it towards the
// students: board at z = 0 and centre at z = 5 give z = 1.6. Without a room or a board it returns
// the present position, so the walk has nowhere to go.
engine::Vector3 SchoolPlayer::StandPoint(TeacherSimulationManager& director) {
    const engine::Vector3 here = rig_.body()->position();
    ClassRoom* room = director.currentClass.get();
    if (!room) return here;
    const engine::Vector3 centre = Context(director).ClassCentre();
    const engine::Transform* board = nullptr;
    float nearest = 1e9f;
    for (engine::Transform* t : room->GetComponentsInChildren<engine::Transform>(true)) {
        if (!t->gameObject()->CompareTag(kBoardTag)) continue;
        const float d = WalkController::FlatDistance(t->position(), centre);
        if (d < nearest) nearest = d, board = t;
    }
    if (!board) return here;
    engine::Vector3 spot =
        board->position() + engine::Vec::Normalized(Flat(centre - board->position())) * kBoardStandOff;
    spot.y = here.y;
    return spot;
}

void SchoolPlayer::PlayTask(TeacherSimulationManager& director) {
    if (!InClass(director)) return;
    Teacher* teacher = rig_.teacher();
    // Once set, this stays set until NewDay, so a teacher state outside the list in the middle of
    // a task does not send the player back to taking a place. The walk is stopped so that the task
    // player does not inherit the goal before the board.
    if (!taskStarted_ && InTask(teacher->currentState)) {
        taskStarted_ = true;
        walk_.Stop();
    }
    stageName_ = taskStarted_ ? "task" : "classroom";
    if (!taskStarted_) {
        // Take the place before the class first, then start the task.
        if (standSince_ < 0.0) {
            // Goal and start time are fixed once; renewing them each frame would keep the search
            // from ever running out.
            standSince_ = gameTime_;
            const engine::Vector3 at = rig_.body()->position();
            walk_.SetGoal(StandPoint(director), 0.5f, &at);
        }
        // WalkLooking stands first so that it runs every frame. After more than 12 seconds the
        // present position is accepted, so a blocked way cannot keep the task from starting.
        const bool placed = WalkLooking() || gameTime_ - standSince_ > kStandSearchSeconds;
        doing_ = "taking a place before the class";
        if (!placed) return;
        walk_.Stop();
        ClassroomContext c = Context(director);
        c.WatchClass();
        // The time is tested before the tap, and lastStartPress_ moves only when the tap went out,
        // so a refused tap is retried next frame while a sent one gets 1.5 seconds to take effect.
        if (now_ - lastStartPress_ >= kStartRetrySeconds && hands_.TapButton(kStartTask)) {
            lastStartPress_ = now_;
            doing_ = "pressing Start Task";
        }
        return;
    }

    ClassroomContext c = Context(director);
    // Only the player of the current task gets the frame; its description is copied so that
    // Describe reports what it is doing.
    switch (director.currentTask) {
        case TASKTYPE::EXAM:
            exam_.Play(c);
            doing_ = exam_.Describe();
            break;
        case TASKTYPE::QUESTION:
            quiz_.Play(c);
            doing_ = quiz_.Describe();
            break;
        case TASKTYPE::TASKCHECK:
            homework_.Play(c);
            doing_ = homework_.Describe();
            break;
    }
}
