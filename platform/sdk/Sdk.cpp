/*
 * Keeps the current SDK implementations in a registry stored as an engine service. The getters
 * fill an empty slot with a local default, the setters replace or empty it, and the registry's
 * frame hook drives the presenter and the ad network. References returned by the getters do not
 * own the object, so they should not be kept across a replacement.
 */
#include "platform/sdk/Sdk.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/HeadlessAdPresenter.h"
#include "platform/sdk/IAdNetworkSdk.h"
#include "platform/sdk/LocalAdNetwork.h"
#include "platform/sdk/LocalAnalytics.h"
#include "platform/sdk/LocalAttribution.h"

namespace engine {

namespace {

class SdkRegistry : public IEngineSystem {
public:
    void OnFrameStart() override {
        double now = Time::realtimeSinceStartup();
        // Copies keep both alive should a handler replace them while they run.
        if (auto presenter = presenter_) presenter->Update(now);
        // Runs after the presenter, so closes it reports during Update are already queued when the
        // network dispatches. An empty slot is skipped here, not filled with a default.
        if (auto network = network_) network->DispatchEvents(now);
    }

    // Creates the log on first need. Analytics, attribution and eventLog() all come through here,
    // so their lines share one log and one session.
    std::shared_ptr<AnalyticsLog>& log() {
        if (!log_) log_ = std::make_shared<AnalyticsLog>();
        return log_;
    }

    std::shared_ptr<IAdNetworkSdk> network_;
    std::shared_ptr<IAnalyticsSdk> analytics_;
    std::shared_ptr<IAttributionSdk> attribution_;
    std::shared_ptr<IAdPresenter> presenter_;

private:
    std::shared_ptr<AnalyticsLog> log_;
};

// Looked up through the current engine on each call, not cached in a static, so a different
// current engine gets its own registry and SDKs.
SdkRegistry& Registry() {
    return *Engine::Current().GetOrAddService<SdkRegistry>();
}

}  // namespace

IAdNetworkSdk& Sdk::adNetwork() {
    auto& r = Registry();
    if (!r.network_) r.network_ = std::make_shared<LocalAdNetwork>();
    return *r.network_;
}
void Sdk::SetAdNetwork(std::shared_ptr<IAdNetworkSdk> sdk) {
    Registry().network_ = std::move(sdk);
}

IAnalyticsSdk& Sdk::analytics() {
    auto& r = Registry();
    // The default shares ownership of the log, whereas an implementation passed to the setter is
    // given none.
    if (!r.analytics_) r.analytics_ = std::make_shared<LocalAnalytics>(r.log());
    return *r.analytics_;
}
void Sdk::SetAnalytics(std::shared_ptr<IAnalyticsSdk> sdk) {
    Registry().analytics_ = std::move(sdk);
}

IAttributionSdk& Sdk::attribution() {
    auto& r = Registry();
    if (!r.attribution_) r.attribution_ = std::make_shared<LocalAttribution>(r.log());
    return *r.attribution_;
}
void Sdk::SetAttribution(std::shared_ptr<IAttributionSdk> sdk) {
    Registry().attribution_ = std::move(sdk);
}

IAdPresenter& Sdk::adPresenter() {
    auto& r = Registry();
    if (!r.presenter_) r.presenter_ = std::make_shared<HeadlessAdPresenter>();
    return *r.presenter_;
}
void Sdk::SetAdPresenter(std::shared_ptr<IAdPresenter> presenter) {
    Registry().presenter_ = std::move(presenter);
}

AnalyticsLog& Sdk::eventLog() {
    return *Registry().log();
}

}  // namespace engine
