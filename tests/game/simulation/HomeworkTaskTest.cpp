// The homework task: the generated paper, marking rows with the tick boxes, the remark after each paper and
// the day's payout over three papers.
#include <set>

#include "game/simulation/CheckboxUI.h"
#include "tests/game/simulation/TaskTestSupport.h"

namespace simtest {
namespace {

using namespace engine;

class HomeworkTaskTest : public TaskScene {
protected:
    // The base set-up comes first because it creates the director, teacher and homework controller
    // used here. The subject is selected once per test, before a paper is opened, and the papers
    // are drawn from it.
    void SetUp() override {
        TaskScene::SetUp();
        director->currentTask = TASKTYPE::TASKCHECK;
        teacher->homeWorkManager = homework;
        h.Step();
        homework->SelectSubject();
    }
    // Opens a fresh paper and checks that it has the three rows the other helpers index. A failed
    // ASSERT leaves only this helper, not the calling test.
    void Open() {
        homework->ShowHomeWorkDialog();
        ASSERT_TRUE(homework->HomeWorkDialog->activeSelf());
        ASSERT_EQ(homework->questions.size(), 3u);
    }
    // Marks the open paper with `right` of its three rows judged right, then finishes it.
    void MarkPaper(int right) {
        for (size_t r = 0; r < 3; ++r) {
            const bool judgeRight = static_cast<int>(r) < right;
            // The comparison yields the truth for a row to be judged right and its opposite
            // otherwise. With right = 2, rows 0 and 1 are marked as they are; if row 2 holds a
            // wrong answer, false == false gives true, so it is marked correct and counts as
            // misjudged.
            MarkRow(r, homework->questions[r].isCorrect == judgeRight);
        }
        // The done button appears only when no row is left empty, so its presence confirms that
        // all three marks were taken.
        ASSERT_TRUE(homework->doneButton->activeSelf());
        Click(homeworkUI.done);
    }
    const CheckboxUI* Box(size_t r) const { return homework->questionsUI[r].checkbox.get(); }
};

TEST_F(HomeworkTaskTest, APaperShowsThreeDistinctQuestionsOfTheDaysSubjectWithAnAnswerEach) {
    // Read before the paper opens: the subject is already fixed by SetUp, and the dialog has to
    // show that same one.
    const MyDictonary& subject = homework->paper->paperDictionary[static_cast<size_t>(homework->currentPaperIndex)];
    Open();
    EXPECT_EQ(homework->subjectName->text, subject.name);
    EXPECT_EQ(homework->paperData.code, subject.keyCode);
    std::set<std::string> shown;
    for (size_t r = 0; r < 3; ++r) {
        const auto& q = homework->questions[r];
        shown.insert(q.question);
        EXPECT_EQ(homework->questionsUI[r].QuestionText->text, "<b>Q </b>" + std::to_string(r + 1) + "\t" + q.question);
        EXPECT_EQ(homework->questionsUI[r].OptionText1->text, "Ans: " + q.option);
        // rfind with position 0 is a starts-with test. It relies on the test data, where the text
        // of a right option begins with "right" and that of a wrong one does not.
        EXPECT_EQ(q.isCorrect, q.option.rfind("right", 0) == 0) << "the right option is the first one";
        EXPECT_FALSE(Box(r)->isTick());
    }
    // The set drops duplicates, so it reaches 3 only if the three questions differ.
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(homework->totalQuestion, 3);
    EXPECT_FALSE(homework->doneButton->activeSelf());
}

TEST_F(HomeworkTaskTest, TheRemarkFollowsTheRightTicks) {
    // The remarks are compared whole, so spelling and line break must match what the game
    // produces, character by character.
    struct Case {
        int right;
        const char* remark;
    } cases[] = {
        {3, "Good Marking\nYou have marked 3 correct answer out of 3"},
        {2, "Average Marking\nYou have marked 2 correct answer out of 3"},
        {1, "Need to Improve your knowlede\nYou have marked 1 correct answer out of 3"},
        {0, "Bed Marking!\nYou have marked 0 correct answer out of 3"},
    };
    for (const Case& c : cases) {
        Open();
        MarkPaper(c.right);
        EXPECT_EQ(homework->rightAnswer, c.right);
        EXPECT_EQ(homework->remarksText->text, c.remark);
        EXPECT_TRUE(homework->remarksDialog->activeSelf());
        EXPECT_FALSE(homework->Buttons->activeSelf());
        // Hiding the remark directly, instead of pressing next, leaves the sequence to the
        // following sheet out of this test.
        homework->remarksDialog->SetActive(false);
        // Four papers are marked here but a day has three, so the count of students left would
        // reach 0 after the third case if it were not restored.
        homework->totalStudent = 3;  // keep the day going
    }
}

TEST_F(HomeworkTaskTest, ThreePapersWithTwoThreeAndOneRightPaySixNinths) {
    const int rights[] = {2, 3, 1};
    for (int i = 0; i < 3; ++i) {
        Open();
        MarkPaper(rights[i]);
        // One student fewer is left after each paper: 2, 1, 0.
        EXPECT_EQ(homework->totalStudent, 2 - i);
        Click(homeworkUI.next);
        EXPECT_FALSE(homework->HomeWorkDialog->activeSelf());
        EXPECT_FALSE(homework->remarksDialog->activeSelf());
        if (i < 2) {
            // Slightly more than the half second delay, so the next sheet is due by the check. The
            // last paper has no successor and leads to the payout instead.
            h.StepSeconds(0.55);
            EXPECT_EQ(teacher->currentState, TEACHERSTATE::CheckingTask) << "the next sheet half a second later";
        }
    }
    EXPECT_EQ(homework->marks, 6);
    EXPECT_EQ(homework->totalQuestion, 9);
    // The share is 6 of 9 and full pay is 1000, so 666.67 is cut down to 666, not rounded up.
    EXPECT_EQ(director->CashEarned, 666);
    EXPECT_TRUE(h.log().Contains("9 0 6"));
}

TEST_F(HomeworkTaskTest, ChangingATickOnAFinishedPaperReplacesItsCountInsteadOfAddingIt) {
    Open();
    for (size_t r = 0; r < 3; ++r) MarkRow(r, homework->questions[r].isCorrect);
    EXPECT_EQ(homework->marks, 3);
    // Flipping one mark lowers the paper from 3 right to 2, and the day's marks follow. If the new
    // count were added to the old one, the day would stand at 3 + 2 = 5.
    MarkRow(0, !homework->questions[0].isCorrect);  // changed my mind
    EXPECT_EQ(homework->rightAnswer, 2);
    EXPECT_EQ(homework->marks, 2);
    MarkRow(0, homework->questions[0].isCorrect);
    // The same mark a second time checks that repeating a judgement adds nothing.
    MarkRow(0, homework->questions[0].isCorrect);
    EXPECT_EQ(homework->marks, 3) << "the day never counts more right ticks than it had rows";
}

TEST_F(HomeworkTaskTest, TheButtonsDoNothingBeforeARowIsTapped) {
    Open();
    // The marking buttons act on the current box, which stays null until a row is tapped.
    ASSERT_EQ(homework->current.get(), nullptr);
    Click(homeworkUI.correct);
    Click(homeworkUI.wrong);
    for (size_t r = 0; r < 3; ++r) EXPECT_FALSE(Box(r)->isTick());
    EXPECT_EQ(homework->rightButtonClicked, 0);
    EXPECT_FALSE(homework->hoverImage->gameObject()->activeSelf()) << "no row looks chosen";
}

TEST_F(HomeworkTaskTest, TappingARowPutsTheHighlightBehindItAndMarksItsBox) {
    Open();
    Click(homeworkUI.rows[1]);
    EXPECT_EQ(homework->current.get(), Box(1));
    Transform* hover = homework->hoverImage->transform();
    EXPECT_EQ(hover->parent(), homeworkUI.rows[1]->transform());
    EXPECT_EQ(hover->GetSiblingIndex(), 0) << "drawn before the row's texts and box";
    EXPECT_EQ(hover->localPosition(), Vec::zero);
    // Tested through the hierarchy, because the highlight is now a child of the row and shows only
    // if its parents are active too.
    EXPECT_TRUE(homework->hoverImage->gameObject()->activeInHierarchy());

    Click(homeworkUI.wrong);
    EXPECT_TRUE(Box(1)->isTick());
    // isTick says that the box has been marked at all, value says which mark it holds; a wrong
    // mark is therefore ticked with value false.
    EXPECT_FALSE(Box(1)->value);
    EXPECT_EQ(Box(1)->checbox->sprite, Box(1)->wrong);
    // No new tap is needed: the row stays chosen after a mark, so the other button simply replaces
    // it.
    Click(homeworkUI.correct);
    EXPECT_TRUE(Box(1)->value);
    EXPECT_EQ(Box(1)->checbox->sprite, Box(1)->correct);
    EXPECT_FALSE(homework->doneButton->activeSelf()) << "two rows are still empty";
}

TEST_F(HomeworkTaskTest, TwoPressesOfTheCorrectButtonMakeTheStudentCheer) {
    struct Case {
        int correctPresses;
        bool goodRemarks;
    } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
    for (const Case& c : cases) {
        Open();
        // The first correctPresses rows get the correct button whatever their answers are, because
        // the cheer depends on how often that button was pressed and not on being right.
        for (size_t r = 0; r < 3; ++r) MarkRow(r, static_cast<int>(r) < c.correctPresses);
        Click(homeworkUI.done);
        EXPECT_EQ(homework->goodRemarks, c.goodRemarks) << c.correctPresses;
        homework->remarksDialog->SetActive(false);
    }
}

TEST_F(HomeworkTaskTest, APaperCountsOnceHoweverOftenItsResultIsAsked) {
    Open();
    for (size_t r = 0; r < 3; ++r) MarkRow(r, true);
    homework->ShowResult();
    homework->ShowResult();
    // Two requests take away a single student, from 3 to 2.
    EXPECT_EQ(homework->totalStudent, 2);
    homework->CorrectButtonClicked();  // the paper is closed to marks once judged
    // The count stays at the three presses made by MarkRow; the extra press after the result is
    // ignored.
    EXPECT_EQ(homework->rightButtonClicked, 3);
}

TEST_F(HomeworkTaskTest, AResetBoxIsEmptyInItsOwnColour) {
    Open();
    // Read before the mark, since marking turns the box white and the original colour could no
    // longer be learned from it.
    const Color empty = Box(2)->checbox->color;
    MarkRow(2, true);
    EXPECT_EQ(Box(2)->checbox->color, Color::white());
    // Showing the dialog again is what resets the boxes.
    homework->ShowHomeWorkDialog();
    EXPECT_FALSE(Box(2)->isTick());
    EXPECT_FALSE(Box(2)->value);
    EXPECT_EQ(Box(2)->checbox->color, empty);
}

}  // namespace
}  // namespace simtest
