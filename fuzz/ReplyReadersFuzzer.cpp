// The cross-promotion replies' two readers against each other: whatever text the one-pass reader takes in its
// plain form, the general JSON reader must take too and give the very same records; a text the JSON reader
// refuses the one-pass reader must decline. The first byte picks the record kind: 0 ad files, 1 promo texts.
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "kit/crosspromo/CrossPromoURL.h"
#include "kit/crosspromo/OrvikAdsReplyReader.h"
#include "kit/crosspromo/PromoText.h"
#include "platform/storage/JsonHelpers.h"

namespace {

using OrvikInteractive::OrvikAds::CrossPromoURL;
using OrvikInteractive::OrvikAds::PromoText;
using Reader = OrvikInteractive::OrvikAds::OrvikAdsReplyReader;
using Kind = Reader::Kind;

constexpr size_t kMaxRecords = 100000;
constexpr Reader::Member kAdFileMembers[] = {{"Project", Kind::Integer, true},
                                             {"AdType", Kind::Integer, true},
                                             {"FileLink", Kind::Text, false},
                                             {"Name", Kind::Text, false},
                                             {"DownloadLink", Kind::Text, false}};
constexpr Reader::Member kPromoTextMembers[] = {{"Project", Kind::Integer, true}, {"PromoMessage", Kind::Text, true}};

std::string Describe(const CrossPromoURL& r) {
    return r.Name + "|" + std::to_string(r.Project) + "|" + std::to_string(r.AdType) + "|" + r.FileLink + "|" +
           r.DownloadLink;
}
std::string Describe(const PromoText& r) {
    return std::to_string(r.Project) + "|" + r.PromoMessage;
}

template <class T, size_t N>
void Compare(const std::string& text, const Reader::Member (&members)[N]) {
    const auto plain = Reader::Read<T>(text, members, kMaxRecords);
    if (!plain) return;  // declined: the general reader decides alone
    const auto general = engine::JsonHelpers::UnwrapArray<T>(text);
    fuzzsupport::Require(general.has_value(), "the one-pass reader took a text the JSON reader refuses", text);
    fuzzsupport::Require(general->size() == plain->size(), "the readers disagree on the record count", text);
    for (size_t i = 0; i < plain->size(); ++i)
        fuzzsupport::Require(Describe((*plain)[i]) == Describe((*general)[i]), "the readers disagree on a record",
                             text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text = fuzzsupport::Text(data + 1, size - 1);
    if (data[0] % 2 == 0)
        Compare<CrossPromoURL>(text, kAdFileMembers);
    else
        Compare<PromoText>(text, kPromoTextMembers);
    return 0;
}
