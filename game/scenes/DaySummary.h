#pragma once
// DaySummary fills the win dialog's summary line with what the day earned and why: the class's pay for the
// task (its share of the full pay) and the day's reward of the gameplay frame, and the two together. It
// lives on the win dialog and writes while the dialog is open, since the reward is paid as it opens.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"

class TeacherSimulationManager;
namespace OrvikInteractive::RozoVuvOze {
class GDK_GamePlay;
}

class DaySummary : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    engine::Ref<TeacherSimulationManager> director;
    engine::Ref<OrvikInteractive::RozoVuvOze::GDK_GamePlay> frame;

    void OnEnable() override { Write(); }
    void Update() override { Write(); }

    // The summary for a class pay of `pay` out of `fullPay` and a day reward of `reward`.
    static std::string Describe(int pay, int fullPay, int reward);

private:
    void Write();
};
