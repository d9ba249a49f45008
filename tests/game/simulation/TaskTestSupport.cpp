/*
 * Sets up a classroom whose task dialogs are wired to their managers and whose quiz and homework
 * hold questions with answers a test can work out from the text. SetUp fixes the screen size, lets
 * the base class make the scene, builds the dialogs and then puts the data in; TearDown restores
 * the global time scale and screen around the base teardown. Clicks are aimed at screen positions
 * taken from the widgets' rectangles.
 */
#include "tests/game/simulation/TaskTestSupport.h"

#include "platform/app/Screen.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace simtest {

std::shared_ptr<const QuizManagerAsset> SumsQuiz(int count) {
    auto asset = std::make_shared<QuizManagerAsset>();
    QuizSubjectData subject{"Sums", {}};
    for (int i = 1; i <= count; ++i) {
        const int sum = 2 * i;
        // For i = 3 this makes "3 + 3?" with the answer "6" and the options "5", "6", "7" and "8",
        // so the right one is always second.
        subject.questions.push_back(
            {std::to_string(i) + " + " + std::to_string(i) + "?",
             std::to_string(sum),
             {std::to_string(sum - 1), std::to_string(sum), std::to_string(sum + 1), std::to_string(sum + 2)}});
    }
    asset->subjects.push_back(subject);
    return asset;
}

std::shared_ptr<const PaperManagerAsset> CapitalsPapers(int count) {
    auto asset = std::make_shared<PaperManagerAsset>();
    const char* names[] = {"Capitals", "Rivers"};
    const char* codes[] = {"AB12C", "ZZ9Q0"};
    for (int s = 0; s < 2; ++s) {
        MyDictonary subject{names[s], codes[s], {}};
        for (int i = 1; i <= count; ++i)
            subject.questions.push_back({std::string(names[s]) + " question " + std::to_string(i),
                                         {"right " + std::to_string(i), "wrong " + std::to_string(i), "other"},
                                         0});
        asset->paperDictionary.push_back(subject);
    }
    return asset;
}

void ClickWidget(testsupport::SceneHarness& h, const engine::Component* widget) {
    ASSERT_NE(widget, nullptr);
    auto* rt = widget->GetComponent<engine::RectTransform>();
    ASSERT_NE(rt, nullptr);
    // The click is sent to a screen point and not to the widget, so a hidden widget has to be
    // ruled out here or the press could land on something else.
    ASSERT_TRUE(widget->gameObject()->activeInHierarchy()) << widget->gameObject()->name << " is not on screen";
    testsupport::ClickScreen(h, rt->ScreenRect().center());
}

void TaskScene::SetUp() {
    engine::Screen::SetSize(1280, 720);
    ClassroomScene::SetUp();
    h.Build([&] {
        canvas = TaskDialogs::CreateCanvas();
        directorUI = TaskDialogs::BuildDirectorDialogs(*director, canvas);
        examUI = TaskDialogs::BuildExamDialogs(*exam, canvas, teacher, kExamSeconds);
        quizUI = TaskDialogs::BuildQuizDialogs(*quiz, canvas);
        homeworkUI = TaskDialogs::BuildHomeworkDialogs(*homework, canvas);
    });
    quiz->quiz = SumsQuiz(5);
    homework->paper = CapitalsPapers();
}

void TaskScene::TearDown() {
    // The exam result sets the time scale to 0, and a test that stops there would otherwise leave
    // time frozen for the next one.
    engine::Time::SetTimeScale(1.0f);
    ClassroomScene::TearDown();
    engine::Screen::Reset();
}

void TaskScene::MarkRow(size_t row, bool correct) {
    ASSERT_LT(row, homeworkUI.rows.size());
    Click(homeworkUI.rows[row]);
    Click(correct ? homeworkUI.correct : homeworkUI.wrong);
}

}  // namespace simtest
