#pragma once
// DialogTaskPlayer is what the quiz and homework players share: a task worked in a dialog that opens once a
// student is chosen. Each turn closes the dialog that ends a round when it shows, works in the task's dialog
// while that shows, and else chooses the next student. The task players say what the work in the dialog is.
#include <functional>
#include <string>

#include "app/autoplay/StudentPicker.h"
#include "game/simulation/SimulationTypes.h"

struct ClassroomContext;
namespace engine {
class GameObject;
}

class DialogTaskPlayer {
public:
    std::string Describe() const { return doing_; }

protected:
    struct Dialogs {
        const engine::GameObject* ending;  // a remark or a summary, closed with its button
        const char* closing;               // what closing it is called
        const engine::GameObject* working;
    };

    void Turn(ClassroomContext& context, const Dialogs& dialogs, const std::function<void()>& work, TEACHERSTATE ready,
              const std::function<bool(teacherSimulation::Student*)>& wanted, const StudentPicker::Wording& words);
    void Reset();

    StudentPicker picker_;
    bool dialogShown_ = false;  // the working dialog has been met since it last opened
    std::string doing_;
};
