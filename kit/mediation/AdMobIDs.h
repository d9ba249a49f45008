#pragma once
// The app id of the Google ad network adapter for one store.
#include <string>
#include <utility>

namespace OrvikInteractive::Tandrel {

struct AdMobIDs {
    std::string AppID;

    AdMobIDs() = default;
    explicit AdMobIDs(std::string appID) : AppID(std::move(appID)) {}

    bool operator==(const AdMobIDs&) const = default;

    template <class V>
    void Visit(V& v) {
        v("AppID", AppID);
    }
};

}  // namespace OrvikInteractive::Tandrel
