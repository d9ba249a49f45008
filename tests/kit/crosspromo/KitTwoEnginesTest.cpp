// A second engine in one process starts the kit as the first one did: the project identity, the settings
// records, the save record, the class-wide events, the run-wide components, the application's quit and
// pause state, the web bases and the hooks a run installs all belong to the engine that made them.
// Nothing here is reset by hand between the two engines.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "kit/crosspromo/OrvikAds.h"
#include "kit/crosspromo/OrvikAdsCache.h"
#include "kit/gdk/GDKSettings.h"
#include "kit/gdk/GDK_Initializer.h"
#include "kit/gdk/SaveData.h"
#include "kit/mediation/TDSettings.h"
#include "kit/mediation/TD_GameAnalytics.h"
#include "kit/mediation/Tandrel.h"
#include "kit/shared/EnumNames.h"
#include "kit/shared/SharedUtils.h"
#include "platform/app/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/web/WebSettings.h"
#include "tests/support/SceneHarness.h"

namespace {

using OrvikInteractive::OrvikAds::OrvikAds;
using OrvikInteractive::OrvikAds::OrvikAdsCache;
using OrvikInteractive::RozoVuvOze::GDK_Initializer;
using OrvikInteractive::RozoVuvOze::GDKSettings;
using OrvikInteractive::RozoVuvOze::SaveData;
using OrvikInteractive::Shared::Brands;
using OrvikInteractive::Shared::EnumText;
using OrvikInteractive::Shared::SharedUtils;
using OrvikInteractive::Tandrel::Tandrel;
using OrvikInteractive::Tandrel::TD_GameAnalytics;
using OrvikInteractive::Tandrel::TDSettings;
using testsupport::SceneHarness;

// Checks that state left by one engine does not show in the next, using a table of probes that
// each pair a change with a reading. For each probe the test builds a harness, takes a reading,
// applies the change and confirms that the reading moved. It then destroys that harness, builds
// another and expects the first reading again. Readings are plain strings, so unrelated kinds of
// state go through the same comparison.
struct Probe {
    const char* name;
    std::function<void()> spoil;           // what a run leaves behind
    std::function<std::string()> observe;  // what a new engine shows of it
};

// Gives the mediation hook a non-null function to hold.
void NoOp() {}

}  // namespace

TEST(KitTwoEngines, TheSecondStartsAsTheFirstDid) {
    const Probe probes[] = {
        {"project identity",
         [] {
             SharedUtils::ProjectID = 17;
             SharedUtils::Signature = "from-the-first";
             SharedUtils::EnableLogs = true;
             SharedUtils::TestAds = true;
             SharedUtils::Brand = Brands::Quelmark;
         },
         [] {
             // The two flags are printed side by side as digits, so after the change the text
             // starts with "17 from-the-first 11".
             return std::to_string(SharedUtils::ProjectID) + " " + *SharedUtils::Signature + " " +
                    std::to_string(SharedUtils::EnableLogs) + std::to_string(SharedUtils::TestAds) + " " +
                    EnumText(*SharedUtils::Brand);
         }},
        {"settings records",
         [] {
             GDKSettings::Instance().ProjectID = 4242;
             TDSettings::Instance().AdDelay = 1.5f;
         },
         [] { return std::to_string(GDKSettings::GetProjectID()) + " " + std::to_string(TDSettings::GetAdTimer()); }},
        {"save record",
         [] {
             // Only the presence of a record is read, so the reading goes from "none" to "a
             // record" whatever the coins are.
             SaveData::SetInstance(std::make_shared<SaveData>());
             SaveData::Instance()->Coins = 900;
         },
         [] { return std::string(SaveData::Instance() ? "a record" : "none"); }},
        {"class-wide events",
         [] {
             // The address of this variable identifies the subscriber. It is static because the
             // subscriptions outlive this call, and a local's address would dangle.
             static int owner;
             OrvikAds::OnVideoAdReady->Add(&owner, 1, [] {});
             OrvikAds::OnAdsInitialized->Add(&owner, 1, [] {});
             Tandrel::OnRewardedVideoCompleted->Add(&owner, 1, [] {});
         },
         [] {
             return std::to_string(OrvikAds::OnVideoAdReady->size()) +
                    std::to_string(OrvikAds::OnAdsInitialized->size()) +
                    std::to_string(Tandrel::OnRewardedVideoCompleted->size());
         }},
        {"run-wide components and the hooks they install",
         [] {
             engine::GameObject::Create("Mediation")->AddComponent<Tandrel>();
             GDK_Initializer::SetMediationInitializer(&NoOp);
         },
         [] {
             // Pointers are reduced to set or not set, since the addresses themselves may differ
             // between two engines that start alike.
             return std::to_string(Tandrel::Instance() != nullptr) + " " +
                    std::to_string(GDK_Initializer::mediationInitializer() != nullptr);
         }},
        {"the application's run state",
         [] {
             static int owner;
             engine::Application::Quit(4);
             engine::Application::applicationPause().Add(&owner, 1, [](bool) {});
             engine::Application::ReportPause(true);
             web::WebSettings::SetBase("kit", "http://127.0.0.1:9");
         },
         [] {
             // Spaces keep neighbouring numbers apart, so that different values cannot join into
             // the same text.
             return std::to_string(engine::Application::quitRequested()) + " " +
                    std::to_string(engine::Application::exitCode()) + " " +
                    std::to_string(engine::Application::paused()) + " " +
                    std::to_string(engine::Application::applicationPause().size()) + " " +
                    std::to_string(web::WebSettings::HasBase("kit"));
         }},
        {"test hooks",
         [] {
             TD_GameAnalytics::sdkTemplatePath = "Nowhere/Missing";
             OrvikAdsCache::SetClock([] { return std::filesystem::file_time_type{}; });
         },
         [] {
             // The time moves on between the two readings, so comparing it directly would fail.
             // Asking whether it is later than an hour ago gives 1 each time for a clock that
             // tells the current time.
             const auto hourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
             return *TD_GameAnalytics::sdkTemplatePath + " " + std::to_string(OrvikAdsCache::Now() > hourAgo);
         }},
    };
    // Each probe gets its own pair of engines, and all of them run one after another in this
    // process.
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.name);
        // Declared outside the block so that the reading outlives the first harness.
        std::string first;
        {
            // This harness must be gone before the next is built; the closing brace of the block
            // destroys it.
            SceneHarness h;
            first = probe.observe();
            probe.spoil();
            // Without this check a probe whose change had no effect would pass for nothing. It
            // compares the whole text, so a value added to a reading needs a matching change in
            // spoil. A failure here ends the test, whereas the one below lets the remaining probes
            // run.
            ASSERT_NE(probe.observe(), first) << "the probe must change what it observes";
        }
        SceneHarness h;
        EXPECT_EQ(probe.observe(), first);
    }
}
