#pragma once
// A social-media link by network name, in the form the kit's tooling exchanges it.
#include <string>

namespace OrvikInteractive::RozoVuvOze {

struct SocialMediaURL {
    std::string SMName;
    std::string Link;

    template <class V>
    void Visit(V& v) {
        v("SMName", SMName);
        v("Link", Link);
    }
};

}  // namespace OrvikInteractive::RozoVuvOze
