#pragma once
// CheckboxUI is one row's tick box on the homework paper: empty until the player marks the row, then a tick
// (the shown answer is right) or a cross (it is wrong). A box counts as ticked while its image shows a mark;
// `value` is the judgement the player gave.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

class CheckboxUI : public engine::Component {
public:
    std::shared_ptr<engine::Sprite> correct;  // null: a drawn green tick
    std::shared_ptr<engine::Sprite> wrong;    // null: a drawn red cross
    std::shared_ptr<engine::Sprite> empty;    // not shown; the empty box is the widget's own colour
    engine::Color emptyColor = engine::Color::white();
    engine::Ref<engine::Image> checbox;
    bool value = false;

    void Start() override;
    void Check(bool val);
    void Reset();
    bool isTick() const;

    // The marks drawn when a scene supplies none, made once per run.
    static std::shared_ptr<engine::Sprite> TickSprite();
    static std::shared_ptr<engine::Sprite> CrossSprite();

private:
    bool emptyColorTaken_ = false;
};
