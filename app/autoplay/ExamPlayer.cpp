/*
 * Plays one frame of the exam per call. The result dialog comes first, and a successful dismissal
 * ends the call. Otherwise each student's state is compared with the one remembered from the
 * previous call, and the judgement drawn when a student turns to cheating stays with that student.
 * The first noticed cheater still cheating goes to the picker, and the walk goal serves only to
 * get a clear view of someone hidden behind others.
 */
#include "app/autoplay/ExamPlayer.h"

#include "app/autoplay/ClassroomContext.h"
#include "app/autoplay/Judgement.h"
#include "app/autoplay/PlayerControls.h"
#include "app/autoplay/TeacherRig.h"
#include "app/autoplay/UiProbe.h"
#include "app/autoplay/WalkController.h"
#include "game/simulation/CheatingManager.h"
#include "game/simulation/Student.h"
#include "game/simulation/Teacher.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"

void ExamPlayer::Reset() {
    watched_.clear();
    picker_.Reset();
    doing_.clear();
}

void ExamPlayer::Play(ClassroomContext& c) {
    Teacher* teacher = c.rig->teacher();
    CheatingManager* exam = teacher ? teacher->cheatingManager.get() : nullptr;
    if (exam && c.Dismiss(exam->remarksDialog.get())) {
        doing_ = "closing the exam result";
        return;
    }

    teacherSimulation::Student* chase = nullptr;
    for (teacherSimulation::Student* s : c.Students()) {
        Watch& w = watched_[s->lifeToken()];
        // Drawn on the change into Cheating, not in every frame of it: at skill 0.5, ten draws for
        // one attempt would notice it 1023 times in 1024.
        if (s->currentState == STUDENTSTATE::Cheating && w.state != STUDENTSTATE::Cheating)
            w.chase = c.judgement->Right();
        if (w.state == STUDENTSTATE::Cheating && s->currentState != STUDENTSTATE::Cheating &&
            s->currentState != STUDENTSTATE::Caught && w.chase) {
            engine::GameObject* at = c.rig->pointedAt();
            engine::Log::Info("autoplay: " + s->gameObject()->name + " got away with cheating (" + doing_ +
                              ", crosshair on " + (at ? at->name : std::string("nothing")) + ")");
        }
        w.state = s->currentState;
        if (s->currentState == STUDENTSTATE::Cheating && w.chase && !chase) chase = s;
    }
    if (!chase) {
        picker_.Reset();
        doing_ = "watching the exam";
        c.WatchClass();
        return;
    }
    doing_ = "catching " + chase->gameObject()->name;
    // The picker runs first and in every frame of a chase; a spot is looked for only while no goal
    // is set, so a walk under way keeps its target.
    if (picker_.Pick(chase, c) == StudentPicker::Result::Covered && !c.walk->hasGoal()) {
        // Others sit in the way: move to where the cheater can be seen.
        if (auto spot = c.rig->SpotSeeing(chase->gameObject(), c.rig->studentLayers())) c.walk->SetGoal(*spot, 0.25f);
    }
    if (c.walk->hasGoal() && c.rig->WalkOn(*c.walk, *c.hands, c.gameTime)) c.walk->Stop();
}
