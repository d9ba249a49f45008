#pragma once
// Named base addresses of the servers the game talks to ("kit" for the kit server, "adservice" for the
// region check), filled by the app from its command line and read by the components that build request
// URLs. A base is "http://" or "https://" plus host, optional port and optional path, stored without a
// trailing slash so that `Url("kit", "/gdk/fetchproject.php")` joins cleanly.
#include <map>
#include <string>
#include <string_view>

namespace web {

class WebSettings {
public:
    // Refuses (log line, previous value kept) a name that is empty or a base of any other scheme.
    static bool SetBase(std::string_view name, std::string_view baseUrl);
    // Empty when the name was never set.
    static std::string Base(std::string_view name);
    static bool HasBase(std::string_view name);
    // Base(name) followed by `path`; empty (and a warning) when the name was never set.
    static std::string Url(std::string_view name, std::string_view path);
    static void Clear();
};

}  // namespace web
