// Start-up and catalogue: the project-list and ad-file requests, and the catalogue built from their replies.
#include "kit/crosspromo/OrvikAds.h"

#include <algorithm>
#include <span>
#include <unordered_map>

#include "kit/crosspromo/CrossPromoId.h"
#include "kit/crosspromo/CrossPromoURL.h"
#include "kit/crosspromo/OrvikAdsMediation.h"
#include "kit/crosspromo/OrvikAdsReplyReader.h"
#include "kit/crosspromo/OrvikAdsTemplates.h"
#include "kit/crosspromo/OrvikURLs.h"
#include "kit/mediation/Tandrel.h"
#include "kit/shared/JsonHelper.h"
#include "kit/shared/SharedUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/JsonHelpers.h"
#include "platform/web/WebRequest.h"

namespace OrvikInteractive::OrvikAds {

using Shared::SharedUtils;

namespace {

// Into a fresh string: replacing in place moves the whole tail at every match, quadratic on a long list.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    size_t at = text.find(from);
    if (at == std::string::npos) return;
    std::string out;
    out.reserve(text.size() + text.size() / from.size() * (to.size() > from.size() ? to.size() - from.size() : 0));
    size_t done = 0;
    for (; at != std::string::npos; at = text.find(from, done)) {
        out.append(text, done, at - done).append(to);
        done = at + from.size();
    }
    out.append(text, done, std::string::npos);
    text = std::move(out);
}

using Reader = OrvikAdsReplyReader;
using Kind = OrvikAdsReplyReader::Kind;

// What each reply element must hold. The JSON helper reads leniently (a wrong element stays default), which
// would turn a broken reply into project 0 or an empty link; replies are therefore checked member by member
// before they are read.
constexpr Reader::Member kProjectIdMembers[] = {{"Project", Kind::Integer, true}};
constexpr Reader::Member kPromoTextMembers[] = {{"Project", Kind::Integer, true}, {"PromoMessage", Kind::Text, true}};
constexpr Reader::Member kAdFileMembers[] = {{"Project", Kind::Integer, true},
                                             {"AdType", Kind::Integer, true},
                                             {"FileLink", Kind::Text, false},
                                             {"Name", Kind::Text, false},
                                             {"DownloadLink", Kind::Text, false}};

bool MemberIs(const engine::ordered_json& element, const Reader::Member& member) {
    auto it = element.find(member.name);
    if (it == element.end()) return !member.required;
    return member.kind == Kind::Integer ? it->is_number_integer() : it->is_string();
}

// A reply list that passed its checks: read already, or its document still to be read. Reading is a step of
// its own because the project list checks both of its lists before it reads either (reading logs values
// out of range, which a refused reply must not).
template <class T>
struct CheckedList {
    std::optional<std::vector<T>> records;
    std::optional<engine::ordered_json> document;

    std::vector<T> Take() && {
        if (records) return std::move(*records);
        std::vector<T> elements;
        engine::JsonHelpers::OverwriteFromJson(*document, elements);
        return elements;
    }
};

// Each list is parsed once: by the one-pass reader when the reply is in its plain form and passes the
// checks, which is what the kit server sends; otherwise by the general JSON reader, whose document is
// checked and then read, with its log lines for text that is not JSON.
template <class T>
std::optional<CheckedList<T>> CheckList(std::string_view text, std::span<const Reader::Member> members) {
    if (std::optional<std::vector<T>> records = Reader::Read<T>(text, members, OrvikAds::kMaxReplyRecords))
        return CheckedList<T>{std::move(records), std::nullopt};
    if (!JsonHelper::WithinValueCap(text)) return std::nullopt;
    std::optional<engine::ordered_json> array = engine::JsonHelpers::UnwrapArray(text);
    if (!array || array->size() > OrvikAds::kMaxReplyRecords) return std::nullopt;
    for (const auto& element : *array) {
        if (!element.is_object()) return std::nullopt;
        for (const Reader::Member& member : members)
            if (!MemberIs(element, member)) return std::nullopt;
    }
    return CheckedList<T>{std::nullopt, std::move(array)};
}

// The catalogue is built game by game in rising index order, so an index already listed is the last one.
void AddOnce(std::vector<int>& list, int index) {
    if (list.empty() || list.back() != index) list.push_back(index);
}

// Elements of a reply list by the group of their project, in list order: counted, then placed, so the
// groups share one array. Elements of projects outside `groupOf` belong to no group.
template <class T>
class Grouped {
public:
    Grouped(const std::vector<T>& elements, const std::unordered_map<int, int>& groupOf, size_t groups)
        : start_(groups + 1, 0) {
        std::vector<int> groupOfElement(elements.size(), -1);
        for (size_t e = 0; e < elements.size(); ++e)
            if (const auto it = groupOf.find(elements[e].Project); it != groupOf.end()) {
                groupOfElement[e] = it->second;
                ++start_[static_cast<size_t>(it->second) + 1];
            }
        for (size_t g = 0; g < groups; ++g) start_[g + 1] += start_[g];
        std::vector<size_t> next(start_.begin(), start_.end() - 1);
        members_.resize(start_.back());
        for (size_t e = 0; e < elements.size(); ++e)
            if (groupOfElement[e] >= 0) members_[next[static_cast<size_t>(groupOfElement[e])]++] = &elements[e];
    }

    std::span<const T* const> Of(size_t group) const {
        return std::span<const T* const>(members_).subspan(start_[group], start_[group + 1] - start_[group]);
    }

private:
    std::vector<size_t> start_;
    std::vector<const T*> members_;
};

}  // namespace

void OrvikAds::Register() {
    OrvikAdsTemplates::RegisterAll();
    Tandrel::Tandrel::RegisterCrossPromotion(&OrvikAds::AddTo);
}

Tandrel::ICrossPromotion* OrvikAds::AddTo(engine::GameObject& host) {
    if (OrvikAds* existing = host.GetComponent<OrvikAds>()) return existing;
    return host.AddComponent<OrvikAds>();
}

void OrvikAds::Initialize() {
    if (isInitialized) return;
    CacheAdTemplates();
    // A start-up already waiting for the server would build a second catalogue over the first when both
    // replies arrive; requests made meanwhile wait for that one instead.
    if (!fetchRoutine_.IsRunning()) fetchRoutine_ = StartCoroutine(FetchProjectsMeta());
    if (!sceneHookAdded_) {
        engine::SceneManager::activeSceneChanged().Add(this, &OrvikAds::OnSceneChanged);
        sceneHookAdded_ = true;
    }
}

engine::Routine OrvikAds::FetchProjectsMeta() {
    if (SharedUtils::ProjectID == -1) {
        SharedUtils::ShowError_TD(kNoProjectId);
        co_return;
    }
    web::WWWForm form;
    form.AddField("ProjectId", *SharedUtils::ProjectID);
    form.AddSecretField("Signature", *SharedUtils::Signature);
    form.AddField("Platform", std::string(Shared::EnumName(*SharedUtils::Platform)));
    form.AddField("Brand", std::string(Shared::EnumName(*SharedUtils::Brand)));
    form.AddField("Category", std::string(Shared::EnumName(*SharedUtils::Category)));
    auto request = web::WebRequest::Post(OrvikURLs::FETCH_CROSSPROMO(), std::move(form));
    request->Send();
    co_await engine::WaitFor(request);
    if (request->result() != web::WebRequest::Result::Success) {
        SharedUtils::ShowError_TD(request->error());
        co_return;
    }
    std::optional<ProjectList> list = ParseProjectList(request->downloadHandler().text());
    if (!list) co_return;
    // Awaited rather than started on its own, so that the start-up counts as in flight until the catalogue
    // is built.
    co_await ConfigureBaseAds(std::move(list->projectIds), std::move(list->promoTexts));
}

std::optional<OrvikAds::ProjectList> OrvikAds::ParseProjectList(const std::string& reply) {
    if (SharedUtils::HasError_TD(reply)) return std::nullopt;
    // Only the id line is rewritten; the others are read where they lie.
    const std::vector<std::string_view> lines = SharedUtils::SplitLines(reply);
    std::string idLine(lines[0]);
    ReplaceAll(idLine, "Id", "Project");
    if (reply.find(kNoPromoMessage) != std::string::npos) return std::nullopt;
    std::optional<CheckedList<CrossPromoId>> checkedIds;
    std::optional<CheckedList<PromoText>> checkedTexts;
    if (lines.size() < 2 || !(checkedIds = CheckList<CrossPromoId>(idLine, kProjectIdMembers)) ||
        !(checkedTexts = CheckList<PromoText>(lines[1], kPromoTextMembers))) {
        SharedUtils::ShowError_TD("Cross-promotion project list is not in the expected form: " + reply);
        return std::nullopt;
    }
    const std::vector<CrossPromoId> ids = std::move(*checkedIds).Take();
    ProjectList list;
    list.promoTexts = std::move(*checkedTexts).Take();
    list.projectIds.reserve(ids.size());
    for (const CrossPromoId& id : ids) list.projectIds.push_back(id.Project);
    return list;
}

std::optional<std::vector<CrossPromoURL>> OrvikAds::ParseAdFiles(const std::string& reply) {
    if (SharedUtils::HasError_TD(reply)) {
        SharedUtils::ShowError_TD(reply);
        return std::nullopt;
    }
    std::optional<CheckedList<CrossPromoURL>> checked = CheckList<CrossPromoURL>(reply, kAdFileMembers);
    if (!checked) {
        SharedUtils::ShowError_TD("Cross-promotion ad-file list is not in the expected form: " + reply);
        return std::nullopt;
    }
    return std::move(*checked).Take();
}

engine::Routine OrvikAds::ConfigureBaseAds(std::vector<int> projectIds, std::vector<PromoText> promoTxt) {
    // An empty project list is asked about all the same (no "ProjectId" fields, "Count" 0), as the kit server
    // expects; the empty catalogue is then reported once its answer is in.
    web::WWWForm form;
    for (size_t k = 0; k < projectIds.size(); ++k) form.AddField("ProjectId" + std::to_string(k + 1), projectIds[k]);
    form.AddSecretField("Signature", *SharedUtils::Signature);
    form.AddField("Platform", std::string(Shared::EnumName(*SharedUtils::Platform)));
    form.AddField("Count", static_cast<int>(projectIds.size()));
    auto request = web::WebRequest::Post(OrvikURLs::FETCH_CROSSPROMO_AD(), std::move(form));
    request->Send();
    co_await engine::WaitFor(request);
    if (request->result() != web::WebRequest::Result::Success) {
        SharedUtils::ShowError_TD(request->error());
        co_return;
    }
    std::optional<std::vector<CrossPromoURL>> records = ParseAdFiles(request->downloadHandler().text());
    if (!records) co_return;
    if (isInitialized) co_return;  // built meanwhile by another start-up; keep that catalogue
    BuildCatalogue(projectIds, promoTxt, *records);
    ShuffleAdCounters();
    CleanExtraAds();
    if (adData.empty()) {
        SharedUtils::ShowWarning_TD(kNoIdsFetched);
        co_return;
    }
    if (!OnAdsInitialized->empty()) OnAdsInitialized->Invoke();
    if (OrvikAdsMediation::IsEnabled(AdTypes::ICON)) RequestIconAd();
    if (OrvikAdsMediation::IsEnabled(AdTypes::BANNER)) RequestBanneAd();
    if (OrvikAdsMediation::IsEnabled(AdTypes::INTERSTITIAL)) RequestInterstitialAd();
    if (OrvikAdsMediation::IsEnabled(AdTypes::INTERSTITIALVIDEO)) RequestInterstitialVideoAd();
    if (OrvikAdsMediation::IsEnabled(AdTypes::VIDEO)) RequestVideoAd();
    if (OrvikAdsMediation::IsEnabled(AdTypes::NATIVE)) RequestNativeAd();
    if (OrvikAdsMediation::IsEnabled(AdTypes::NATIVEVIDEO)) RequestNativeVideoAd();
}

void OrvikAds::BuildCatalogue(const std::vector<int>& projectIds, const std::vector<PromoText>& promoTxt,
                              const std::vector<CrossPromoURL>& records) {
    projects = projectIds;
    // A rebuild replaces the catalogue: the kind lists hold positions in adData, which restart at 0.
    adData.clear();
    for (std::vector<int>* list :
         {&IconAds, &BannerAds, &InterstitialAds, &InterstitialVideoAds, &VideoAds, &NativeAds, &NativeVideoAds})
        list->clear();
    // Each game's records and messages, in reply order, gathered once into one array each rather than the
    // whole reply scanned for every game (quadratic on a large publisher's reply) or a list made per game.
    // A game listed twice is one group, found by its first position.
    std::unordered_map<int, int> groupOf;
    groupOf.reserve(projects.size());
    for (size_t i = 0; i < projects.size(); ++i) groupOf.try_emplace(projects[i], static_cast<int>(i));
    const Grouped<CrossPromoURL> recordsOf(records, groupOf, projects.size());
    const Grouped<PromoText> messagesOf(promoTxt, groupOf, projects.size());
    adData.resize(projects.size());
    for (size_t i = 0; i < projects.size(); ++i) {
        const int index = static_cast<int>(i);
        AdData& entry = adData[i];
        entry.project = projects[i];
        const size_t group = static_cast<size_t>(groupOf.find(projects[i])->second);
        const std::span<const CrossPromoURL* const> mine = recordsOf.Of(group);
        if (mine.empty()) continue;
        const CrossPromoURL& firstRecord = *mine.front();
        entry.name = firstRecord.Name;
        entry.downloadLink = firstRecord.DownloadLink;
        if (const std::span<const PromoText* const> messages = messagesOf.Of(group); !messages.empty()) {
            entry.promoMessage.emplace();
            entry.promoMessage->reserve(messages.size());
            for (const PromoText* text : messages) entry.promoMessage->push_back(text->PromoMessage);
        }
        // Each link list is sized once before it is filled.
        size_t interstitials = 0, videos = 0, interstitialVideos = 0;
        for (const CrossPromoURL* record : mine) {
            interstitials += record->AdType == static_cast<int>(AdTypes::INTERSTITIAL);
            videos += record->AdType == static_cast<int>(AdTypes::VIDEO);
            interstitialVideos += record->AdType == static_cast<int>(AdTypes::INTERSTITIALVIDEO);
        }
        entry.interstitialFileLink.reserve(interstitials);
        entry.videoFileLink.reserve(videos);
        entry.interstitialVideoLink.reserve(interstitialVideos);
        for (const CrossPromoURL* record : mine) {
            if (record->AdType == static_cast<int>(AdTypes::INTERSTITIAL))
                entry.interstitialFileLink.push_back(record->FileLink);
            else if (record->AdType == static_cast<int>(AdTypes::VIDEO))
                entry.videoFileLink.push_back(record->FileLink);
            else if (record->AdType == static_cast<int>(AdTypes::INTERSTITIALVIDEO))
                entry.interstitialVideoLink.push_back(record->FileLink);
        }
        for (const CrossPromoURL* record : mine) {
            if (record->AdType == static_cast<int>(AdTypes::ICON)) entry.iconFileLink = record->FileLink;
            if (record->FileLink.empty()) continue;
            for (const Kind& kind : Kinds())
                if (record->AdType == static_cast<int>(kind.source)) AddOnce(this->*kind.list, index);
        }
    }
    isInitialized = true;
}

std::vector<std::string> OrvikAds::GetLinks(int project, int adType, const std::vector<CrossPromoURL>& url) {
    std::vector<std::string> links;
    for (const CrossPromoURL& record : url)
        if (record.AdType == adType && record.Project == project) links.push_back(record.FileLink);
    return links;
}

std::optional<std::vector<std::string>> OrvikAds::GetPromoMessages(int project,
                                                                   const std::vector<PromoText>& promoText) {
    std::vector<std::string> messages;
    for (const PromoText& text : promoText)
        if (text.Project == project) messages.push_back(text.PromoMessage);
    if (messages.empty()) return std::nullopt;
    return messages;
}

std::string OrvikAds::GetPromoText(int adIndex) const {
    if (adIndex < 0 || static_cast<size_t>(adIndex) >= adData.size()) return {};
    const auto& messages = adData[static_cast<size_t>(adIndex)].promoMessage;
    // A game without messages still fills the views' promo line: with nothing rather than a made-up text.
    if (!messages || messages->empty()) return {};
    const int pick = engine::Random::Range(0, static_cast<int>(messages->size()));
    return (*messages)[static_cast<size_t>(pick)];
}

void OrvikAds::OnDestroy() {
    // The class-wide events outlive this component; nothing may call into it once it is gone.
    OnVideoAdReady->RemoveAll(this);
    OnAdsInitialized->RemoveAll(this);
    if (sceneHookAdded_ && engine::Engine::HasCurrent()) engine::SceneManager::activeSceneChanged().RemoveAll(this);
}

}  // namespace OrvikInteractive::OrvikAds
