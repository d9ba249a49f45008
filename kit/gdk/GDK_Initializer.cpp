/*
 * Two coroutines post a form to the kit server, and two static Apply functions turn the reply
 * texts into overrides of the GDKSettings singleton. Start launches the project request; only a
 * good reply to it launches the placements request and then calls the mediation function held in a
 * shared slot. Each Apply function reads and checks its reply into locals before it writes any
 * setting, so a rejected reply leaves the settings as they were.
 */
#include "kit/gdk/GDK_Initializer.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "kit/gdk/AdPlacementsServer.h"
#include "kit/gdk/GDKSettings.h"
#include "kit/gdk/GDKVariables.h"
#include "kit/shared/JsonHelper.h"
#include "kit/shared/SharedUtils.h"
#include "platform/app/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PerEngine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Settings.h"
#include "platform/storage/JsonHelpers.h"
#include "platform/web/WebRequest.h"
#include "platform/web/WebSettings.h"

namespace OrvikInteractive::RozoVuvOze {

using Shared::EnumName;
using Shared::EnumText;
using Shared::SharedUtils;

namespace {

// Returns a reference so that SetMediationInitializer can assign through it, while the readers
// take a copy of the pointer. The static inside the function is built on first use, so a caller
// that runs early still finds the slot ready.
GDK_Initializer::MediationInitializer& InitializerSlot() {
    static engine::PerEngine<GDK_Initializer::MediationInitializer> initializer;
    return *initializer;
}

// " <id> - Platform: <name>", the tail of every message about the two requests.
std::string ProjectTail() {
    const GDKSettings& s = GDKSettings::Instance();
    return std::to_string(s.ProjectID) + GDK_Initializer::kPlatformSeparator + EnumText(s.Platform);
}

// Both requests identify the project with the same fields; only the project request adds the
// version. The signature must keep going in through AddSecretField, since the header promises that
// it is never logged.
web::WWWForm IdentityForm(bool withVersion) {
    const GDKSettings& s = GDKSettings::Instance();
    web::WWWForm form;
    form.AddField("ProjectId", std::to_string(s.ProjectID));
    form.AddSecretField("Signature", s.UserSignature);
    if (withVersion) form.AddField("Version", engine::Application::version());
    form.AddField("Platform", std::string(EnumName(s.Platform)));
    return form;
}

bool Failed(const web::WebRequest& request) {
    return request.result() != web::WebRequest::Result::Success;
}

// A campaign number the enumeration does not know keeps the current setting instead of becoming a value no
// reader handles.
CampaignType CampaignOrCurrent(int number, CampaignType current, const char* member) {
    if (std::optional<CampaignType> value = Shared::EnumFromValue<CampaignType>(number)) return *value;
    engine::Log::Warning(std::string("GDK_Initializer: the project record's ") + member + " " + std::to_string(number) +
                         " is no campaign type; keeping the current setting");
    return current;
}

}  // namespace

void GDK_Initializer::Start() {
    // ApplyProjectRecord publishes the settings again only after a good reply. Without this first
    // call a failed request would leave SharedUtils without the shipped values.
    GDKSettings::OverrideSharedData();
    // The splash scene moves on without waiting for the server; a reply that comes after it is still
    // applied, so the requests must not end with the scene.
    engine::SceneManager::DontDestroyOnLoad(transform()->root()->gameObject());
    StartCoroutine(FetchProjectData());
}

engine::Routine GDK_Initializer::FetchProjectData() {
    // An id of -1 means that none is assigned. The check comes before the form is built, so
    // nothing is sent for such a project.
    if (GDKSettings::Instance().ProjectID == -1) {
        SharedUtils::ShowError_GDK(kNoProjectId);
        co_return;
    }
    auto request = web::WebRequest::Post(KitServerUrl(kProjectPath), IdentityForm(true));
    request->Send();
    // The wait ends on failure as well as on success, so the result has to be tested before the
    // reply text is used.
    co_await engine::WaitFor(request);

    if (Failed(*request)) {
        SharedUtils::ShowError_GDK(request->error());
        co_return;
    }
    // The text goes into a local string because the request is released next and
    // ApplyProjectRecord only views the characters it is given.
    const std::string reply = request->downloadHandler().text();
    request.reset();
    if (!ApplyProjectRecord(reply)) co_return;

    // The placements request goes out (up to its wait) before the mediation start is asked for.
    StartCoroutine(FetchAdPlacements());
    // The slot is read here and not in Start, so a function installed while the request was under
    // way is still called. A null pointer takes the else branch, which only warns.
    if (MediationInitializer initializer = InitializerSlot()) {
        initializer();
    } else {
        SharedUtils::ShowWarning_GDK("No mediation layer to initialise; ads start on the first ad call");
    }
}

engine::Routine GDK_Initializer::FetchAdPlacements() {
    // Tested again because this routine is public and can be started without FetchProjectData.
    if (GDKSettings::Instance().ProjectID == -1) {
        SharedUtils::ShowError_GDK(kNoProjectId);
        co_return;
    }
    auto request = web::WebRequest::Post(KitServerUrl(kPlacementsPath), IdentityForm(false));
    request->Send();
    co_await engine::WaitFor(request);

    if (Failed(*request)) {
        SharedUtils::ShowError_GDK(request->error());
        co_return;
    }
    const std::string reply = request->downloadHandler().text();
    request.reset();
    // The result is dropped on purpose: no step depends on it, and ApplyAdPlacements logs its own
    // outcome.
    ApplyAdPlacements(reply);
}

bool GDK_Initializer::ApplyProjectRecord(std::string_view reply) {
    // With false the word "failed" counts as an error text too; ApplyAdPlacements passes true to
    // exempt it.
    if (SharedUtils::HasError_GDK(reply, false)) {
        SharedUtils::ShowError_GDK(kProjectNotSynced + ProjectTail());
        return false;
    }
    // The record is parsed into a fresh object, not into the live settings. A member the parse
    // does not set therefore carries the initial value of GDKVariables into the override, not the
    // current setting.
    GDKVariables variables;
    if (!engine::JsonHelpers::ParseWithOverwrite(reply, variables)) {
        // Not an error text and not a record either (a proxy's page, a cut-off reply): nothing to apply.
        SharedUtils::ShowError_GDK("The project record reply is not a JSON object; keeping the shipped settings");
        return false;
    }
    // This refers to the same singleton that the override below changes. The fallbacks still see
    // the old campaign values, because both CampaignOrCurrent calls finish before the override
    // starts.
    const GDKSettings& current = GDKSettings::Instance();
    GDKSettings::OverrideProjectSettings(
        variables.TestAds, variables.ShowAds, variables.ShowCrossPromo, variables.EnableLog,
        CampaignOrCurrent(variables.CampaignType, current.CampaignType, "CampaignType"),
        CampaignOrCurrent(variables.CampaignOverride, current.ReceiveUniversalAds, "CampaignOverride"));
    SharedUtils::ShowMessage_GDK(kProjectFetched + ProjectTail());
    // Publishes once more, so that SharedUtils follows the values just fetched instead of those
    // from Start.
    GDKSettings::OverrideSharedData();
    return true;
}

bool GDK_Initializer::ApplyAdPlacements(std::string_view reply) {
    // "failed" is no error word here: a valid list names the placement LevelFailed.
    if (SharedUtils::HasError_GDK(reply, true)) {
        SharedUtils::ShowError_GDK(kPlacementsNotSynced + ProjectTail());
        return false;
    }
    // An empty optional means that no list could be read. A list with no entries is a different
    // case: the loop does nothing and OverridePlacements receives an empty vector.
    std::optional<std::vector<AdPlacementsServer>> received = JsonHelper::FromJson<AdPlacementsServer>(reply);
    if (!received) {
        SharedUtils::ShowError_GDK("The ad placements reply holds no placement list; keeping the shipped placements");
        return false;
    }
    // The converted entries are gathered aside so that the list is taken whole or not at all. If
    // the third of five entries is unknown, the two already converted are thrown away and the
    // settings are not touched.
    std::vector<AdPlacements> placements;
    placements.reserve(received->size());
    for (const AdPlacementsServer& entry : *received) {
        std::optional<AdPlacements> placement = entry.ToAdPlacements();
        if (!placement) {
            engine::Log::Warning(
                "GDK_Initializer: the ad placements reply names a placement or type the kit does "
                "not know; keeping the shipped placements");
            return false;
        }
        placements.push_back(*placement);
    }
    GDKSettings::OverridePlacements(std::move(placements));
    SharedUtils::ShowMessage_GDK(kPlacementsFetched + ProjectTail());
    return true;
}

// Replaces whatever was installed before. The slot is read once the project record has been
// applied, so a function installed later than that is not called for that request.
void GDK_Initializer::SetMediationInitializer(MediationInitializer initializer) {
    InitializerSlot() = initializer;
}

GDK_Initializer::MediationInitializer GDK_Initializer::mediationInitializer() {
    return InitializerSlot();
}

std::string GDK_Initializer::KitServerUrl(std::string_view path) {
    // A base the app has set wins, because the setting is looked up only when there is none. The
    // address found is registered as the base, so later calls skip the lookup.
    if (!web::WebSettings::HasBase(kKitServerBase)) {
        if (std::optional<std::string> base = engine::Settings::Get(kKitServerSetting))
            web::WebSettings::SetBase(kKitServerBase, *base);
    }
    return web::WebSettings::Url(kKitServerBase, path);
}

}  // namespace OrvikInteractive::RozoVuvOze
