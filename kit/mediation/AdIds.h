#pragma once
// Every id the kit server knows for one store, gathered from its id records before they are copied into the
// mediation settings. Members are named like the records' "Network" values.
#include <string>
#include <utility>

namespace OrvikInteractive::Tandrel {

struct AdIds {
    std::string ISKey;  // the ad network SDK's app key
    std::string AdmobAppId;
    std::string FBAppId;
    std::string GAGameKey;
    std::string GASecretKey;
    std::string FPGameId;
    std::string FPAPIKey;

    AdIds() = default;
    AdIds(std::string iSKey, std::string admobAppId, std::string fBAppId, std::string gAGameKey,
          std::string gASecretKey, std::string fPGameId, std::string fPAPIKey)
        : ISKey(std::move(iSKey)),
          AdmobAppId(std::move(admobAppId)),
          FBAppId(std::move(fBAppId)),
          GAGameKey(std::move(gAGameKey)),
          GASecretKey(std::move(gASecretKey)),
          FPGameId(std::move(fPGameId)),
          FPAPIKey(std::move(fPAPIKey)) {}

    bool operator==(const AdIds&) const = default;

    template <class V>
    void Visit(V& v) {
        v("ISKey", ISKey);
        v("AdmobAppId", AdmobAppId);
        v("FBAppId", FBAppId);
        v("GAGameKey", GAGameKey);
        v("GASecretKey", GASecretKey);
        v("FPGameId", FPGameId);
        v("FPAPIKey", FPAPIKey);
    }
};

}  // namespace OrvikInteractive::Tandrel
