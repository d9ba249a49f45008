#pragma once
// Sdk is where the mediation layer finds the running engine's SDKs: the ad network, analytics and
// install attribution, plus the presenter that shows ads and the log the local SDKs write to. Each is made
// on first use — LocalAdNetwork, LocalAnalytics, LocalAttribution, HeadlessAdPresenter — and lives with the
// engine. Tests and the app replace them with the setters (nullptr: a fresh default on next use); code that
// subscribed to the events of a replaced SDK stays subscribed to the old one.
//
// The registry takes part in the frame: at its start it updates the presenter and then lets the ad network
// raise its due events, so SDK events always arrive on the main thread, between frames' work.
#include <memory>

namespace engine {

class IAdNetworkSdk;
class IAnalyticsSdk;
class IAttributionSdk;
class IAdPresenter;
class AnalyticsLog;

class Sdk {
public:
    static IAdNetworkSdk& adNetwork();
    static void SetAdNetwork(std::shared_ptr<IAdNetworkSdk> sdk);
    static IAnalyticsSdk& analytics();
    static void SetAnalytics(std::shared_ptr<IAnalyticsSdk> sdk);
    static IAttributionSdk& attribution();
    static void SetAttribution(std::shared_ptr<IAttributionSdk> sdk);
    static IAdPresenter& adPresenter();
    static void SetAdPresenter(std::shared_ptr<IAdPresenter> presenter);
    static AnalyticsLog& eventLog();
};

}  // namespace engine
