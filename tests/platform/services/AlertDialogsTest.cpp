/*
 * Checks how alerts are queued, shown and answered. Show puts an alert at the back of the queue,
 * the front one is current, and Press answers it by button index and runs its completion.
 * ScriptedAlerts stands in for a real dialog: it records what was shown and can press a button by
 * its caption. Completions made by Record collect the answers in results.
 */
#include "platform/services/AlertDialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/services/ScriptedAlerts.h"
#include "tests/platform/services/EngineFixture.h"

namespace {

using engine::AlertDialogs;
using engine::AlertResult;

class AlertDialogsTest : public servicestest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Each test gets its own backend, so the lists of shown and answered alerts start empty.
        AlertDialogs::SetBackend(scripted);
    }
    std::shared_ptr<engine::ScriptedAlerts> scripted = std::make_shared<engine::ScriptedAlerts>();
    std::vector<AlertResult> results;
    // The completion captures the fixture, so it must not run after the test has ended.
    engine::AlertCompletion Record() {
        return [this](const AlertResult& r) { results.push_back(r); };
    }
};

// Has no behaviour; it only gives an alert an owner that can be destroyed.
class Owner : public engine::Component {};

TEST_F(AlertDialogsTest, PromptIsAnsweredByCaptionWithIndexAndCaption) {
    // The id returned here comes back in the result, so a caller can match an answer to its alert.
    uint64_t id = AlertDialogs::Show("Confirm your purchase", "Do you want to buy Hat for 5 Coins?",
                                     {"Purchase", "Cancel"}, Record());

    ASSERT_EQ(scripted->shown().size(), 1u);
    EXPECT_EQ(scripted->last()->title, "Confirm your purchase");
    EXPECT_EQ(scripted->last()->buttons, (std::vector<std::string>{"Purchase", "Cancel"}));
    EXPECT_TRUE(results.empty()) << "showing must not answer";
    ASSERT_NE(AlertDialogs::currentAlert(), nullptr);

    // Cancel is the second caption, so the result must carry index 1.
    ASSERT_TRUE(scripted->PressButton("Cancel"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].alertId, id);
    EXPECT_EQ(results[0].buttonIndex, 1);
    EXPECT_EQ(results[0].buttonCaption, "Cancel");
    EXPECT_EQ(AlertDialogs::currentAlert(), nullptr);
    ASSERT_EQ(scripted->answers().size(), 1u);
}

TEST_F(AlertDialogsTest, WrongAnswersKeepTheAlertOpen) {
    AlertDialogs::Show("Purchase Failed", " You need 5 coins to buy this item.", {"Ok"}, Record());

    // With one button only index 0 is valid; refused presses neither run the completion nor close
    // the alert.
    EXPECT_FALSE(AlertDialogs::Press(1));
    EXPECT_FALSE(AlertDialogs::Press(-1));
    EXPECT_FALSE(scripted->PressButton("Cancel"));
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(AlertDialogs::openCount(), 1u);

    EXPECT_TRUE(AlertDialogs::Press(0));
    EXPECT_FALSE(AlertDialogs::Press(0)) << "nothing left to answer";
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(AlertDialogsTest, AlertsQueueInOrderAndACompletionMayOpenTheNext) {
    AlertDialogs::Show("Confirm your purchase", "?", {"Purchase", "Cancel"}, [this](const AlertResult& r) {
        results.push_back(r);
        AlertDialogs::Show("Item Purchased", "Hat Added to Your Inventory !", {"Ok"}, Record());
    });
    AlertDialogs::Show("Second", "queued behind the first", {"Ok"}, Record());

    EXPECT_EQ(AlertDialogs::currentAlert()->title, "Confirm your purchase");
    ASSERT_TRUE(AlertDialogs::Press(0));
    // "Second" was already waiting when the first completion ran, so the alert opened by that
    // completion goes behind it.
    EXPECT_EQ(AlertDialogs::currentAlert()->title, "Second");
    ASSERT_TRUE(AlertDialogs::Press(0));
    EXPECT_EQ(AlertDialogs::currentAlert()->title, "Item Purchased");
    ASSERT_TRUE(AlertDialogs::Press(0));
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].buttonCaption, "Purchase");
}

TEST_F(AlertDialogsTest, AlertWithoutButtonsCanStillBeAnswered) {
    AlertDialogs::Show("Share Successfull", "Thank you for sharing our game.", {}, Record());
    // An empty list is replaced by a single default button; without one there would be no index to
    // press.
    ASSERT_EQ(AlertDialogs::currentAlert()->buttons, std::vector<std::string>{AlertDialogs::kDefaultButton});
    EXPECT_TRUE(AlertDialogs::Press(0));
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(log().Contains("has no buttons"));
}

TEST_F(AlertDialogsTest, CompletionOfADestroyedOwnerIsSkipped) {
    auto* go = engine::GameObject::Create("Store");
    auto* owner = go->AddComponent<Owner>();
    // The last argument ties the completion to the component, whose object is destroyed before the
    // answer.
    AlertDialogs::Show("Confirm your purchase", "?", {"Purchase", "Cancel"}, Record(), owner);
    engine::Destroy(go);
    // A frame is run so that the destruction has gone through before the press.
    Step();

    EXPECT_TRUE(AlertDialogs::Press(0));
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(scripted->answers().size(), 1u) << "the alert itself is still answered";
}

TEST_F(AlertDialogsTest, OpenAlertsBelongToTheirEngine) {
    AlertDialogs::Show("Left open", "", {"Ok"}, Record());
    // The open alert is dropped with its engine and does not appear in the next one.
    RestartEngine();
    EXPECT_EQ(AlertDialogs::currentAlert(), nullptr);
    EXPECT_EQ(AlertDialogs::openCount(), 0u);
}

}  // namespace
