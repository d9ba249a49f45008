#pragma once
// SubjectSlectionManager is the scene's holder of the two subject data sets, the homework papers and the
// quiz questions, so that both tasks draw from the same loaded assets. It has no behaviour.
#include <memory>

#include "platform/engine/Component.h"

class PaperManagerAsset;
class QuizManagerAsset;

class SubjectSlectionManager : public engine::Component {
public:
    std::shared_ptr<const PaperManagerAsset> paperAsset;
    std::shared_ptr<const QuizManagerAsset> quizAsset;

private:
    [[maybe_unused]] bool isQuiz = false;
};
