// Keys and the developer signature never reach a log. The whole kit start-up runs against the stand-in
// server: project sync, region check and consent, ad ids, the ad network SDK, the cross-promotion with its
// downloads and the analytics bridge, with every kit log switched on and a file log beside the in-memory
// one. Each server setup is one the kit answers by logging what it received: the replies as shipped, an
// ad-id reply whose records hold an error word, one cut off inside a key, and error texts on every path.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kit/crosspromo/OrvikAds.h"
#include "kit/gdk/GDKSettings.h"
#include "kit/gdk/GDK_Initializer.h"
#include "kit/gdk/SaveData.h"
#include "kit/mediation/AdsManager.h"
#include "kit/mediation/Tandrel.h"
#include "platform/engine/Log.h"
#include "platform/sdk/AnalyticsLog.h"
#include "tests/kit/mediation/ConsentServerTest.h"
#include "tests/support/Files.h"

namespace {

using testsupport::ReadFile;

namespace fs = std::filesystem;
using nlohmann::json;
using OrvikInteractive::OrvikAds::OrvikAds;
using OrvikInteractive::RozoVuvOze::GDK_Initializer;
using OrvikInteractive::RozoVuvOze::GDKSettings;
using OrvikInteractive::RozoVuvOze::SaveData;
using OrvikInteractive::Tandrel::AdsManager;
using OrvikInteractive::Tandrel::Tandrel;
using OrvikInteractive::Tandrel::TDSettings;

constexpr const char* kSignature = "pellgrove-classday-demo-4f1c8e27b9d03a65e2c7";

// The shipped ad app keys and analytics and attribution keys, and those the demo server sends: read from
// the files themselves, so that new demo values are covered too.
std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    auto add = [&](const json& value) {
        if (value.is_string() && !value.get<std::string>().empty()) keys.push_back(value.get<std::string>());
    };
    const json td = json::parse(ReadFile(fs::path(CLASSDAY_RESOURCE_DIR) / "OrvikInteractive/Tandrel/TDSettings.json"));
    for (const char* member :
         {"MEDKEY_Google", "MEDKEY_Amazon", "MEDKEY_Apple", "FramePlay_APIKey", "AttributionApiKey"})
        add(td[member]);
    for (const char* store : {"GameAnalyticsIDs_Google", "GameAnalyticsIDs_Amazon", "GameAnalyticsIDs_Apple"}) {
        add(td[store]["GameKey"]);
        add(td[store]["SecretKey"]);
    }
    const json ids = json::parse(ReadFile(mediationtest::DemoDataFolder() / "em/adids/17.json"));
    for (const json& record : ids["AdIdData"]) {
        const std::string network = record["Network"];
        if (network == "ISKey" || network == "GAGameKey" || network == "GASecretKey" || network == "FPAPIKey")
            add(record["AdKey"]);
    }
    return keys;
}

// The two-line ad-id reply the server would send for the demo project.
std::string AdIdReply() {
    using ordered = nlohmann::ordered_json;
    const ordered ids = ordered::parse(ReadFile(mediationtest::DemoDataFolder() / "em/adids/17.json"));
    return ordered{{"Data", ids["BannerData"]}}.dump() + "\n" + ordered{{"Data", ids["AdIdData"]}}.dump();
}

struct Setup {
    const char* name;
    void (*prepare)(testsupport::KitServerProcess& server);
    bool mediationStarts = true;
};

void PrintTo(const Setup& setup, std::ostream* out) {
    *out << setup.name;
}

const Setup kSetups[] = {
    {"as shipped", [](testsupport::KitServerProcess&) {}},
    {"ad ids whose records hold an error word",
     [](testsupport::KitServerProcess& server) {
         std::string reply = AdIdReply();
         const size_t at = reply.find("\"Platform\":\"Google\",\"Network\":\"FBAppId\"");
         ASSERT_NE(at, std::string::npos);
         reply.insert(at, "\"Note\":\"Invalid\",");
         server.WriteDataFile("em/adids/17.txt", reply);
     }},
    {"ad ids cut off inside a key",
     [](testsupport::KitServerProcess& server) {
         const std::string reply = AdIdReply();
         const std::string key = "\"AdKey\":\"1c4e9d2b7";
         const size_t at = reply.find(key);
         ASSERT_NE(at, std::string::npos);
         server.WriteDataFile("em/adids/17.txt", reply.substr(0, at + key.size()));
     }},
    {"ad ids cut off by the server",
     [](testsupport::KitServerProcess& server) {
         ASSERT_TRUE(server.SetFault("/em/fetchServerAdIds.php", "truncate"));
     }},
    {"cross-promotion replies cut off",
     [](testsupport::KitServerProcess& server) {
         ASSERT_TRUE(server.SetFault("/orvikads/scripts/fetchcpproject.php", "truncate"));
         ASSERT_TRUE(server.SetFault("/orvikads/scripts/fetchcpadurl.php", "truncate"));
     }},
    {"error texts everywhere",
     [](testsupport::KitServerProcess& server) { ASSERT_TRUE(server.SetFault("*", "error-text")); }, false},
};

class KitSecretsLog : public mediationtest::ServerTest, public ::testing::WithParamInterface<Setup> {
protected:
    KitSecretsLog() {
        engine::Log::SetMinLevel(engine::LogLevel::Debug);
        OrvikAds::OnVideoAdReady->Clear();
        OrvikAds::OnAdsInitialized->Clear();
    }
    ~KitSecretsLog() override {
        if (fileLog_) engine::Log::RemoveSink(fileLog_);
        OrvikAds::OnVideoAdReady->Clear();
        OrvikAds::OnAdsInitialized->Clear();
    }

    // The server with the demo data, the cross-promotion catalogue and media of the build tree included.
    void StartDemoServer() {
        StartServer({"--region", "other"});
        const fs::path built = CLASSDAY_DEMO_DATA_DIR;
        std::error_code error;
        if (fs::is_directory(built / "orvikads", error))
            fs::copy(built, server.dataDir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    void AttachFileLog() {
        fileLog_ = std::make_shared<engine::FileSink>(DataFile("kit.log"));
        ASSERT_TRUE(fileLog_->ok());
        engine::Log::AddSink(fileLog_);
    }
    std::string FileLog() {
        engine::Log::RemoveSink(fileLog_);
        fileLog_.reset();  // closes and flushes the file
        return ReadFile(DataFile("kit.log"));
    }

    std::shared_ptr<engine::FileSink> fileLog_;
};

TEST_P(KitSecretsLog, NoKeyOrSignatureReachesTheLogOrTheAnalyticsFile) {
    StartDemoServer();
    GetParam().prepare(server);
    AttachFileLog();
    OrvikAds::Register();
    SaveData::SetInstance(std::make_shared<SaveData>());

    engine::GameObject::Create("GDK_Initializer")->AddComponent<GDK_Initializer>();
    Tandrel::CreateIfMissing();
    ASSERT_EQ(GDKSettings::Instance().UserSignature, kSignature) << "the start-up must carry the signature";
    ASSERT_EQ(TDSettings::Instance().UserSignature, kSignature);
    const bool started = StepUntil([&] { return log().Contains("Brannock: Initializing Analytics !"); }, 20.0);
    EXPECT_EQ(started, GetParam().mediationStarts);
    StepSeconds(5.0);  // the cross-promotion's requests and downloads
    AdsManager::LevelStartEvent(3);
    AdsManager::SceneLoadEvent("GamePlay", 3);
    AdsManager::LevelCompletedEvent(3);

    const std::string fileLog = FileLog();
    const std::string analytics = ReadFile(DataFile(engine::AnalyticsLog::kFileName));
    EXPECT_FALSE(fileLog.empty());
    std::vector<std::string> secrets = Keys();
    ASSERT_GE(secrets.size(), 10u);
    secrets.push_back(kSignature);
    for (const std::string& secret : secrets) {
        for (const auto& line : log().lines())
            EXPECT_EQ(line.message.find(secret), std::string::npos) << secret << " in: " << line.message;
        EXPECT_EQ(fileLog.find(secret), std::string::npos) << secret << " in the file log";
        EXPECT_EQ(analytics.find(secret), std::string::npos) << secret << " in the analytics file";
    }
}

INSTANTIATE_TEST_SUITE_P(ServerSetups, KitSecretsLog, ::testing::ValuesIn(kSetups),
                         [](const ::testing::TestParamInfo<Setup>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

}  // namespace
