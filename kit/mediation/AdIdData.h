#pragma once
// One id of one store as the second line of the mediation-data reply carries it: which store, which id
// ("ISKey", "AdmobAppId", "FBAppId", "GAGameKey", "GASecretKey", "FPGameId" or "FPAPIKey") and its value.
// AdKey is a secret whatever Network says: never log it.
#include <string>
#include <utility>

namespace OrvikInteractive::Tandrel {

struct AdIdData {
    std::string Platform;
    std::string Network;
    std::string AdKey;

    AdIdData() = default;
    AdIdData(std::string platform, std::string network, std::string adKey)
        : Platform(std::move(platform)), Network(std::move(network)), AdKey(std::move(adKey)) {}

    template <class V>
    void Visit(V& v) {
        v("Platform", Platform);
        v("Network", Network);
        v("AdKey", AdKey);
    }
};

}  // namespace OrvikInteractive::Tandrel
