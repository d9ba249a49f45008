/*
 * Runs a turn by strict priority: close the ending dialog, else work in the open one, else let the
 * picker choose a student.
 */
#include "app/autoplay/DialogTaskPlayer.h"

#include "app/autoplay/ClassroomContext.h"
#include "app/autoplay/UiProbe.h"

void DialogTaskPlayer::Reset() {
    picker_.Reset();
    dialogShown_ = false;
    doing_.clear();
}

void DialogTaskPlayer::Turn(ClassroomContext& c, const Dialogs& dialogs, const std::function<void()>& work,
                            TEACHERSTATE ready, const std::function<bool(teacherSimulation::Student*)>& wanted,
                            const StudentPicker::Wording& words) {
    if (c.Dismiss(dialogs.ending)) {
        doing_ = dialogs.closing;
        return;
    }
    if (UiProbe::Visible(dialogs.working)) {
        work();
        return;
    }
    // Reached only when neither dialog shows, so the working dialog's next opening counts as new.
    dialogShown_ = false;
    picker_.Serve(c, ready, wanted, words, doing_);
}
