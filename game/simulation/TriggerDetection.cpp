/*
 * Turns the player's arrival into a stage change and a timed blackout. OnTriggerEnter moves the
 * director to GOTOCLASS, darkens the screen and sets fading, which lets Update count fadeTime
 * until the screen is lit again.
 */
#include "game/simulation/TriggerDetection.h"

#include "game/simulation/TeacherSimulationManager.h"
#include "kit/gdk/FadeSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"

using OrvikInteractive::RozoVuvOze::FadeSystem;

namespace {
// Without a fade system the stage still changes; there is just nothing to darken.
void Fade(bool fadeOut) {
    if (FadeSystem* fader = FadeSystem::Instance()) fader->Fade(fadeOut);
}
}  // namespace

void TriggerDetection::Start() {
    if (!tsm) tsm = engine::FindObjectOfType<TeacherSimulationManager>();
}

void TriggerDetection::OnTriggerEnter(engine::Collider& other) {
    // Other visitors leave the volume armed, since its collider is switched off only after the tag
    // matches.
    if (!other.CompareTag(kPlayerTag)) return;
    fading = true;
    // The director is looked up again in case Start found none. Without one the screen still
    // darkens and recovers.
    if (!tsm) tsm = engine::FindObjectOfType<TeacherSimulationManager>();
    if (tsm) {
        tsm->ChangeState(SIMULATIONSTATE::GOTOCLASS);
    } else {
        engine::Log::Error("TriggerDetection: no director to start the walk to class");
    }
    Fade(true);
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
}

void TriggerDetection::Update() {
    if (!fading) return;
    fadeTime += engine::Time::deltaTime();
    if (fadeTime > kFadeInAfterSeconds) {
        fading = false;
        fadeTime = 0.0f;
        Fade(false);
    }
}
