#pragma once
// A network key of the ad mediation for one store platform, as the mediation layer receives it from the kit
// server.
#include <string>
#include <utility>

namespace OrvikInteractive::Shared {

struct MediationData {
    std::string MediationKey;
    std::string Platform;

    MediationData() = default;
    MediationData(std::string mediationKey, std::string platform)
        : MediationKey(std::move(mediationKey)), Platform(std::move(platform)) {}

    template <class V>
    void Visit(V& v) {
        v("MediationKey", MediationKey);
        v("Platform", Platform);
    }
};

}  // namespace OrvikInteractive::Shared
