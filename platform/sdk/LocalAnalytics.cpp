/*
 * Turns analytics calls into JSON lines in a shared AnalyticsLog. Initialize must succeed before
 * events are accepted; after that, each event is built as a JSON object, checked against
 * AnalyticsIdRules and appended whether or not it passed. A broken rule adds a warning and a
 * "rejected" member instead of stopping the event.
 */
#include "platform/sdk/LocalAnalytics.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/sdk/AnalyticsIdRules.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/storage/JsonHelpers.h"

namespace engine {

namespace {

constexpr const char* kPrefix = "Analytics: ";

// Each broken rule gives its own warning, but the event keeps only the first reason, so the order
// of the checks in the callers decides which one is written.
void Reject(ordered_json& event, const std::string& reason, const std::string& what) {
    Log::Warning(kPrefix + what + " would be rejected by the analytics service: " + reason);
    if (!event.contains("rejected")) event["rejected"] = reason;
}

}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Undefined:
            return "Undefined";
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // Reached only by a number cast to the enum from outside its list. Leaving out a default case
    // lets compilers warn when an enumerator is added but not handled.
    return "Unknown";
}

LocalAnalytics::LocalAnalytics(std::shared_ptr<AnalyticsLog> log) : log_(std::move(log)) {}

// A failed attempt leaves initialized_ false, so a later call with both keys can still succeed.
// The first success writes the session start line, ahead of events from this object, and further
// calls change nothing.
void LocalAnalytics::Initialize(const std::string& gameKey, const std::string& secretKey) {
    if (initialized_) {
        Log::Warning(std::string(kPrefix) + "already initialised; Initialize ignored");
        return;
    }
    if (gameKey.empty() || secretKey.empty()) {
        Log::Error(std::string(kPrefix) + "a game key and a secret key are needed; not initialised");
        return;
    }
    initialized_ = true;
    Log::Info(std::string(kPrefix) + "initialised with a game key of " + std::to_string(gameKey.size()) +
              " characters and a secret key of " + std::to_string(secretKey.size()) + " characters, session " +
              log_->sessionId());
    log_->Append({{"category", "session"}, {"event", "start"}});
}

void LocalAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                         const std::string& progression02, const std::string& progression03) {
    if (!initialized_) {
        Log::Warning(std::string(kPrefix) + "not initialised; progression event dropped");
        return;
    }
    std::string eventId = ProgressionStatusName(status);
    // Empty levels are skipped without leaving a gap: Complete with "GamePlay", "" and "3" becomes
    // "Complete:GamePlay:3". The id alone therefore doesn't show which level was missing; the
    // separate progression fields do.
    for (const std::string* name : {&progression01, &progression02, &progression03})
        if (!name->empty()) eventId += ":" + *name;
    ordered_json event{{"category", "progression"}, {"status", ProgressionStatusName(status)}, {"eventId", eventId}};
    // Level 1 is written even when empty, as it is the one required level; the other two appear
    // only when given.
    event["progression01"] = progression01;
    if (!progression02.empty()) event["progression02"] = progression02;
    if (!progression03.empty()) event["progression03"] = progression03;

    std::string what = "progression event \"" + eventId + "\"";
    // Undefined and out-of-range statuses are still logged under their printed name, but marked.
    // As the first check, its reason wins over any problem with the names.
    if (status != ProgressionStatus::Start && status != ProgressionStatus::Complete &&
        status != ProgressionStatus::Fail)
        Reject(event, "the status is not Start, Complete or Fail", what);
    if (auto problem = AnalyticsIdRules::CheckProgressionName(progression01))
        Reject(event, "level 1: " + *problem, what);
    if (!progression02.empty())
        if (auto problem = AnalyticsIdRules::CheckProgressionName(progression02))
            Reject(event, "level 2: " + *problem, what);
    if (!progression03.empty()) {
        // Both checks run, so a badly formed level 3 without a level 2 gives two warnings, and the
        // missing level is the reason kept.
        if (progression02.empty()) Reject(event, "level 3 is given without level 2", what);
        if (auto problem = AnalyticsIdRules::CheckProgressionName(progression03))
            Reject(event, "level 3: " + *problem, what);
    }
    Log::Debug(kPrefix + what);
    log_->Append(event);
}

void LocalAnalytics::AddDesignEvent(const std::string& eventId, std::optional<float> value) {
    if (!initialized_) {
        Log::Warning(std::string(kPrefix) + "not initialised; design event dropped");
        return;
    }
    ordered_json event{{"category", "design"}, {"eventId", eventId}};
    std::string what = "design event \"" + eventId + "\"";
    // JSON has no form for NaN or infinity, so such a value is left out and the event marked
    // instead. This runs before the id check, so if both fail the value's reason is the one
    // written.
    if (value) {
        if (std::isfinite(*value))
            event["value"] = JsonHelpers::FloatToJsonNumber(*value);
        else
            Reject(event, "the value is not a finite number", what);
    }
    if (auto problem = AnalyticsIdRules::CheckDesignEventId(eventId)) Reject(event, *problem, what);
    Log::Debug(kPrefix + what);
    log_->Append(event);
}

}  // namespace engine
