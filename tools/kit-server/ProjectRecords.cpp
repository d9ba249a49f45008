/*
 * Decides whether a request may have a project's data, and loads that project's record if so.
 * Check goes from cheap to costly: required fields, the form of the id and store name, then the
 * record file, its signature, its store list and its Record member. The first failure sets the
 * refusal text and ends the run. No state is kept, so the file is read afresh for each request
 * that gets that far.
 */
#include "tools/kit-server/ProjectRecords.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace kitserver {

namespace {

constexpr std::string_view kStores[] = {"Google", "Apple", "Amazon", "UDP"};

// At most nine digits, so the largest id is 999999999. Callers keep the id as text: "007" and "7"
// name different files.
bool IsDigits(std::string_view text) {
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Visits every position of the longer text and gathers differences without an early exit. Unequal
// lengths start difference at 1, because the zero padding alone would make "a" equal to "a"
// followed by a zero byte.
bool ProjectRecords::SameSecret(std::string_view a, std::string_view b) {
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    const size_t length = std::max(a.size(), b.size());
    for (size_t i = 0; i < length; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        difference |= static_cast<unsigned char>(x ^ y);
    }
    return difference == 0;
}

std::optional<ProjectRecord> ProjectRecords::Check(const EndpointRequest& request,
                                                   const std::vector<std::string_view>& requiredFields,
                                                   std::string& refusal) {
    for (std::string_view field : requiredFields) {
        if (!request.HasField(field)) {
            refusal = "Request Failed: missing field " + std::string(field);
            return std::nullopt;
        }
    }
    ProjectRecord project;
    project.id = request.Field("ProjectId");
    project.platform = request.Field("Platform");
    // Must come before the id goes into a file name below; digits alone cannot lead out of the
    // projects folder.
    if (!IsDigits(project.id)) {
        refusal = "Invalid Request! The ProjectId must be a project number.";
        return std::nullopt;
    }
    if (std::find(std::begin(kStores), std::end(kStores), project.platform) == std::end(kStores)) {
        refusal = "Invalid Request! Unknown Platform.";
        return std::nullopt;
    }
    std::optional<std::string> text = request.ReadDataFile("gdk/projects/" + project.id + ".json");
    if (!text) {
        refusal = "Sorry, Invalid ProjectId: no project is registered under it.";
        return std::nullopt;
    }
    // With exceptions turned off, malformed JSON yields a discarded value, which is not an object
    // and so falls into the damaged-record refusal.
    const nlohmann::ordered_json root = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (!root.is_object() || !root.contains("Signature") || !root["Signature"].is_string()) {
        refusal = "Project lookup Failed: the project record is damaged.";
        return std::nullopt;
    }
    // Placed ahead of the store and Record checks, so only requests with the right signature see
    // the refusals of those two.
    if (!SameSecret(request.Field("Signature"), root["Signature"].get<std::string>())) {
        refusal = "Invalid Request! Signature mismatch.";
        return std::nullopt;
    }
    // A missing Platforms member, or one that is no array, leaves this false and is refused as a
    // mismatch, not as a damaged record.
    bool storeListed = false;
    if (auto platforms = root.find("Platforms"); platforms != root.end() && platforms->is_array()) {
        for (const auto& name : *platforms)
            if (name.is_string() && name.get<std::string>() == project.platform) storeListed = true;
    }
    if (!storeListed) {
        refusal = "Platform mismatch: Invalid Platform " + project.platform + " for this project.";
        return std::nullopt;
    }
    if (auto record = root.find("Record"); record != root.end() && record->is_object()) {
        // The ordered JSON type keeps the members in the order of the file.
        project.recordJson = record->dump();
    } else {
        refusal = "Project lookup Failed: the project record is damaged.";
        return std::nullopt;
    }
    return project;
}

}  // namespace kitserver
