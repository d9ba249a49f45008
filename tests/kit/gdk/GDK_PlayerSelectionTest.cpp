/*
 * Drives the teacher selection panel as a player would, through its arrows and its select,
 * purchase and back buttons, and checks what it shows and what it stores. A test sets up the
 * progress record with Progress, builds the menu scene with Build and activates the panel with
 * Open, in that order, since opening is when the panel brings the record's player list in line
 * with the teachers. Unlocking has two sources that the tests keep apart: flags saved in the
 * record, and the day reached, which is compared afresh.
 */
#include "kit/gdk/GDK_PlayerSelection.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "kit/gdk/KitScreens.h"
#include "platform/engine/GameObject.h"
#include "tests/kit/gdk/KitScreensTestSupport.h"

namespace {

using engine::GameObject;
using OrvikInteractive::RozoVuvOze::GDK_PlayerSelection;
using OrvikInteractive::RozoVuvOze::GDK_SaveSystem;
using OrvikInteractive::RozoVuvOze::ItemPurchaseTypes;
using OrvikInteractive::RozoVuvOze::KitScreens;
using OrvikInteractive::RozoVuvOze::PlayerData;
using OrvikInteractive::RozoVuvOze::SaveData;

// The teachers of the game: the first is free, the second comes with day 3, the third costs 500 coins.
class PlayerSelectionTest : public kittest::ScreensTest {
protected:
    void SetUp() override { DefineAllPlacements(); }

    // LockPlayers is set before the scene exists, so the panel finds it in place from the start.
    // The list order gives the indices the tests use: 0 is free, 1 needs Level 3, 2 costs 500
    // coins.
    void Build(bool lockPlayers = true) {
        settings().LockPlayers = lockPlayers;
        harness.Build([&] {
            auto* canvas = engine::UI::CreateCanvas("Menu");
            std::vector<GDK_PlayerSelection::PlayerAttributes> teachers;
            for (const char* name : {"Ms Hart", "Mr Okafor", "Ms Lind"}) {
                GDK_PlayerSelection::PlayerAttributes t;
                t.PlayerName = name;
                t.PlayerObject = GameObject::Create(std::string(name) + " model");
                teachers.push_back(t);
            }
            teachers[1].PurchaseType = ItemPurchaseTypes::LevelBased;
            teachers[1].LevelRequired = 3;
            teachers[1].PlayerInfo = "Teach until day 3 to meet Mr Okafor.";
            teachers[2].PurchaseType = ItemPurchaseTypes::VirtualItem;
            teachers[2].VirtualItemPrice = 500;
            teachers[2].PlayerInfo = "Ms Lind joins for 500 coins.";
            panel = KitScreens::AddPlayerSelection(canvas->GetComponent<engine::RectTransform>(), teachers);
        });
    }
    // Activation alone is not enough: the Step lets the panel do its opening work before the test
    // looks at it.
    void Open() {
        panel.root->SetActive(true);
        Step();
    }
    void Close() {
        Click(panel.back);
        EXPECT_FALSE(panel.root->activeSelf());
    }
    GDK_PlayerSelection& selection() { return *panel.selection; }
    // Reads the flags kept in the record, which may differ from what the panel offers: a teacher
    // unlocked by the day has no flag set.
    std::vector<bool> Flags() const {
        std::vector<bool> out;
        for (const PlayerData& p : SaveData::Instance()->PlayersData) out.push_back(p.isUnlocked);
        return out;
    }
    // Looks at the whole chain of parents, so a widget that is itself switched on but sits under a
    // hidden parent counts as not shown.
    bool Shown(engine::Component* widget) const { return widget->gameObject()->activeInHierarchy(); }

    KitScreens::PlayerSelectionPanel panel;
};

TEST_F(PlayerSelectionTest, FirstRunUnlocksOnlyTheFirstPlayerAndSavesAtOnce) {
    Progress(1, 0);
    Build();
    Open();
    EXPECT_EQ(Flags(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(settings().TotalPlayers, 3);
    // A blank record with no players replaces the live one, so the flags read next can have come
    // only from the file.
    SaveData::SetInstance(std::make_shared<SaveData>());
    GDK_SaveSystem::LoadProgress();
    EXPECT_EQ(Flags(), (std::vector<bool>{true, false, false})) << "written to the file";
}

TEST_F(PlayerSelectionTest, PlayersAddedByAnUpdateAppendLockedAndKeepEarnedFlags) {
    auto record = Progress(1, 0);
    // Two saved entries meet three teachers, so one locked entry is appended. The second stays
    // unlocked although Level 1 is below the 3 it asks for.
    record->PlayersData = {PlayerData(true), PlayerData(true)};
    Build();
    Open();
    EXPECT_EQ(Flags(), (std::vector<bool>{true, true, false}));
}

TEST_F(PlayerSelectionTest, BrowsingShowsOneModelAndHowALockedPlayerUnlocks) {
    // Level 2 is one short of what the second teacher needs, and with 0 coins the third can be
    // looked at but not paid for.
    Progress(2, 0);
    Build();
    Open();
    EXPECT_EQ(selection().PlayerName->text, "Ms Hart");
    EXPECT_FALSE(selection().PreviousPlayer->interactable);
    EXPECT_FALSE(Shown(panel.select)) << "the player already chosen";
    EXPECT_TRUE(selection().ChosenBadge->activeInHierarchy()) << "and it says so";
    EXPECT_FALSE(Shown(panel.purchase));

    Click(panel.next);
    EXPECT_EQ(selection().PlayerName->text, "Mr Okafor");
    EXPECT_FALSE(selection().Players[0].PlayerObject->activeSelf());
    EXPECT_TRUE(selection().Players[1].PlayerObject->activeSelf());
    EXPECT_TRUE(Shown(selection().PlayerInfoText));
    EXPECT_EQ(selection().PlayerInfoText->text, "Teach until day 3 to meet Mr Okafor.");
    EXPECT_FALSE(Shown(panel.select));
    EXPECT_FALSE(selection().ChosenBadge->activeInHierarchy()) << "a locked player is not the chosen one";
    EXPECT_FALSE(Shown(panel.purchase)) << "a day-based player cannot be bought";

    Click(panel.next);
    EXPECT_TRUE(Shown(panel.purchase));
    EXPECT_EQ(selection().PurchaseAmount_Virtual->text, "500");
    EXPECT_FALSE(selection().NextPlayer->interactable);
    Click(panel.next);
    EXPECT_EQ(selection().currentPlayer, 2) << "the arrows stop at the last player";

    // Reaching the day unlocks without writing a flag.
    SaveData::Instance()->Level = 3;
    // Moving from the third teacher back to the second makes the panel judge the lock again, now
    // with Level 3 against a required 3: reaching the number is enough.
    Click(panel.previous);
    EXPECT_FALSE(Shown(selection().PlayerInfoText));
    EXPECT_TRUE(Shown(panel.select));
    EXPECT_FALSE(selection().ChosenBadge->activeInHierarchy());
    Click(panel.select);
    EXPECT_EQ(bridge().CurrentPlayer, 1);
    EXPECT_FALSE(Shown(panel.select));
    EXPECT_TRUE(selection().ChosenBadge->activeInHierarchy()) << "the choice shows at once";
    EXPECT_EQ(Flags(), (std::vector<bool>{true, false, false}));
}

TEST_F(PlayerSelectionTest, BuyingWithExactlyEnoughCoinsUnlocksAndTooFewChangesNothing) {
    Progress(1, 499);
    Build();
    Open();
    // Jumps to the third teacher without the arrows. Setting the index does not redraw anything,
    // so GetPlayerInfo has to follow to bring up the purchase button that is clicked next.
    selection().currentPlayer = 2;
    selection().GetPlayerInfo();

    Click(panel.purchase);
    ASSERT_NE(alerts->last(), nullptr);
    EXPECT_EQ(alerts->last()->title, "Purchase Failed");
    EXPECT_EQ(alerts->last()->message, " You need 500 coins to buy this item.");
    EXPECT_EQ(alerts->last()->buttons, std::vector<std::string>{"Ok"});
    alerts->Press(0);
    EXPECT_EQ(SaveData::Instance()->Coins, 499);
    EXPECT_EQ(Flags(), (std::vector<bool>{true, false, false}));

    // Changed in the live record while the panel stays open: the purchase must compare the price
    // with the coins held at the click. 499 fails, 500 passes and leaves 0.
    SaveData::Instance()->Coins = 500;
    Click(panel.purchase);
    EXPECT_EQ(alerts->last()->title, "Player Unlocked");
    EXPECT_EQ(alerts->last()->message, " You have unlocked Ms Lind.");
    alerts->Press(0);
    EXPECT_EQ(SaveData::Instance()->Coins, 0);
    EXPECT_EQ(Flags(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(selection().CoinsAmount->text, "0");
    EXPECT_FALSE(Shown(panel.purchase));
    EXPECT_TRUE(Shown(panel.select));

    // Bought once: a stray second purchase call costs nothing.
    SaveData::Instance()->Coins = 800;
    selection().PurchasePlayer(ItemPurchaseTypes::VirtualItem);
    EXPECT_EQ(SaveData::Instance()->Coins, 800);
}

TEST_F(PlayerSelectionTest, WithoutPlayerLockingNothingIsLockedButTheArrowsStillStop) {
    Progress(1, 0);
    Build(false);
    Open();
    // Visits the indices 0, 1 and 2; the third click comes at the last teacher and must not move
    // on.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Shown(panel.purchase));
        EXPECT_FALSE(Shown(selection().PlayerInfoText));
        Click(panel.next);
    }
    EXPECT_EQ(selection().currentPlayer, 2);
    EXPECT_FALSE(selection().NextPlayer->interactable);
    EXPECT_TRUE(selection().PreviousPlayer->interactable);
}

TEST_F(PlayerSelectionTest, AnAdOnTheFirstAndThenEveryThirdOpening) {
    Progress(1, 0);
    Build();
    std::vector<int> adAt;
    for (int opening = 1; opening <= 7; ++opening) {
        // Forgets the calls of earlier openings, so the count below belongs to this opening alone.
        ads->Clear();
        Open();
        if (ads->Count("ShowAds:PlayerSelection")) adAt.push_back(opening);
        Close();
    }
    // An ad comes whenever the opening number leaves 1 on division by 3; openings 2, 3, 5 and 6
    // have none.
    EXPECT_EQ(adAt, (std::vector<int>{1, 4, 7}));
}

// Coins a forged save set to the lowest int stay there when spent, rather than wrap round to a fortune.
TEST_F(PlayerSelectionTest, SpendingFromTheLowestBalanceStaysThere) {
    Progress(1, std::numeric_limits<int>::min());
    Build();
    Open();
    // Called directly, as no purchase would get past the price check with such a balance. Plain
    // 32-bit wrapping would turn -2147483648 - 500 into 2147483148 coins.
    selection().DecreaseCoins(500);
    EXPECT_EQ(SaveData::Instance()->Coins, std::numeric_limits<int>::min());
}

}  // namespace
