// The kit server's two cross-promotion replies, the project list ("/orvikads/scripts/fetchcpproject.php",
// two lines) and the ad-file list ("/orvikads/scripts/fetchcpadurl.php"), as OrvikAds reads them, and the
// catalogue and rotation built from them. The first byte picks the reply. Whatever the server sends, every
// rotation position must name a catalogue entry or nothing, and every cache path made from a link must lie
// inside the cache root.
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "kit/crosspromo/CrossPromoURL.h"
#include "kit/crosspromo/OrvikAds.h"
#include "kit/crosspromo/OrvikAdsCache.h"
#include "kit/shared/SharedUtils.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/storage/DataFolder.h"

namespace fs = std::filesystem;
using namespace OrvikInteractive::OrvikAds;
using OrvikInteractive::Shared::AdTypes;
using OrvikInteractive::Shared::SharedUtils;

namespace {

engine::Engine* host = nullptr;
fs::path root;

// Both sides are made canonical first, so links and ".." are resolved before comparing, and a file
// that does not exist yet is still accepted as input. The comparison goes part by part, not by
// characters: with a root of /tmp/a, /tmp/ab/x fails at "ab", where a string prefix test would
// pass it. The root itself does not count as inside, because the candidate must have a part left
// over.
bool Inside(const fs::path& candidate) {
    const fs::path base = fs::weakly_canonical(root);
    const fs::path real = fs::weakly_canonical(candidate);
    auto b = base.begin();
    auto c = real.begin();
    for (; b != base.end(); ++b, ++c)
        if (c == real.end() || *b != *c) return false;
    return c != real.end();
}

// An empty path means there is no file to name, so it passes unchecked.
void CheckPath(const std::string& path, const std::string& reply) {
    if (!path.empty()) fuzzsupport::Require(Inside(path), "a cache path outside the cache root", path + "\n" + reply);
}

void Exercise(OrvikAds& ads, const std::string& reply) {
    const AdTypes kinds[] = {AdTypes::ICON,  AdTypes::BANNER, AdTypes::INTERSTITIAL, AdTypes::INTERSTITIALVIDEO,
                             AdTypes::VIDEO, AdTypes::NATIVE, AdTypes::NATIVEVIDEO};
    for (AdTypes kind : kinds) {
        const std::vector<int>* list = ads.IndexList(kind);
        // Twice the list length plus one: a list of 3 gets 7 steps, enough for a position that
        // advances by one to wrap round twice, and an empty list still gets one step.
        for (size_t step = 0; step < 2 * list->size() + 1; ++step) {
            ads.SetNextAdCounter(kind);
            const int index = ads.CurrentAdIndex(kind);
            // -1 stands for no entry. The sign is tested before the cast, since a negative index
            // would turn into a huge size_t.
            fuzzsupport::Require(index == -1 || (index >= 0 && static_cast<size_t>(index) < ads.adData.size()),
                                 "a rotation position outside the catalogue", reply);
            // The result is dropped; the call is made for -1 as well, to exercise the lookup with
            // no entry chosen.
            ads.GetPromoText(index);
            if (AdData* entry = ads.CurrentAd(kind)) {
                CheckPath(ads.IconPath(*entry), reply);
                CheckPath(ads.InterstitialImagePath(*entry), reply);
                CheckPath(ads.VideoPath(*entry), reply);
                CheckPath(ads.InterstitialVideoPath(*entry), reply);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    host = &fuzzsupport::Setup();
    char pattern[] = "/tmp/classday-fuzz-crosspromo-XXXXXX";
    // mkdtemp fills in the X's in place, so the pattern is a writable array and root is taken from
    // it only afterwards.
    if (!::mkdtemp(pattern)) std::abort();
    root = pattern;
    engine::DataFolder::SetOverride(root.string());
    SharedUtils::ProjectID = 17;
    SharedUtils::EnableLogs = true;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a selector byte there is no reply, and size - 1 below would wrap round.
    if (size == 0) return 0;
    // Only the lowest bit counts: a leading '1' (0x31) picks the ad-file list, '0' (0x30) the
    // project list.
    const bool adFiles = data[0] & 1;
    const std::string reply = fuzzsupport::Text(data + 1, size - 1);

    std::vector<int> projects;
    std::vector<PromoText> promo;
    std::vector<CrossPromoURL> records;
    if (adFiles) {
        std::optional<std::vector<CrossPromoURL>> parsed = OrvikAds::ParseAdFiles(reply);
        if (!parsed) return 0;
        records = std::move(*parsed);
        // The games asked about: those the records name, in their order, plus one the reply leaves out.
        for (const CrossPromoURL& record : records)
            if (std::find(projects.begin(), projects.end(), record.Project) == projects.end())
                projects.push_back(record.Project);
        projects.push_back(-1);
    } else {
        std::optional<OrvikAds::ProjectList> list = OrvikAds::ParseProjectList(reply);
        if (!list) return 0;
        projects = std::move(list->projectIds);
        promo = std::move(list->promoTexts);
    }

    engine::GameObject* object = engine::GameObject::Create("CrossPromo");
    OrvikAds* ads = object->AddComponent<OrvikAds>();
    ads->BuildCatalogue(projects, promo, records);
    // Games without any record must keep their entry too: records for 5, 3, 5 give projects 5, 3,
    // -1 and so three entries.
    fuzzsupport::Require(ads->adData.size() == projects.size(), "the catalogue lost or invented a game", reply);
    ads->ShuffleAdCounters();
    Exercise(*ads, reply);
    // The engine is shared by all inputs, so the object must go before the next one. The refusals
    // above return before it is created and leave nothing behind.
    engine::Destroy(object);
    host->Frame();
    return 0;
}
