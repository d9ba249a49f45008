// The rotation: which game each kind prepares, which of the game's files, and when the kind is ready. All
// files are on the device and fresh here, so every batch completes inside its request.
#include <gtest/gtest.h>

#include "kit/crosspromo/OrvikAds.h"
#include "kit/crosspromo/OrvikUtils.h"
#include "tests/kit/crosspromo/CrossPromoTestEnvironment.h"

namespace crosspromotest {
namespace {

// The rotation lists hold positions in adData, not project ids. A current position or file counter
// of -1 means nothing has been chosen yet.
class OrvikAdsRotation : public CrossPromoTest {
protected:
    // Records of one game with an icon and the given pictures and videos, all written to the cache.
    std::vector<CrossPromoURL> Game(int id, int pictures, int videos, int interstitialVideos, bool icon = true) {
        std::vector<CrossPromoURL> records;
        // Record and cached file are made together, since the ready flags are checked right after
        // a request and leave no time for a download.
        auto add = [&](AdTypes type, const std::string& link) {
            records.push_back(Record(id, type, link));
            WriteCacheFile(link);
        };
        if (icon) add(AdTypes::ICON, std::to_string(id) + "/icon.png");
        // The number in a file name equals its place among the game's pictures, so a counter of 2
        // for game 8 must lead to 8/p2.jpg.
        for (int i = 0; i < pictures; ++i)
            add(AdTypes::INTERSTITIAL, std::to_string(id) + "/p" + std::to_string(i) + ".jpg");
        for (int i = 0; i < videos; ++i) add(AdTypes::VIDEO, std::to_string(id) + "/v" + std::to_string(i) + ".mp4");
        for (int i = 0; i < interstitialVideos; ++i)
            add(AdTypes::INTERSTITIALVIDEO, std::to_string(id) + "/iv" + std::to_string(i) + ".mp4");
        return records;
    }
    static std::vector<CrossPromoURL> Join(std::vector<std::vector<CrossPromoURL>> games) {
        std::vector<CrossPromoURL> all;
        for (auto& game : games) all.insert(all.end(), game.begin(), game.end());
        return all;
    }
};

TEST_F(OrvikAdsRotation, StartUpShufflesTheSevenListsWithSeedsZeroToSix) {
    OrvikAds* ads = MakeOrvikAds();
    std::vector<std::vector<CrossPromoURL>> games;
    std::vector<int> ids;
    // Each game gets an icon, a picture and both kinds of video, which puts it in all seven lists.
    for (int id = 1; id <= 6; ++id) {
        games.push_back(Game(id, 1, 1, 1));
        ids.push_back(id);
    }
    Catalogue(*ads, ids, Join(games));
    EXPECT_EQ(ads->seedValue, 6);
    // The order here is the order in which start-up shuffles, as the index serves as the seed;
    // InterstitialVideoAds comes before VideoAds.
    const std::vector<int>* lists[] = {
        &ads->IconAds,  &ads->BannerAds, &ads->InterstitialAds, &ads->InterstitialVideoAds,
        &ads->VideoAds, &ads->NativeAds, &ads->NativeVideoAds};
    for (int seed = 0; seed < 7; ++seed) {
        // Each list is shuffled from catalogue order, not from the result of the list before it.
        std::vector<int> expected{0, 1, 2, 3, 4, 5};
        OrvikInteractive::OrvikAds::OrvikUtils::Shuffle(expected, seed);
        EXPECT_EQ(*lists[seed], expected) << "list " << seed;
    }
}

TEST_F(OrvikAdsRotation, APassThroughTheListEndsWithAReshuffleUnderTheNextSeed) {
    OrvikAds* ads = MakeOrvikAds();
    Catalogue(*ads, {10, 20}, Join({Game(10, 0, 0, 0), Game(20, 0, 0, 0)}));
    // Seed 0 swaps a pair of elements.
    ASSERT_EQ(ads->IconAds, (std::vector<int>{1, 0}));

    // The list {1, 0} gives position 1, project 20, then position 0, project 10. The third request
    // runs past the end, so the seed goes from 6 to 7 and the list starts over; since seed 7
    // leaves the pair alone, project 20 comes again.
    ads->RequestIconAd();
    EXPECT_EQ(ads->currentIcon, 0);
    EXPECT_EQ(ads->CurrentAd(AdTypes::ICON)->project, 20);
    EXPECT_TRUE(ads->isIconAdReady) << "all files fresh: ready before the request returns";
    ads->RequestIconAd();
    EXPECT_EQ(ads->currentIcon, 1);
    EXPECT_EQ(ads->CurrentAd(AdTypes::ICON)->project, 10);
    ads->RequestIconAd();
    EXPECT_EQ(ads->seedValue, 7) << "no other kind reshuffled before";
    EXPECT_EQ(ads->currentIcon, 0);
    EXPECT_EQ(ads->IconAds, (std::vector<int>{1, 0})) << "seed 7 keeps a pair in place";
    EXPECT_EQ(ads->CurrentAd(AdTypes::ICON)->project, 20);
    ads->RequestBanneAd();
    EXPECT_EQ(ads->seedValue, 7) << "the banner list's first request only moves to its first position";
}

TEST_F(OrvikAdsRotation, AKindWithOneGamePreparesItEveryTime) {
    OrvikAds* ads = MakeOrvikAds();
    // Game 4 has no video, so the video list holds game 5 alone and the second request already
    // runs past its end.
    Catalogue(*ads, {4, 5}, Join({Game(4, 1, 0, 0), Game(5, 0, 1, 0)}));
    for (int i = 0; i < 4; ++i) {
        const int seed = ads->seedValue;
        ads->RequestVideoAd();
        EXPECT_EQ(ads->CurrentAd(AdTypes::VIDEO)->project, 5);
        // Seven shuffles at start-up leave the seed at 6; it is still 6 after the first request
        // and 9 after the fourth.
        EXPECT_EQ(ads->seedValue, i == 0 ? seed : seed + 1) << "reshuffled (trivially) from the second request on";
        EXPECT_TRUE(ads->isVideoAdReady);
    }
}

TEST_F(OrvikAdsRotation, PictureAndVideoCountersBelongToTheGameAndAreSharedAcrossKinds) {
    OrvikAds* ads = MakeOrvikAds();
    Catalogue(*ads, {8}, Game(8, 3, 2, 0));
    // A reference, so the counters read below are the live ones. The four picture requests take
    // the picture counter through 0, 1, 2 and back to 0.
    auto& game = ads->adData[0];
    ads->RequestInterstitialAd();
    EXPECT_EQ(game.interstitialFileCounter, 0);
    ads->RequestNativeAd();
    EXPECT_EQ(game.interstitialFileCounter, 1) << "the native kind moves the same counter on";
    ads->RequestInterstitialAd();
    EXPECT_EQ(game.interstitialFileCounter, 2);
    EXPECT_EQ(ads->InterstitialImagePath(game), CachePath("8/p2.jpg").string());
    ads->RequestNativeAd();
    EXPECT_EQ(game.interstitialFileCounter, 0) << "wraps after the last picture";

    // Set by hand to the last of the two videos, so that one request reaches the wrap.
    game.videoFileCounter = 1;
    ads->RequestVideoAd();
    EXPECT_EQ(game.videoFileCounter, 0) << "two videos with the counter at 1 wrap to video 0";
}

TEST_F(OrvikAdsRotation, InterstitialVideoBatchOfThreeFreshFilesIsReadyAtOnce) {
    OrvikAds* ads = MakeOrvikAds();
    Catalogue(*ads, {3}, Game(3, 2, 0, 2));
    // One request advances two counters, the picture's and the interstitial video's, each from -1
    // to 0.
    ads->RequestInterstitialVideoAd();
    EXPECT_TRUE(ads->isInterstitialVideoAdReady);
    EXPECT_EQ(ads->interstitialVideoFilesCounter, 0);
    const auto& game = ads->adData[0];
    EXPECT_EQ(game.interstitialVideoCounter, 0);
    EXPECT_EQ(game.interstitialFileCounter, 0);
    ads->RequestNativeVideoAd();
    EXPECT_EQ(game.interstitialVideoCounter, 1) << "native video shares the interstitial-video counter";
    EXPECT_EQ(game.interstitialFileCounter, 0) << "and does not use the pictures";
}

TEST_F(OrvikAdsRotation, VideoReadyEventFollowsEachVideoBatchAndNoOtherKind) {
    OrvikAds* ads = MakeOrvikAds();
    // The game has a file for each kind, so the six other requests have something to prepare and
    // their silence means something.
    Catalogue(*ads, {6}, Game(6, 1, 1, 1));
    int raised = 0;
    OrvikAds::OnVideoAdReady->Add(this, 1, [&] { ++raised; });
    for (auto request :
         {&OrvikAds::RequestIconAd, &OrvikAds::RequestBanneAd, &OrvikAds::RequestInterstitialAd,
          &OrvikAds::RequestInterstitialVideoAd, &OrvikAds::RequestNativeAd, &OrvikAds::RequestNativeVideoAd})
        (ads->*request)();
    EXPECT_EQ(raised, 0);
    ads->RequestVideoAd();
    ads->RequestVideoAd();
    EXPECT_EQ(raised, 2);
}

TEST_F(OrvikAdsRotation, GamesLackingAFileOfTheKindAreSkippedAndEmptyLinksNeverChosen) {
    OrvikAds* ads = MakeOrvikAds();
    // Game 1 has pictures but no icon, so it is listed for interstitials and native ads but cannot serve them.
    std::vector<CrossPromoURL> records = Join({Game(1, 2, 0, 0, false), Game(2, 1, 0, 0)});
    // Placed between 2/p0.jpg and 2/last.jpg, so that the empty link lies on the way from one
    // usable picture to the next.
    records.push_back(Record(2, AdTypes::INTERSTITIAL, ""));
    records.push_back(Record(2, AdTypes::INTERSTITIAL, "2/last.jpg"));
    WriteCacheFile("2/last.jpg");
    Catalogue(*ads, {1, 2}, records);
    // Both games are listed since listing goes by the pictures; the missing icon counts only when
    // a request picks a game.
    ASSERT_EQ(ads->InterstitialAds.size(), 2u);
    auto& second = ads->adData[1];
    // Four rounds go past the end of both the game list and the pictures, so the skipping is
    // tested after a wrap too.
    for (int i = 0; i < 4; ++i) {
        ads->RequestInterstitialAd();
        ASSERT_NE(ads->CurrentAd(AdTypes::INTERSTITIAL), nullptr);
        EXPECT_EQ(ads->CurrentAd(AdTypes::INTERSTITIAL)->project, 2);
        EXPECT_TRUE(ads->isInterstitialAdReady);
        EXPECT_FALSE(second.interstitialFileLink[static_cast<size_t>(second.interstitialFileCounter)].empty());
    }
    EXPECT_EQ(ads->adData[0].interstitialFileCounter, -1) << "a skipped game keeps its place in its pictures";
}

TEST_F(OrvikAdsRotation, RequestsBeforeTheCatalogueStartTheSystemInstead) {
    OrvikAds* ads = MakeOrvikAds();
    // Must be set before the request: the start-up it triggers looks at the id, and with -1 it
    // logs the line below and no game is chosen.
    SharedUtils::ProjectID = -1;
    ads->RequestIconAd();
    EXPECT_TRUE(log().Contains("Brannock: Project Id Not Created. Sync Project First"));
    EXPECT_EQ(ads->currentIcon, -1);
    EXPECT_FALSE(ads->IconAdTemplate.empty()) << "the start-up loaded the templates";
    ads->AdRequestCompleted(AdTypes::REWARDED, 1);  // no such kind: nothing happens
}

TEST_F(OrvikAdsRotation, TemplatesFollowTheOrientationAtStartUp) {
    // Has to come before CacheAdTemplates, which builds the paths from the orientation at that
    // moment; the later turn leaves the stored strings alone.
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    OrvikAds* ads = MakeOrvikAds();
    ads->CacheAdTemplates();
    EXPECT_EQ(ads->IconAdTemplate, "OrvikInteractive/Tandrel/OrvikAds/Prefabs/Portrait/IconAd");
    EXPECT_EQ(ads->VideoAdTemplate, "OrvikInteractive/Tandrel/OrvikAds/Prefabs/Portrait/VideoAd");
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(ads->NativeVideoAdTemplate, "OrvikInteractive/Tandrel/OrvikAds/Prefabs/Portrait/NativeVideoAd")
        << "kept when the device turns later";
}

}  // namespace
}  // namespace crosspromotest
