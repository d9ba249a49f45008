#pragma once
// GDK_Initializer is the component of the first scene that brings the kit settings in line with the kit
// server. When it starts it publishes the shipped settings to SharedUtils, then asks the server in two
// successive requests for the project's switches and for its ad placements; the answers overwrite the kit
// settings in memory for the rest of the process. A successful project request is also what starts the
// mediation layer, through the mediation hook (the mediation module sits above this one and installs the
// hook when its facade comes to life). The scene does not wait for any of this, and nothing is retried;
// the component's object is kept across scene loads so that replies arriving after the splash scene has
// gone are still applied.
//
// The kit server's address is the web base "kit" (WebSettings); when the app has not set it, the setting
// "web.kit" (--set web.kit=http://...) supplies it. The signature travels in the request body only and is
// never logged.
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace OrvikInteractive::RozoVuvOze {

class GDK_Initializer : public engine::Component {
public:
    static constexpr const char* kProjectPath = "/gdk/fetchproject.php";
    static constexpr const char* kPlacementsPath = "/gdk/fetchadplacements.php";
    static constexpr const char* kKitServerBase = "kit";
    static constexpr const char* kKitServerSetting = "web.kit";

    static constexpr const char* kNoProjectId = "Project Id hasn't been assigned. Please sync this project !";
    static constexpr const char* kProjectNotSynced = "Project record not synced to server for Project ID: ";
    static constexpr const char* kProjectFetched = "Project record fetched from server for Project ID: ";
    static constexpr const char* kPlacementsNotSynced =
        "Project ad placements were not synced to server for Project ID: ";
    static constexpr const char* kPlacementsFetched = "Project ad placements fetched from server for Project ID: ";
    static constexpr const char* kPlatformSeparator = " - Platform: ";

    using MediationInitializer = void (*)();

    void Start() override;

    engine::Routine FetchProjectData();
    engine::Routine FetchAdPlacements();

    // The two replies as the requests apply them, from their text: error texts and malformed replies are
    // logged and change nothing (false); a good reply overrides GDKSettings::Instance() (true). A good
    // project record is what lets the placements request and the mediation start follow.
    static bool ApplyProjectRecord(std::string_view reply);
    static bool ApplyAdPlacements(std::string_view reply);

    // What a successful project request calls to start the mediation layer; null: nothing to start (a
    // kit warning says so). Installed by the mediation facade.
    static void SetMediationInitializer(MediationInitializer initializer);
    static MediationInitializer mediationInitializer();

    // The address of `path` on the kit server: the web base "kit", or the setting "web.kit" when the app
    // set no base. Empty (and a warning) when neither is known.
    static std::string KitServerUrl(std::string_view path);
};

}  // namespace OrvikInteractive::RozoVuvOze
