#pragma once
// HomeWorkPaperController runs the homework task: it draws the day's subject, opens a marking dialog with a
// generated paper for each sheet the teacher collects, judges the player's ticks and, after the last paper,
// pays the share of right ticks through the director.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class HomeWorkPaperController : public engine::Component {
public:
    engine::Ref<engine::GameObject> HomeWorkDialog;
    engine::Ref<engine::GameObject> Buttons;
    // The last paper got more than one press of the correct button; the teacher reads it for the student's
    // reaction.
    bool goodRemarks = false;

    void SelectSubject();
    void ShowHomeWorkDialog();
    // Extended with the rest of its behaviour by its own component work.
};
