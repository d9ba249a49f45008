/*
 * Keeps named base addresses and joins paths onto them. SetBase trims and checks an address before
 * storing it, so Base and Url hand it out without checking again.
 */
#include "platform/web/WebSettings.h"

#include "platform/engine/Log.h"
#include "platform/engine/PerEngine.h"

namespace web {

namespace {
// std::less<> lets find and contains take a string_view without building a std::string.
std::map<std::string, std::string, std::less<>>& Bases() {
    static engine::PerEngine<std::map<std::string, std::string, std::less<>>> bases;
    return *bases;
}

bool HasHost(std::string_view base, std::string_view scheme) {
    const std::string_view rest = base.substr(scheme.size());
    return !rest.empty() && rest.front() != '/' && rest.find_first_of(" \t\r\n") == std::string_view::npos;
}
}  // namespace

bool WebSettings::SetBase(std::string_view name, std::string_view baseUrl) {
    std::string_view base = baseUrl;
    while (base.ends_with('/')) base.remove_suffix(1);
    const bool http = base.starts_with("http://") && HasHost(base, "http://");
    const bool https = base.starts_with("https://") && HasHost(base, "https://");
    if (name.empty() || (!http && !https)) {
        engine::Log::Error("Web: refused base address \"" + std::string(baseUrl) + "\" for \"" + std::string(name) +
                           "\"; an http:// or https:// address is needed");
        return false;
    }
    Bases().insert_or_assign(std::string(name), std::string(base));
    return true;
}

std::string WebSettings::Base(std::string_view name) {
    const auto& bases = Bases();
    const auto it = bases.find(name);
    return it == bases.end() ? std::string() : it->second;
}

bool WebSettings::HasBase(std::string_view name) {
    return Bases().contains(name);
}

std::string WebSettings::Url(std::string_view name, std::string_view path) {
    if (!HasBase(name)) {
        engine::Log::Warning("Web: no base address set for \"" + std::string(name) + "\"");
        return {};
    }
    return Base(name) + std::string(path);
}

void WebSettings::Clear() {
    Bases().clear();
}

}  // namespace web
