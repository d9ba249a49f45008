#pragma once
// One game that this game may promote, as the project-list reply names it (after its "Id" members have
// been renamed "Project").
#include <string>

namespace OrvikInteractive::OrvikAds {

struct CrossPromoId {
    int Project = 0;

    template <class V>
    void Visit(V& v) {
        v("Project", Project);
    }
};

}  // namespace OrvikInteractive::OrvikAds
