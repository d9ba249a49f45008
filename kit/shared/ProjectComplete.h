#pragma once
// One synchronisation record of the project-meta file: which kind of data (a SyncTypes name) has been sent
// to the kit server for which store platform. Written by the kit's development-time tooling; at run time
// only its presence is asked (SharedUtils::IsSynced).
#include <string>
#include <utility>

namespace OrvikInteractive::Shared {

struct ProjectComplete {
    std::string Platform;
    std::string SyncType;
    bool IsSynced = false;

    ProjectComplete() = default;
    ProjectComplete(std::string platform, std::string syncType, bool isSynced)
        : Platform(std::move(platform)), SyncType(std::move(syncType)), IsSynced(isSynced) {}

    template <class V>
    void Visit(V& v) {
        v("Platform", Platform);
        v("SyncType", SyncType);
        v("IsSynced", IsSynced);
    }
};

}  // namespace OrvikInteractive::Shared
