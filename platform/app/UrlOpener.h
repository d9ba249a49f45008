#pragma once
// The back end that hands an address to the system (browser, store app). Application::OpenURL checks the
// address first and only then passes it here, so implementations may assume a vetted, printable URL.
#include <string>

namespace engine {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the address was handed on (not whether a browser actually showed it).
    virtual bool Open(const std::string& url) = 0;
};

}  // namespace engine
