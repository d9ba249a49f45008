#pragma once
// What every mediation test starts from, on top of the kit environment: the shipped resources, fresh
// mediation settings, no web bases, no cross-promotion factory or project-sync hook, the local SDKs (the ad
// network recording the keys it was started with), kit logs on — and all of it put back afterwards. Also a
// stand-in cross-promotion component and helpers that step frames while web transfers complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/gdk/GDK_Initializer.h"
#include "kit/mediation/ICrossPromotion.h"
#include "kit/mediation/TDSettings.h"
#include "kit/mediation/TD_GameAnalytics.h"
#include "kit/mediation/Tandrel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/sdk/LocalAdNetwork.h"
#include "platform/sdk/Sdk.h"
#include "platform/web/WebClient.h"
#include "platform/web/WebSettings.h"
#include "tests/kit/gdk/GdkTestEnvironment.h"

namespace mediationtest {

using OrvikInteractive::Shared::AdTypes;

// The local ad network, remembering every key it was asked to start with.
class RecordingAdNetwork : public engine::LocalAdNetwork {
public:
    void Init(const std::string& appKey) override {
        keys.push_back(appKey);
        LocalAdNetwork::Init(appKey);
    }
    std::vector<std::string> keys;
};

// A cross-promotion component whose readiness the test sets and whose calls it counts.
class FakeCrossPromotion : public engine::Component, public OrvikInteractive::Tandrel::ICrossPromotion {
public:
    static OrvikInteractive::Tandrel::ICrossPromotion* AddTo(engine::GameObject& host) {
        return host.AddComponent<FakeCrossPromotion>();
    }

    void Initialize() override {
        ++initializeCalls;
        initialized = true;
    }
    bool IsInitialized() const override { return initialized; }
    bool IsInterstitialAdReady() const override { return interstitialReady; }
    bool IsInterstitialVideoAdReady() const override { return interstitialVideoReady; }
    bool IsNativeAdReady() const override { return nativeReady; }
    bool IsNativeVideoAdReady() const override { return nativeVideoReady; }
    void ShowIconAd() override { calls.push_back("ShowIconAd"); }
    void ShowBannerAd() override { calls.push_back("ShowBannerAd"); }
    bool ShowInterstitialAd() override {
        calls.push_back("ShowInterstitialAd");
        return interstitialShows;
    }
    bool ShowInterstitialVideoAd() override {
        calls.push_back("ShowInterstitialVideoAd");
        return true;
    }
    void ShowVideoAd() override { calls.push_back("ShowVideoAd"); }
    void ShowVideoWithPosition(float, float) override { calls.push_back("ShowVideoWithPosition"); }
    bool ShowNativeAd() override {
        calls.push_back("ShowNativeAd");
        return true;
    }
    bool ShowNativeAdWithPosition(float, float) override {
        calls.push_back("ShowNativeAdWithPosition");
        return true;
    }
    bool ShowNativeVideoAd() override {
        calls.push_back("ShowNativeVideoAd");
        return true;
    }
    void DestroyAd(AdTypes adType) override {
        calls.push_back("DestroyAd:" + std::string(OrvikInteractive::Shared::EnumName(adType)));
    }

    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

    int initializeCalls = 0;
    bool initialized = false;
    bool interstitialReady = false, interstitialVideoReady = false, nativeReady = false, nativeVideoReady = false;
    bool interstitialShows = true;  // what ShowInterstitialAd answers
    std::vector<std::string> calls;
};

class MediationTest : public kittest::GdkTest {
protected:
    MediationTest() {
        ResetMediation();
        engine::Resources::AddRoot(CLASSDAY_RESOURCE_DIR);
        adNetwork = std::make_shared<RecordingAdNetwork>();
        engine::Sdk::SetAdNetwork(adNetwork);
        OrvikInteractive::Shared::SharedUtils::EnableLogs = true;
    }
    ~MediationTest() override {
        web::WebClient::Shutdown();
        ResetMediation();
    }

    // Steps frames, letting web transfers finish between them, until `done` holds or `maxSeconds` of
    // virtual time pass.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds = 20.0) {
        const double end = harness.clock().Now() + maxSeconds;
        while (!done()) {
            if (harness.clock().Now() >= end) return false;
            harness.Step();
            web::WebClient::WaitAll(0.002);
        }
        return true;
    }
    // Steps `seconds` of virtual time, letting transfers finish on the way.
    void StepSeconds(double seconds) {
        const double end = harness.clock().Now() + seconds;
        while (harness.clock().Now() < end) {
            harness.Step();
            web::WebClient::WaitAll(0.001);
        }
    }

    OrvikInteractive::Tandrel::Tandrel* CreateTandrel() {
        return OrvikInteractive::Tandrel::Tandrel::CreateIfMissing();
    }

    // An address nothing listens on: every request fails to connect at once.
    static constexpr const char* kClosedPort = "http://127.0.0.1:1";

    std::shared_ptr<RecordingAdNetwork> adNetwork;

private:
    static void ResetMediation() {
        OrvikInteractive::Tandrel::Tandrel::RegisterCrossPromotion(nullptr);
        web::WebSettings::Clear();
        engine::Resources::ClearRoots();
    }
};

// The demo data folder of the stand-in server, as shipped in the source tree.
inline std::filesystem::path DemoDataFolder() {
    return std::filesystem::path(CLASSDAY_RESOURCE_DIR).parent_path() / "tools/kit-server/demo-data";
}

}  // namespace mediationtest
