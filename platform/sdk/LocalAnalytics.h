#pragma once
// LocalAnalytics is the analytics SDK of development builds and tests: every event goes to the AnalyticsLog
// ("analytics.jsonl") as one line, with these fields after the sequence number, time and session:
//   session start  {"category":"session","event":"start"}
//   progression    {"category":"progression","status":"Start","eventId":"Start:GamePlay:12",
//                   "progression01":"GamePlay","progression02":"12"}   (levels given only)
//   design         {"category":"design","eventId":"OrvikAds:Clicked:Apple:BANNER:Name","value":2.5}
// An event whose names break the service's rules (AnalyticsIdRules) is logged as a warning and still
// written, with a "rejected" member giving the reason, so the log shows what the game sent and what the
// service would have dropped. Events before Initialize are dropped with a warning, as the service does.
// The keys are checked (both must be given) and then only their lengths are ever logged.
#include <memory>

#include "platform/sdk/IAnalyticsSdk.h"

namespace engine {

class AnalyticsLog;

class LocalAnalytics : public IAnalyticsSdk {
public:
    explicit LocalAnalytics(std::shared_ptr<AnalyticsLog> log);

    void Initialize(const std::string& gameKey, const std::string& secretKey) override;
    bool isInitialized() const override { return initialized_; }
    void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                             const std::string& progression02 = "", const std::string& progression03 = "") override;
    void AddDesignEvent(const std::string& eventId, std::optional<float> value = std::nullopt) override;

private:
    std::shared_ptr<AnalyticsLog> log_;
    bool initialized_ = false;
};

}  // namespace engine
