// The catalogue built from an ad-file reply: which game serves which kind, which of its records give its
// name, links and messages.
#include <gtest/gtest.h>

#include "kit/crosspromo/OrvikAds.h"
#include "tests/kit/crosspromo/CrossPromoTestEnvironment.h"

namespace crosspromotest {
namespace {

using OrvikInteractive::OrvikAds::PromoText;

// Feeds hand-written records and messages straight to the catalogue builder, with no server reply
// to parse, and checks the entries and lists that come out. The builder makes one entry per
// requested game, in request order, and fills a list for each kind of ad with positions in adData,
// not project numbers. The tests cover which records count for a game, the lookups by game or
// position, and what repeated games and a second build do.
class OrvikAdsCatalogue : public CrossPromoTest {};

TEST_F(OrvikAdsCatalogue, IndexesGamesByTheKindsTheirFilesServe) {
    OrvikAds* ads = MakeOrvikAds();
    // The order matters: game 3 takes its name and store link from its first record, a video, but
    // its icon from its last icon record.
    const std::vector<CrossPromoURL> records = {
        Record(3, AdTypes::VIDEO, "3/video.mp4", "Three First", "market://details?id=three"),
        Record(7, AdTypes::ICON, ""),  // empty icon: neither icon nor banner
        Record(3, AdTypes::ICON, "3/old-icon.png", "Three Later", "market://details?id=later"),
        Record(7, AdTypes::INTERSTITIAL, "7/a.jpg"),
        Record(7, AdTypes::INTERSTITIAL, ""),
        Record(7, AdTypes::INTERSTITIAL, "7/c.jpg"),
        Record(3, AdTypes::ICON, "3/icon.png"),  // the later icon wins
        Record(3, AdTypes::INTERSTITIALVIDEO, "3/iv.mp4"),
        Record(3, AdTypes::REWARDED, "3/ignored.bin"),
        Record(9, AdTypes::ICON, "9/icon.png"),  // not requested
    };
    const std::vector<PromoText> promo = {{3, "Play three"}, {8, "Other"}, {3, "Three again"}};
    // The request order fixes the positions: game 7 is entry 0, game 3 is entry 1 and game 4 is
    // entry 2.
    ads->BuildCatalogue({7, 3, 4}, promo, records);

    ASSERT_EQ(ads->adData.size(), 3u);
    EXPECT_TRUE(ads->isInitialized);
    const auto& seven = ads->adData[0];
    const auto& three = ads->adData[1];
    const auto& four = ads->adData[2];
    EXPECT_EQ(seven.project, 7);
    EXPECT_EQ(seven.iconFileLink, "");
    // The empty link keeps its place among the game's pictures instead of being dropped.
    EXPECT_EQ(seven.interstitialFileLink, (std::vector<std::string>{"7/a.jpg", "", "7/c.jpg"}));
    EXPECT_FALSE(seven.promoMessage.has_value()) << "no message is none, not an empty list";
    EXPECT_EQ(three.name, "Three First") << "from the game's first record, whatever its kind";
    EXPECT_EQ(three.downloadLink, "market://details?id=three");
    EXPECT_EQ(three.iconFileLink, "3/icon.png");
    EXPECT_EQ(three.videoFileLink, (std::vector<std::string>{"3/video.mp4"}));
    EXPECT_EQ(three.interstitialVideoLink, (std::vector<std::string>{"3/iv.mp4"}));
    EXPECT_EQ(three.promoMessage, (std::vector<std::string>{"Play three", "Three again"}));
    EXPECT_EQ(four.project, 4) << "a game without files is an entry of no list";
    EXPECT_EQ(four.interstitialFileCounter, -1);

    // Position 1 is game 3. Game 7 is absent because its only icon link is empty.
    EXPECT_EQ(ads->IconAds, (std::vector<int>{1}));
    EXPECT_EQ(ads->BannerAds, (std::vector<int>{1}));
    EXPECT_EQ(ads->InterstitialAds, (std::vector<int>{0})) << "once, though it has two usable pictures";
    // Game 3 has an icon but no interstitial picture and is not listed, so an icon alone does not
    // make a native ad.
    EXPECT_EQ(ads->NativeAds, (std::vector<int>{0}));
    EXPECT_EQ(ads->VideoAds, (std::vector<int>{1}));
    EXPECT_EQ(ads->InterstitialVideoAds, (std::vector<int>{1}));
    // Game 3 has both a video and an interstitial video, so this value does not tell which of them
    // puts it here.
    EXPECT_EQ(ads->NativeVideoAds, (std::vector<int>{1}));
}

TEST_F(OrvikAdsCatalogue, QueriesKeepReplyOrderAndAGameWithoutMessagesGetsAnEmptyText) {
    const std::vector<CrossPromoURL> records = {
        Record(5, AdTypes::INTERSTITIAL, "5/b.jpg"), Record(5, AdTypes::ICON, "5/i.png"),
        Record(5, AdTypes::INTERSTITIAL, ""), Record(6, AdTypes::INTERSTITIAL, "6/a.jpg")};
    // The kind is passed as a number: 2 selects the INTERSTITIAL records, and game 5 has none of
    // kind 4.
    EXPECT_EQ(OrvikAds::GetLinks(5, 2, records), (std::vector<std::string>{"5/b.jpg", ""}));
    EXPECT_TRUE(OrvikAds::GetLinks(5, 4, records).empty());
    EXPECT_FALSE(OrvikAds::GetPromoMessages(5, {{6, "x"}}).has_value());

    OrvikAds* ads = MakeOrvikAds();
    ads->BuildCatalogue({5, 6}, {{6, "only"}}, records);
    // Entry 0 is game 5, which has no message. The missing list becomes an empty text here, as do
    // the positions 7 and -1, which lie outside the two entries.
    EXPECT_EQ(ads->GetPromoText(0), "");
    EXPECT_EQ(ads->GetPromoText(1), "only");
    EXPECT_EQ(ads->GetPromoText(7), "");
    EXPECT_EQ(ads->GetPromoText(-1), "");
}

TEST_F(OrvikAdsCatalogue, AGameListedTwiceIsTwoEntriesOfTheSameFilesAndARebuildReplacesAll) {
    OrvikAds* ads = MakeOrvikAds();
    const std::vector<CrossPromoURL> records = {Record(5, AdTypes::ICON, "5/i.png", "Five"),
                                                Record(6, AdTypes::INTERSTITIAL, "6/a.jpg", "Six"),
                                                Record(5, AdTypes::INTERSTITIAL, "5/b.jpg")};
    // This first build leaves two entries for game 9, which would show up in the counts and
    // positions below if the second build added to them.
    ads->BuildCatalogue({9, 9}, {}, {Record(9, AdTypes::ICON, "9/i.png")});
    ads->BuildCatalogue({5, 6, 5}, {{5, "five"}, {6, "six"}, {5, "again"}}, records);

    ASSERT_EQ(ads->adData.size(), 3u);
    // Entries 0 and 2 are both game 5, and each carries the full set of its files and both of its
    // messages; nothing is split between them.
    for (size_t i : {size_t{0}, size_t{2}}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ads->adData[i].project, 5);
        EXPECT_EQ(ads->adData[i].name, "Five");
        EXPECT_EQ(ads->adData[i].iconFileLink, "5/i.png");
        EXPECT_EQ(ads->adData[i].interstitialFileLink, (std::vector<std::string>{"5/b.jpg"}));
        EXPECT_EQ(ads->adData[i].promoMessage, (std::vector<std::string>{"five", "again"}));
    }
    EXPECT_EQ(ads->adData[1].promoMessage, (std::vector<std::string>{"six"}));
    EXPECT_EQ(ads->IconAds, (std::vector<int>{0, 2}));
    // Entry 1 is game 6, whose only file is a picture, so it appears here but not among the icons.
    EXPECT_EQ(ads->InterstitialAds, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace crosspromotest
