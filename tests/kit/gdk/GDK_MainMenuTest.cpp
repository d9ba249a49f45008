/*
 * Works the main menu through its buttons and checks what follows: panels, ads, alerts, the share
 * sheet, review requests and opened links. Open builds a game scene with the menu layer, the
 * gameplay layer and the controller that switches between them; Reopen loads that scene again,
 * like a later visit in the same process. The save record and the bridge's first-launch flag carry
 * over between the two, so tests set up progress before they open the menu.
 */
#include "kit/gdk/GDK_MainMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/gdk/KitScreens.h"
#include "platform/app/Application.h"
#include "platform/app/RecordingUrlOpener.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/ReviewRequest.h"
#include "tests/kit/gdk/KitScreensTestSupport.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
using OrvikInteractive::RozoVuvOze::GDK_InterfaceController;
using OrvikInteractive::RozoVuvOze::GDK_MainMenu;
using OrvikInteractive::RozoVuvOze::GDK_SaveSystem;
using OrvikInteractive::RozoVuvOze::KitScreens;
using OrvikInteractive::RozoVuvOze::SaveData;
using OrvikInteractive::Shared::Platforms;

// The game scene's menu layer (fades off, so every switch is immediate), with the gameplay layer beside it.
class MainMenuTest : public kittest::ScreensTest {
protected:
    MainMenuTest() {
        settings().FadeTransition = false;
        settings().FadeSpeed = 1.5f;
    }
    void Open() {
        // The builder runs again on every load of the scene and refills layer and game, so widget
        // pointers taken before a Reopen must not be used after it.
        SceneManager::RegisterScene("SchoolScene", [this](engine::Scene&) {
            KitScreens::MainMenuOptions options;
            options.shareMessage = "Teach a class of your own!";
            layer = KitScreens::AddMainMenuLayer(options);
            game = KitScreens::AddGamePlayLayer();
            // Comes last because it needs the roots of both layers.
            KitScreens::AddInterfaceController(layer.root, game.root);
        });
        harness.engine().LoadSceneImmediately("SchoolScene");
        Step();
    }
    void Reopen() {
        // This load is not immediate as in Open. Two frames are stepped so that the scene is
        // switched and the new layers have started.
        SceneManager::LoadScene("SchoolScene");
        Step(2);
    }
    GDK_MainMenu* menu() { return layer.menu; }

    KitScreens::MainMenuLayer layer;
    KitScreens::GamePlayLayer game;
};

TEST_F(MainMenuTest, TheFirstOpeningOfAProcessShowsNoFullScreenAdTheSecondAsksForOne) {
    DefineAllPlacements();
    // The menu fills its day and cash labels from the save record when it opens, so the progress
    // has to exist first.
    Progress(4, 250);
    Open();
    EXPECT_TRUE(layer.root->activeSelf());
    EXPECT_EQ(menu()->dayText->text, "Day: 4");
    EXPECT_EQ(menu()->cashText->text, "250");
    EXPECT_EQ(ads->Count("ShowAds:MainMenu"), 0);
    EXPECT_EQ(ads->Count("ShowBanner:MainMenu"), 1);
    EXPECT_EQ(ads->Count("ShowCrosspromoIcon"), 1);
    EXPECT_EQ(ads->Count("ShowCrosspromoVideo"), 1);
    EXPECT_FALSE(bridge().FirstLaunch);

    // With the first-launch flag now cleared, the second opening asks for the full-screen ad,
    // while the banner, shown both times, goes from 1 to 2.
    Reopen();
    EXPECT_EQ(ads->Count("ShowAds:MainMenu"), 1);
    EXPECT_EQ(ads->Count("ShowBanner:MainMenu"), 2);
    EXPECT_EQ(ads->Count("HideCrosspromoIcon"), 1) << "closing the layer hides the house ads";
}

TEST_F(MainMenuTest, WithoutTheMenuPlacementOnlyTheHouseAdsFollowTheirSwitches) {
    settings().AdPlacement.clear();
    // Cleared by hand so that the missing full-screen ad is due to the missing placement and not
    // to the first-opening rule.
    bridge().FirstLaunch = false;
    Open();
    EXPECT_EQ(ads->Count("ShowAds:MainMenu"), 0);
    EXPECT_EQ(ads->Count("ShowBanner:MainMenu"), 0);
    EXPECT_EQ(ads->Count("ShowCrosspromoIcon"), 1);
    EXPECT_TRUE(log().Contains("RozoVuvOze: Placement not defined for MainMenu in GDKSettings !"));
}

TEST_F(MainMenuTest, PlayButtonStartsTheDayOnTheGameplayLayerAtNormalSpeed) {
    Open();
    // At the usual scale of 1 the last check would pass even if the button left the time scale
    // alone, so the game is slowed to a hundredth first.
    engine::Time::SetTimeScale(0.01f);
    Click(layer.play);
    Step();
    EXPECT_FALSE(layer.root->activeSelf());
    EXPECT_TRUE(game.root->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(MainMenuTest, PanelsOpenAndCloseFromTheirButtons) {
    Open();
    EXPECT_FALSE(layer.settingsPanel->activeSelf());
    EXPECT_FALSE(layer.exitPanel->activeSelf());
    Click(layer.settingsButton);
    EXPECT_TRUE(layer.settingsPanel->activeSelf());
    Click(layer.discardSettings);
    EXPECT_FALSE(layer.settingsPanel->activeSelf());

    Click(layer.exit);
    EXPECT_TRUE(layer.exitPanel->activeSelf());
    Click(layer.exitNo);
    EXPECT_FALSE(layer.exitPanel->activeSelf());
    // Checked between No and Yes, so that neither opening the panel nor answering No can be what
    // requests the quit.
    EXPECT_FALSE(engine::Application::quitRequested());
    // Answering No closed the panel, so it has to be opened again before Yes can be clicked.
    Click(layer.exit);
    Click(layer.exitYes);
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(MainMenuTest, SharingThanksOnlyForARealShare) {
    Open();
    Click(layer.share);
    const engine::OpenShare* open = engine::ShareSheet::current();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->content.text, engine::Application::productName() + " - Google Store \nTeach a class of your own!");
    EXPECT_EQ(open->content.link, OrvikInteractive::RozoVuvOze::GDKSettings::GetRateUsURL());

    // Complete plays the user's answer. Closing the sheet must leave no alert behind, so the alert
    // found after the second click comes from the Shared result alone.
    engine::ShareSheet::Complete(engine::ShareResult::Closed);
    EXPECT_EQ(alerts->last(), nullptr);

    Click(layer.share);
    engine::ShareSheet::Complete(engine::ShareResult::Shared);
    ASSERT_NE(alerts->last(), nullptr);
    EXPECT_EQ(alerts->last()->title, "Share Successfull");
    EXPECT_EQ(alerts->last()->message, "Thank you for sharing our game.");
    EXPECT_EQ(alerts->last()->buttons, std::vector<std::string>{"Ok"});
}

TEST_F(MainMenuTest, RateFollowsTheStorePlatform) {
    struct Case {
        Platforms platform;
        int reviews;
        bool opensLink;
    };
    Open();
    // Set after the menu has opened, as is the platform in the loop below, so the rate button must
    // read the settings at the moment of the click.
    settings().RateUs_Amazon = "amzn://apps/android?p=com.pellgrove.classday";
    auto opener = std::make_shared<engine::RecordingUrlOpener>();
    engine::Application::SetUrlOpener(opener);
    // Google and Apple ask for a review inside the app, Amazon opens its store link instead, and
    // UDP does neither.
    for (const Case& c : {Case{Platforms::Google, 1, false}, Case{Platforms::Apple, 1, false},
                          Case{Platforms::Amazon, 0, true}, Case{Platforms::UDP, 0, false}}) {
        SCOPED_TRACE(OrvikInteractive::Shared::EnumText(c.platform));
        settings().Platform = c.platform;
        opener->Clear();
        // The counter is a running total, so only its growth over this one click is compared.
        // After the Google and Apple rows it has risen by 2, yet the Amazon row still expects a
        // growth of 0.
        const int before = engine::ReviewRequest::requestCount();
        Click(layer.rate);
        EXPECT_EQ(engine::ReviewRequest::requestCount() - before, c.reviews);
        EXPECT_EQ(opener->opened(),
                  c.opensLink ? std::vector<std::string>{settings().RateUs_Amazon} : std::vector<std::string>{});
    }
}

TEST_F(MainMenuTest, LinksAndThePrivacyDialogGoWhereTheSettingsSay) {
    Open();
    settings().MoreGames_Google = "market://search?q=pub:Pellgrove";
    settings().SocialMedia_Facebook = "https://facebook.com/pellgrove";
    settings().SocialMedia_Youtube = "https://youtube.com/pellgrove";
    settings().SocialMedia_Instagram = "https://instagram.com/pellgrove";
    auto opener = std::make_shared<engine::RecordingUrlOpener>();
    engine::Application::SetUrlOpener(opener);
    // The opener records links in the order they are opened, so the expected list also proves that
    // each button leads to its own link.
    for (engine::Button* b : {layer.moreGames, layer.facebook, layer.youtube, layer.instagram}) Click(b);
    EXPECT_EQ(opener->opened(),
              (std::vector<std::string>{settings().MoreGames_Google, settings().SocialMedia_Facebook,
                                        settings().SocialMedia_Youtube, settings().SocialMedia_Instagram}));
    Click(layer.privacy);
    EXPECT_EQ(ads->Count("ShowConsentDialogue"), 1);
}

TEST_F(MainMenuTest, ResetWipesTheProgressOnlyAfterTheConfirmation) {
    // An unlocked player is added so that the reset can be seen to empty the player list as well
    // as the level and the coins.
    Progress(7, 900)->PlayersData = {OrvikInteractive::RozoVuvOze::PlayerData(true)};
    Open();
    Click(layer.reset);
    ASSERT_NE(alerts->last(), nullptr);
    ASSERT_TRUE(alerts->PressButton(KitScreens::kResetCancel));
    EXPECT_EQ(SaveData::Instance()->Level, 7);

    Click(layer.reset);
    ASSERT_TRUE(alerts->PressButton(KitScreens::kResetConfirm));
    EXPECT_EQ(SaveData::Instance()->Level, 1);
    EXPECT_EQ(SaveData::Instance()->Coins, 0);
    EXPECT_TRUE(SaveData::Instance()->PlayersData.empty());
    // The menu has not been reopened, so the reset itself must refresh both labels.
    EXPECT_EQ(menu()->dayText->text, "Day: 1");
    EXPECT_EQ(menu()->cashText->text, "0");

    // The file holds the defaults too.
    SaveData::SetInstance(std::make_shared<SaveData>());
    // Loading into a fresh record brings out whatever the file holds: old progress left in it
    // would show up as level 7 here.
    GDK_SaveSystem::LoadProgress();
    EXPECT_EQ(SaveData::Instance()->Level, 1);
}

TEST_F(MainMenuTest, NoTwoMenuButtonsOverlap) {
    Open();
    const std::vector<engine::Button*> buttons{
        layer.play,      layer.players, layer.store, layer.settingsButton, layer.exit,    layer.share,    layer.rate,
        layer.moreGames, layer.privacy, layer.reset, layer.facebook,       layer.youtube, layer.instagram};
    const engine::Rect screen(0, 0, 1280, 720);
    // Overlap works both ways, so each pair is compared once: 13 buttons make 13 × 12 / 2 = 78
    // pairs.
    for (size_t i = 0; i < buttons.size(); ++i) {
        const engine::Rect a = buttons[i]->GetComponent<engine::RectTransform>()->ScreenRect();
        // The far corner is pulled in by one pixel, so a button that ends exactly at the screen's
        // edge, with its maximum at 1280 or 720, is tested at 1279 or 719 and still counts as
        // inside.
        EXPECT_TRUE(screen.Contains(a.min()) && screen.Contains(a.max() - engine::Vector2(1, 1)))
            << buttons[i]->gameObject()->name << " leaves the screen";
        for (size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(a.Overlaps(buttons[j]->GetComponent<engine::RectTransform>()->ScreenRect()))
                << buttons[i]->gameObject()->name << " / " << buttons[j]->gameObject()->name;
    }
}

}  // namespace
