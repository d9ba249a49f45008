/*
 * Drives the store screen through its buttons and scripted alert answers, then reads the results
 * from the save record, the labels and the ids the store reports as bought. A tap on an item the
 * player can pay for leaves its id pending in the store and raises a prompt; the answer goes to
 * the confirmation, which checks the price again before it takes coins. The pending id must be
 * gone after each outcome, as it is what a later answer would act on. The last test covers the
 * store's life across scenes and its hold on the time scale.
 */
#include "kit/gdk/GDK_StoreManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/gdk/GDK_Demo.h"
#include "kit/gdk/KitScreens.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "tests/kit/gdk/KitScreensTestSupport.h"

namespace {

using engine::GameObject;
using OrvikInteractive::RozoVuvOze::CurrencyTypes;
using OrvikInteractive::RozoVuvOze::GDK_Demo;
using OrvikInteractive::RozoVuvOze::GDK_StoreManager;
using OrvikInteractive::RozoVuvOze::KitScreens;
using OrvikInteractive::RozoVuvOze::SaveData;

class StoreManagerTest : public kittest::ScreensTest {
protected:
    void SetUp() override {
        // The save record goes in before the scene is built, so the store finds 300 coins from the
        // start.
        Progress(2, 300);
        // Chalk Box costs exactly the 300 coins held, the edge where buying is still allowed. Gold
        // Star costs 1, a number 300 would cover, so its currency has to be what refuses it.
        harness.Build([&] {
            store =
                KitScreens::AddStore({{"Chalk Box", "Fresh chalk", "chalk", CurrencyTypes::Coins, 300, nullptr},
                                      {"Gold Star", "For the best class", "star", CurrencyTypes::Other, 1, nullptr}});
        });
        Step();
        store->OnVirtualItemPurchased.Add(this, 1, [this](const std::string& id) { granted.push_back(id); });
        store->OpenStore(false);
        Step();
    }
    engine::Button* ItemButton(int i) { return store->VirtualItems[static_cast<size_t>(i)].ItemButton.get(); }
    int Coins() const { return SaveData::Instance()->Coins; }
    void ExpectAlert(const std::string& title, const std::string& message) {
        // A fatal assertion leaves only this helper, which keeps the null alert from being read;
        // the calling test carries on.
        ASSERT_NE(alerts->last(), nullptr);
        EXPECT_EQ(alerts->last()->title, title);
        EXPECT_EQ(alerts->last()->message, message);
    }

    GDK_StoreManager* store = nullptr;
    std::vector<std::string> granted;
};

TEST_F(StoreManagerTest, ItemButtonsShowTheItemsAndBuyingWithExactCoinsLeavesZero) {
    auto* name = ItemButton(0)->transform()->Find("Name")->gameObject()->GetComponent<engine::Text>();
    auto* price = ItemButton(0)->transform()->Find("Price")->gameObject()->GetComponent<engine::Text>();
    EXPECT_EQ(name->text, "Chalk Box");
    EXPECT_EQ(price->text, "300");
    // The balance label gets 2.5 seconds to reach 300, while after the purchase it is expected to
    // show 0 without a further step.
    StepSeconds(2.5);
    EXPECT_EQ(store->Coins->text, "300");
    auto state = [&](int i) {
        return ItemButton(i)->transform()->Find("State")->gameObject()->GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(state(0), "Buy") << "300 coins buy it";
    EXPECT_EQ(state(1), "Need more") << "coins never buy what is priced in another currency";

    Click(ItemButton(0));
    ExpectAlert("Confirm your purchase", "Do you want to buy Chalk Box for 300 Coins?");
    EXPECT_EQ(alerts->last()->buttons, (std::vector<std::string>{"Purchase", "Cancel"}));
    ASSERT_TRUE(alerts->PressButton("Purchase"));
    EXPECT_EQ(Coins(), 0);
    ExpectAlert("Item Purchased", "Chalk Box Added to Your Inventory !");
    EXPECT_EQ(store->Coins->text, "0");
    EXPECT_EQ(state(0), "Need more") << "the coins are spent";
    EXPECT_EQ(granted, std::vector<std::string>{"chalk"});
    EXPECT_FALSE(store->tempIdentifer.has_value()) << "nothing stays pending";

    // A stray second "Purchase" answer buys nothing more.
    store->ConfirmItemPurchase("Purchase");
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(granted.size(), 1u);
}

TEST_F(StoreManagerTest, AnItemPricedInOtherCanNeverBeBought) {
    // With 100000 coins, a refusal cannot come from a low balance.
    SaveData::Instance()->Coins = 100000;
    Click(ItemButton(1));
    ExpectAlert("Purchase Failed", " You don't have enough Other.");
    EXPECT_EQ(Coins(), 100000);
    alerts->Press(0);
    EXPECT_FALSE(store->tempIdentifer.has_value());

    // Even forced through the prompt, the confirmation refuses it.
    store->ShowItemPurchasePrompt("Gold Star", "1", "star", CurrencyTypes::Other);
    // The prompt takes no item position, so Gold Star's index, 1, is set by hand before the answer
    // is given.
    store->tempID = 1;
    ASSERT_TRUE(alerts->PressButton("Purchase"));
    EXPECT_EQ(Coins(), 100000);
    EXPECT_TRUE(granted.empty());
}

TEST_F(StoreManagerTest, CancelClearsThePendingPurchase) {
    Click(ItemButton(0));
    EXPECT_EQ(store->tempIdentifer, std::optional<std::string>("chalk"));
    ASSERT_TRUE(alerts->PressButton("Cancel"));
    EXPECT_FALSE(store->tempIdentifer.has_value());
    EXPECT_EQ(store->tempID, 0);
    // The 300 coins would still cover the price, so it is the cleared id that stops this purchase.
    store->ConfirmItemPurchase("Purchase");
    EXPECT_EQ(Coins(), 300);
    store->ConfirmItemPurchase("Later");
    EXPECT_EQ(Coins(), 300);
}

TEST_F(StoreManagerTest, CoinsSpentWhileThePromptIsOpenAreCheckedAgain) {
    Click(ItemButton(0));
    // The prompt was opened with 300 coins. Without a second check at the answer, 120 - 300 would
    // leave -180.
    SaveData::Instance()->Coins = 120;  // spent elsewhere in the meantime
    ASSERT_TRUE(alerts->PressButton("Purchase"));
    EXPECT_EQ(Coins(), 120) << "never below zero";
    ExpectAlert("Purchase Failed", " You don't have enough Coins.");
    EXPECT_TRUE(granted.empty());
    EXPECT_FALSE(store->tempIdentifer.has_value());
}

TEST_F(StoreManagerTest, OneStorePerRunThatSurvivesSceneLoadsAndPausesOnlyWhenAsked) {
    GDK_StoreManager* second = nullptr;
    harness.Build([&] { second = KitScreens::AddStore({}); });
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_EQ(GDK_StoreManager::Instance(), store);

    // The next scene creates only a bare root, so a store found after the load must be the one
    // carried over, with its panel still alive.
    engine::SceneManager::RegisterScene("Next", [](engine::Scene&) { GameObject::Create("Next root"); });
    engine::SceneManager::LoadScene("Next");
    Step(2);
    ASSERT_EQ(GDK_StoreManager::Instance(), store);
    EXPECT_TRUE(store->StorePanel);

    store->CloseStore();
    EXPECT_FALSE(store->StorePanel->activeSelf());
    // Setup opened the store with false; true is what ties the time scale to the panel, and
    // closing has to give the default back.
    store->OpenStore(true);
    Step();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), settings().PauseTimeScale);
    store->CloseStore();
    Step();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), settings().DefaultTimeScale);

    // The demo component opens it without stopping the game.
    store->CloseStore();
    harness.Build([] { GameObject::Create("Demo")->AddComponent<GDK_Demo>(); });
    engine::FindObjectOfType<GDK_Demo>()->OpenStore();
    Step();
    EXPECT_TRUE(store->StorePanel->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), settings().DefaultTimeScale);
}

}  // namespace
