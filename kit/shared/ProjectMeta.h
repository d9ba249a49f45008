#pragma once
// The project-meta file's record: the project's id and version on the kit server and what of it has been
// synchronised per platform. The development-time tooling writes it; the run time reads it through
// SharedUtils::GetMeta and is content with its absence.
#include <string>
#include <utility>
#include <vector>

#include "kit/shared/AdComplete.h"
#include "kit/shared/ProjectComplete.h"

namespace OrvikInteractive::Shared {

struct ProjectMeta {
    int ProjectId = 0;
    std::string ProjectVersion;
    std::vector<ProjectComplete> CheckList;
    std::vector<AdComplete> AdCompleted;

    ProjectMeta() = default;
    ProjectMeta(int projectId, std::string projectVersion, std::vector<ProjectComplete> checkList,
                std::vector<AdComplete> adCompleted)
        : ProjectId(projectId),
          ProjectVersion(std::move(projectVersion)),
          CheckList(std::move(checkList)),
          AdCompleted(std::move(adCompleted)) {}
    // A project that has synchronised nothing yet.
    ProjectMeta(int projectId, std::string projectVersion)
        : ProjectId(projectId), ProjectVersion(std::move(projectVersion)) {}

    template <class V>
    void Visit(V& v) {
        v("ProjectId", ProjectId);
        v("ProjectVersion", ProjectVersion);
        v("CheckList", CheckList);
        v("AdCompleted", AdCompleted);
    }
};

}  // namespace OrvikInteractive::Shared
