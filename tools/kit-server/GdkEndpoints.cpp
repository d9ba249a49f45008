// The game development kit's project sync: "/gdk/fetchproject.php" answers the project record and
// "/gdk/fetchadplacements.php" the placement list, both after the checks of ProjectRecords.
#include "tools/kit-server/Endpoints.h"
#include "tools/kit-server/ProjectRecords.h"

namespace kitserver {

// Both handlers run the checks first, then look for a verbatim .txt, then give their usual answer.
// By then Check has limited the id to digits and the platform to a fixed list of stores, so
// neither can add a slash or a dot to the file names built from them.
void RegisterGdkEndpoints(EndpointRegistry& registry) {
    registry.Add(
        "/gdk/fetchproject.php",
        "fields ProjectId, Signature, Version, Platform; the \"Record\" of gdk/projects/<id>.json (or <id>.txt)",
        [](const EndpointRequest& request) {
            std::string refusal;
            // Version only has to be present: neither this handler nor Check reads its value.
            auto project = ProjectRecords::Check(request, {"ProjectId", "Signature", "Version", "Platform"}, refusal);
            if (!project) return EndpointReply::Text(refusal);
            // The .txt replaces the answer but not the checks, so the project's .json must still
            // exist and match.
            if (auto verbatim = request.ReadDataFile("gdk/projects/" + project->id + ".txt"))
                return EndpointReply::Text(*verbatim);
            return EndpointReply::Json(project->recordJson);
        });
    registry.Add("/gdk/fetchadplacements.php",
                 "fields ProjectId, Signature, Platform; gdk/placements/<id>.txt, <id>-<Platform>.json or <id>.json",
                 [](const EndpointRequest& request) {
                     std::string refusal;
                     auto project = ProjectRecords::Check(request, {"ProjectId", "Signature", "Platform"}, refusal);
                     if (!project) return EndpointReply::Text(refusal);
                     if (auto verbatim = request.ReadDataFile("gdk/placements/" + project->id + ".txt"))
                         return EndpointReply::Text(*verbatim);
                     // For project 12 on Google this tries 12-Google.json and then 12.json, so a
                     // store's own list wins over the shared one.
                     std::optional<std::string> list =
                         request.ReadDataFile("gdk/placements/" + project->id + "-" + project->platform + ".json");
                     if (!list) list = request.ReadDataFile("gdk/placements/" + project->id + ".json");
                     if (!list) return EndpointReply::Text("Sorry, no ad placements are registered for this project.");
                     return EndpointReply::Json(*list);
                 });
}

}  // namespace kitserver
