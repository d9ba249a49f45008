#pragma once
// The project records of the kit's endpoints ("/gdk/fetchproject.php", "/gdk/fetchadplacements.php",
// "/em/fetchServerAdIds.php") and the checks every one of those requests passes first.
//
// Data folder layout (all files optional; what is missing gives the error text below):
//   gdk/projects/<id>.json        {"Signature": "...", "Platforms": ["Google", ...], "Record": {...}}
//                                 the developer signature requests must carry, the stores the project is set
//                                 up for, and the project record the first endpoint sends as it stands
//   gdk/placements/<id>-<Platform>.json, else gdk/placements/<id>.json
//                                 the placement list ({"Data": [...]}), sent as it stands
//   em/adids/<id>.json            {"BannerData": [...], "AdIdData": [...]}, sent as two lines
//   em/adids/<id>.txt             when present, sent as it stands instead (to rehearse odd replies)
//
// Refusals are the kit server's error texts, each carrying one of the words the game looks for:
//   a missing field            "Request failed: missing field <name>"
//   a project id that is no number, an unknown store name, a wrong signature
//                              "Invalid Request! ..." ("... Signature mismatch." for the signature)
//   no record for the id       "Sorry, no project is registered under this ProjectId."
//   a store the project lacks  "Platform mismatch: this project is not set up for <name>."
//   an unreadable record       "Project lookup failed: the project record is damaged."
// The signature is compared, never echoed: no reply or error text contains it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/kit-server/EndpointRegistry.h"

namespace kitserver {

struct ProjectRecord {
    std::string id;  // as sent, digits only
    std::string platform;
    std::string recordJson;  // the "Record" member, compact
};

class ProjectRecords {
public:
    // The project the request names when every check passes; otherwise nullopt and `refusal` holds the
    // error text to answer with.
    static std::optional<ProjectRecord> Check(const EndpointRequest& request,
                                              const std::vector<std::string_view>& requiredFields,
                                              std::string& refusal);
    // Equal texts, in time independent of where they differ.
    static bool SameSecret(std::string_view a, std::string_view b);
};

}  // namespace kitserver
