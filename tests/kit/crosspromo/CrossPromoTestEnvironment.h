#pragma once
// What the cross-promotion tests start from: the kit test base (engine on a virtual clock, captured log,
// fresh data folder, initial kit identity) plus logs on, project 17 with a signature, every house-ad
// switch on, the view templates registered, no class-wide listeners left over, and a mediation facade
// whose full-screen interval is over. Helpers write cache files, age them and build catalogues.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/crosspromo/CrossPromoURL.h"
#include "kit/crosspromo/OrvikAds.h"
#include "kit/crosspromo/OrvikAdsCache.h"
#include "kit/crosspromo/OrvikAdsTemplates.h"
#include "kit/mediation/TDSettings.h"
#include "kit/mediation/Tandrel.h"
#include "kit/shared/SharedUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/web/WebClient.h"
#include "platform/web/WebSettings.h"
#include "tests/kit/shared/KitTestEnvironment.h"

namespace crosspromotest {

namespace fs = std::filesystem;
using OrvikInteractive::OrvikAds::CrossPromoURL;
using OrvikInteractive::OrvikAds::OrvikAds;
using OrvikInteractive::Shared::AdTypes;
using OrvikInteractive::Shared::SharedUtils;

// A 2 × 2 PNG, enough for the image decoder.
inline const std::vector<unsigned char>& TinyPng() {
    static const std::vector<unsigned char> bytes = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
        0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd, 0xd4, 0x9a,
        0x73, 0x00, 0x00, 0x00, 0x16, 0x49, 0x44, 0x41, 0x54, 0x08, 0xd7, 0x63, 0xfc, 0xcf, 0xc0, 0xc0,
        0xc0, 0xc0, 0xc0, 0xc4, 0xc0, 0xc0, 0xc0, 0xc0, 0xc0, 0x00, 0x00, 0x0d, 0x1d, 0x01, 0x03, 0x2b,
        0xe9, 0xa6, 0xc8, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    return bytes;
}

inline CrossPromoURL Record(int project, AdTypes type, std::string link, std::string name = "",
                            std::string download = "") {
    CrossPromoURL record;
    record.Project = project;
    record.AdType = static_cast<int>(type);
    record.FileLink = std::move(link);
    record.Name = name.empty() ? "Game " + std::to_string(project) : std::move(name);
    record.DownloadLink = download.empty() ? "market://details?id=com.example.g" + std::to_string(project) : download;
    return record;
}

// The demo media generated into the build tree, or empty when the build could not make them.
inline fs::path DemoMedia() {
#ifdef CLASSDAY_DEMO_DATA_DIR
    const fs::path folder = fs::path(CLASSDAY_DEMO_DATA_DIR) / "orvikads" / "ads";
    std::error_code error;
    if (fs::is_directory(folder, error)) return folder;
#endif
    return {};
}

class CrossPromoTest : public kittest::KitTest {
protected:
    CrossPromoTest() {
        SharedUtils::EnableLogs = true;
        SharedUtils::ProjectID = 17;
        SharedUtils::Signature = "demo-signature-0123456789-abcdefghij";
        auto& settings = OrvikInteractive::Tandrel::TDSettings::Instance();
        settings.enableIconAd = settings.enableBannerAd = settings.enableInterstitialAd =
            settings.enableIntersitialVideoAd = settings.enableVideoAd = settings.enableNativeAd =
                settings.enableNativeVideoAd = true;
        OrvikInteractive::OrvikAds::OrvikAdsTemplates::RegisterAll();
    }
    ~CrossPromoTest() override {
        web::WebClient::Shutdown();
        web::WebSettings::Clear();
    }

    // The mediation facade and the cross-promotion component on one kept-alive object, as the game has them.
    OrvikAds* MakeOrvikAds(bool fullScreenAllowed = true) {
        OrvikAds* ads = nullptr;
        harness.Build([&] {
            engine::GameObject* host = engine::GameObject::Create("Tandrel");
            facade = host->AddComponent<OrvikInteractive::Tandrel::Tandrel>();
            ads = host->AddComponent<OrvikAds>();
        });
        facade->canShowAd = fullScreenAllowed;
        return ads;
    }

    static fs::path CachePath(const std::string& link) {
        return OrvikInteractive::OrvikAds::OrvikAdsCache::Root() / link;
    }

    void WriteCacheFile(const std::string& link, const std::vector<unsigned char>& bytes = TinyPng()) const {
        const fs::path path = CachePath(link);
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    void CopyDemoFile(const std::string& demoLink, const std::string& link) const {
        const fs::path path = CachePath(link);
        fs::create_directories(path.parent_path());
        fs::copy_file(DemoMedia() / demoLink, path, fs::copy_options::overwrite_existing);
    }

    void AgeFile(const std::string& link, std::chrono::hours age) const {
        fs::last_write_time(CachePath(link), fs::file_time_type::clock::now() - age);
    }

    // Builds the catalogue as the ad-file reply would, then shuffles it as the start-up does.
    static void Catalogue(OrvikAds& ads, const std::vector<int>& projects, const std::vector<CrossPromoURL>& records,
                          const std::vector<OrvikInteractive::OrvikAds::PromoText>& promo = {}) {
        ads.BuildCatalogue(projects, promo, records);
        ads.ShuffleAdCounters();
    }

    engine::Ref<OrvikInteractive::Tandrel::Tandrel> facade;
};

}  // namespace crosspromotest
