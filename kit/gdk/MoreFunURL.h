#pragma once
// A "more games" link for one store platform, in the form the kit's tooling exchanges it.
#include <string>

namespace OrvikInteractive::RozoVuvOze {

struct MoreFunURL {
    std::string Platform;
    std::string Link;

    template <class V>
    void Visit(V& v) {
        v("Platform", Platform);
        v("Link", Link);
    }
};

}  // namespace OrvikInteractive::RozoVuvOze
