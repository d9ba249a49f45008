// The cross-promotion's two requests: "/orvikads/scripts/fetchcpproject.php" answers the games a project
// promotes and their promo messages, "/orvikads/scripts/fetchcpadurl.php" the media files of the games
// asked for. The media themselves are plain files of the data folder under orvikads/ads/.
//
// Data folder layout:
//   orvikads/catalogue.json   {"Games": [{"Id": 21, "Name": "...", "DownloadLink": "market://...",
//                                         "PromoMessages": ["..."],
//                                         "Files": [{"AdType": 1, "FileLink": "21/icon.png"}, ...]}, ...],
//                              "Promotions": {"17": [21, 22]}}
//                             "Promotions" is optional: a project without an entry promotes every game but
//                             itself. AdType numbers: 1 icon, 2 interstitial image, 4 video, 7 interstitial
//                             video.
//   orvikads/projects/<id>.txt  when present, the project-list reply for that project, as it stands
//   orvikads/adurls.txt         when present, the ad-file reply, as it stands (both to rehearse odd replies)
//   orvikads/ads/<FileLink>     the media, served by the static GET route
//
// The project list passes the project checks of ProjectRecords (the requesting project must be registered
// with its signature and store). Replies: the project list is two lines, {"Data":[{"Id":21},...]} and
// {"Data":[{"Project":21,"PromoMessage":"..."},...]}; "No Promo Message Synced" when none of the promoted
// games has a message. The ad-file list is {"Data":[{"Name","Project","AdType","FileLink","DownloadLink"}...]}
// in the order of the requested ids, each game's files in catalogue order.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tools/kit-server/Endpoints.h"
#include "tools/kit-server/ProjectRecords.h"

namespace kitserver {

namespace {

using nlohmann::ordered_json;

constexpr const char* kCatalogue = "orvikads/catalogue.json";
constexpr const char* kDamaged = "Cross promotion lookup failed: the catalogue is damaged.";
constexpr std::string_view kStores[] = {"Google", "Apple", "Amazon", "UDP"};

bool IsDigits(std::string_view text) {
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The catalogue's games, or nullopt when the file is missing (`missing` set) or damaged.
std::optional<ordered_json> LoadGames(const EndpointRequest& request, bool& missing) {
    missing = false;
    std::optional<std::string> text = request.ReadDataFile(kCatalogue);
    if (!text) {
        missing = true;
        return std::nullopt;
    }
    ordered_json root = ordered_json::parse(*text, nullptr, false);
    if (!root.is_object() || !root.contains("Games") || !root["Games"].is_array()) return std::nullopt;
    for (const auto& game : root["Games"])
        if (!game.is_object() || !game.contains("Id") || !game["Id"].is_number_integer()) return std::nullopt;
    return root;
}

std::vector<long long> PromotedIds(const ordered_json& root, long long requester) {
    std::vector<long long> ids;
    if (auto promotions = root.find("Promotions"); promotions != root.end() && promotions->is_object()) {
        if (auto list = promotions->find(std::to_string(requester)); list != promotions->end() && list->is_array()) {
            for (const auto& id : *list)
                if (id.is_number_integer()) ids.push_back(id.get<long long>());
            return ids;
        }
    }
    for (const auto& game : root["Games"]) {
        const long long id = game["Id"].get<long long>();
        if (id != requester) ids.push_back(id);
    }
    return ids;
}

const ordered_json* FindGame(const ordered_json& root, long long id) {
    for (const auto& game : root["Games"])
        if (game["Id"].get<long long>() == id) return &game;
    return nullptr;
}

std::string StringMember(const ordered_json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string Dump(const ordered_json& value) {
    return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

EndpointReply ProjectList(const EndpointRequest& request) {
    std::string refusal;
    auto project = ProjectRecords::Check(request, {"ProjectId", "Signature", "Platform", "Brand", "Category"}, refusal);
    if (!project) return EndpointReply::Text(refusal);
    if (std::optional<std::string> raw = request.ReadDataFile("orvikads/projects/" + project->id + ".txt"))
        return EndpointReply::Text(*raw);
    bool missing = false;
    std::optional<ordered_json> root = LoadGames(request, missing);
    if (!root) return EndpointReply::Text(missing ? "No Promo Message Synced" : kDamaged);
    ordered_json ids = ordered_json::array();
    ordered_json messages = ordered_json::array();
    for (long long id : PromotedIds(*root, std::stoll(project->id))) {
        const ordered_json* game = FindGame(*root, id);
        if (!game) continue;
        ids.push_back({{"Id", id}});
        if (auto promo = game->find("PromoMessages"); promo != game->end() && promo->is_array()) {
            for (const auto& message : *promo)
                if (message.is_string()) messages.push_back({{"Project", id}, {"PromoMessage", message}});
        }
    }
    if (messages.empty()) return EndpointReply::Text("No Promo Message Synced");
    return EndpointReply::Text(Dump({{"Data", ids}}) + "\n" + Dump({{"Data", messages}}));
}

EndpointReply AdFiles(const EndpointRequest& request) {
    for (std::string_view field : {"Signature", "Platform", "Count"}) {
        if (!request.HasField(field)) return EndpointReply::Text("Request failed: missing field " + std::string(field));
    }
    if (request.Field("Signature").empty()) return EndpointReply::Text("Invalid Request! Signature mismatch.");
    const std::string platform = request.Field("Platform");
    if (std::find(std::begin(kStores), std::end(kStores), platform) == std::end(kStores))
        return EndpointReply::Text("Invalid Request! Unknown Platform.");
    const std::string countText = request.Field("Count");
    if (!IsDigits(countText)) return EndpointReply::Text("Invalid Request! The Count must be a number.");
    const long long count = std::stoll(countText);
    std::vector<long long> requested;
    for (long long k = 1; k <= count; ++k) {
        const std::string name = "ProjectId" + std::to_string(k);
        if (!request.HasField(name)) return EndpointReply::Text("Request failed: missing field " + name);
        const std::string id = request.Field(name);
        if (!IsDigits(id)) return EndpointReply::Text("Invalid Request! " + name + " must be a project number.");
        requested.push_back(std::stoll(id));
    }
    if (std::optional<std::string> raw = request.ReadDataFile("orvikads/adurls.txt")) return EndpointReply::Text(*raw);
    bool missing = false;
    std::optional<ordered_json> root = LoadGames(request, missing);
    if (!root) return EndpointReply::Text(missing ? "Sorry, no cross promotion catalogue is set up." : kDamaged);
    ordered_json files = ordered_json::array();
    for (long long id : requested) {
        const ordered_json* game = FindGame(*root, id);
        if (!game) continue;
        auto list = game->find("Files");
        if (list == game->end() || !list->is_array()) continue;
        for (const auto& file : *list) {
            if (!file.is_object() || !file.contains("AdType") || !file["AdType"].is_number_integer()) continue;
            files.push_back({{"Name", StringMember(*game, "Name")},
                             {"Project", id},
                             {"AdType", file["AdType"]},
                             {"FileLink", StringMember(file, "FileLink")},
                             {"DownloadLink", StringMember(*game, "DownloadLink")}});
        }
    }
    return EndpointReply::Json(Dump({{"Data", files}}));
}

}  // namespace

void RegisterCrossPromoEndpoints(EndpointRegistry& registry) {
    registry.Add("/orvikads/scripts/fetchcpproject.php",
                 "fields ProjectId, Signature, Platform, Brand, Category; the promoted ids and promo messages of "
                 "orvikads/catalogue.json (orvikads/projects/<id>.txt as it stands when present)",
                 ProjectList);
    registry.Add("/orvikads/scripts/fetchcpadurl.php",
                 "fields ProjectId1..N, Signature, Platform, Count; the media records of those games in "
                 "orvikads/catalogue.json (orvikads/adurls.txt as it stands when present)",
                 AdFiles);
}

}  // namespace kitserver
