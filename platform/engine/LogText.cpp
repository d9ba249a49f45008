/*
 * Turns outside text into a single printable line in two passes, first masking the registered
 * secrets and then escaping control characters. The secret list is shared by the whole process,
 * and its mutex covers both changes and the masking pass.
 */
#include "platform/engine/LogText.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace engine {

namespace {

struct Secrets {
    std::mutex mutex;
    std::vector<std::string> values;  // longest first, so that a secret inside another is masked whole
};

Secrets& TheSecrets() {
    static Secrets secrets;
    return secrets;
}

void Add(std::vector<std::string>& values, std::string_view value) {
    // Duplicates are dropped here, so a secret whose encoded form is identical takes one entry.
    if (value.size() < 4 || std::find(values.begin(), values.end(), value) != values.end()) return;
    values.emplace_back(value);
    std::stable_sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
}

std::string Masked(std::string_view text) {
    Secrets& secrets = TheSecrets();
    std::lock_guard lock(secrets.mutex);
    std::string out(text);
    for (const std::string& secret : secrets.values) {
        // The search resumes after the inserted mask, eight characters on. Restarting inside it
        // would loop forever on a secret such as "secret", which the mask itself contains.
        for (size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + LogText::kMask.size()))
            out.replace(at, secret.size(), LogText::kMask);
    }
    return out;
}

}  // namespace

std::string LogText::Outside(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Masking must come first: once a line break inside a secret became \n, the stored value would
    // no longer match.
    const std::string masked = Masked(text);
    std::string out;
    out.reserve(masked.size());
    for (char c : masked) {
        // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up could compare below
        // 0x20 and be escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            // High half first: byte 0x1b becomes \x1b.
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        }
    }
    return out;
}

void LogText::AddSecret(std::string_view secret, std::string_view encoded) {
    Secrets& secrets = TheSecrets();
    std::lock_guard lock(secrets.mutex);
    Add(secrets.values, secret);
    Add(secrets.values, encoded);
}

void LogText::ClearSecrets() {
    Secrets& secrets = TheSecrets();
    std::lock_guard lock(secrets.mutex);
    secrets.values.clear();
}

}  // namespace engine
