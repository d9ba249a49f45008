#pragma once
// The project records of the kit's endpoints ("/gdk/fetchproject.php", "/gdk/fetchadplacements.php",
// "/em/fetchServerAdIds.php") and the checks every one of those requests passes first.
//
// Data folder layout (all files optional; what is missing gives the error text below):
//   gdk/projects/<id>.json        {"Signature": "...", "Platforms": ["Google", ...], "Record": {...}}
//                                 the developer signature requests must carry, the stores the project is set
//                                 up for, and the project record "/gdk/fetchproject.php" answers
//   gdk/placements/<id>-<Platform>.json, else gdk/placements/<id>.json
//                                 the placement list ({"Data": [...]}), sent as it stands
//   em/adids/<id>.json            {"BannerData": [...], "AdIdData": [...]}, sent as two lines
//   gdk/projects/<id>.txt, gdk/placements/<id>.txt, em/adids/<id>.txt
//                                 when present, sent as they stand instead of the endpoint's own answer, once
//                                 the checks have passed (to rehearse error texts and odd replies)
//
// Refusals are error texts of the kit server. Each carries a word both kit clients look for: the project
// sync looks for "failed", "sorry", "invalid" or "mismatch" in any case, the mediation for "Failed" or
// "Invalid" exactly.
//   a missing field            "Request Failed: missing field <name>"
//   a project id that is no number, an unknown store name, a wrong signature
//                              "Invalid Request! ..." ("... Signature mismatch." for the signature)
//   no record for the id       "Sorry, Invalid ProjectId: no project is registered under it."
//   a store the project lacks  "Platform mismatch: Invalid Platform <name> for this project."
//   an unreadable record       "Project lookup Failed: the project record is damaged."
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
