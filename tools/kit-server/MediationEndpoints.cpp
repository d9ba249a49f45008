// The ad mediation's id fetch: "/em/fetchServerAdIds.php" answers, after the checks of ProjectRecords, the
// project's banner records and ad ids as two lines, {"Data": [BannerData...]} and {"Data": [AdIdData...]},
// or "No Data" when the project has none.
#include <nlohmann/json.hpp>

#include "tools/kit-server/Endpoints.h"
#include "tools/kit-server/ProjectRecords.h"

namespace kitserver {

void RegisterMediationEndpoints(EndpointRegistry& registry) {
    registry.Add(
        "/em/fetchServerAdIds.php",
        "fields Signature, ProjectId, Platform; two lines from em/adids/<id>.json (or em/adids/<id>.txt as it stands)",
        [](const EndpointRequest& request) {
            std::string refusal;
            auto project = ProjectRecords::Check(request, {"Signature", "ProjectId", "Platform"}, refusal);
            if (!project) return EndpointReply::Text(refusal);
            if (std::optional<std::string> verbatim = request.ReadDataFile("em/adids/" + project->id + ".txt"))
                return EndpointReply::Text(*verbatim);
            std::optional<std::string> text = request.ReadDataFile("em/adids/" + project->id + ".json");
            if (!text) return EndpointReply::Text("No Data");
            const nlohmann::ordered_json root = nlohmann::ordered_json::parse(*text, nullptr, false);
            if (!root.is_object()) return EndpointReply::Text("Id lookup Failed: the id record is damaged.");
            auto listOf = [&root](const char* member) {
                auto it = root.find(member);
                return it != root.end() && it->is_array() ? *it : nlohmann::ordered_json::array();
            };
            const nlohmann::ordered_json banners = {{"Data", listOf("BannerData")}};
            const nlohmann::ordered_json ids = {{"Data", listOf("AdIdData")}};
            if (banners["Data"].empty() && ids["Data"].empty()) return EndpointReply::Text("No Data");
            return EndpointReply::Text(banners.dump() + "\n" + ids.dump());
        });
}

}  // namespace kitserver
