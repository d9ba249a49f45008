#include "kit/shared/SharedUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogText.h"
#include "platform/engine/Settings.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/JsonHelpers.h"
#include "platform/storage/PlayerPrefs.h"

namespace OrvikInteractive::Shared {

namespace {

// Kit messages quote server replies and error texts; those reach the log only through LogText.
void KitLog(std::string_view prefix, std::string_view message) {
    if (!SharedUtils::EnableLogs) return;
    std::string line(prefix);
    line.append(engine::LogText::Outside(message));
    engine::Log::Info(line);
}

// ASCII letters only, which is what std::tolower does in the "C" locale the game runs in (it never sets
// another); done inline, as the replies searched run to many megabytes.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool WordAt(std::string_view query, size_t at, std::string_view word) {
    if (query.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (LowerAscii(query[at + i]) != word[i]) return false;
    return true;
}

bool AnyWordAt(std::string_view query, size_t at, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view word) { return !word.empty() && WordAt(query, at, word); });
}

// Sixteen bytes at a time, in the compiler's portable vectors.
using Lanes = signed char __attribute__((vector_size(16)));
constexpr size_t kLanes = sizeof(Lanes);
constexpr size_t kMostWords = 4;
constexpr size_t kLead = 3;  // letters compared a block at a time

bool LowerLetters(std::string_view word) {
    return std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Whether any of the lower-case `words` occurs in `query` regardless of case, with no lowered copy of it
// (replies run to many megabytes). A byte ORed with 0x20 is the lower case of a letter, so the positions of a
// block where no word's first three letters stand are passed over together, and only the few others are
// compared letter by letter.
bool ContainsAny(std::string_view query, std::initializer_list<std::string_view> words) {
    size_t at = 0;
    const bool blockwise = words.size() > 0 && words.size() <= kMostWords &&
                           std::all_of(words.begin(), words.end(),
                                       [](std::string_view w) { return w.size() >= kLead && LowerLetters(w); });
    if (blockwise) {
        Lanes lead[kMostWords][kLead];
        for (size_t k = 0; k < kMostWords; ++k) {
            const std::string_view word = words.begin()[std::min(k, words.size() - 1)];
            for (size_t j = 0; j < kLead; ++j)
                for (size_t i = 0; i < kLanes; ++i) lead[k][j][i] = static_cast<signed char>(word[j]);
        }
        for (; query.size() - at >= kLanes + kLead; at += kLanes) {
            Lanes text[kLead];
            for (size_t j = 0; j < kLead; ++j) {
                std::memcpy(&text[j], query.data() + at + j, kLanes);
                text[j] |= 0x20;
            }
            Lanes hit = {};
            for (size_t k = 0; k < kMostWords; ++k)
                hit |= (text[0] == lead[k][0]) & (text[1] == lead[k][1]) & (text[2] == lead[k][2]);
            std::uint64_t halves[2];
            std::memcpy(halves, &hit, kLanes);
            if ((halves[0] | halves[1]) == 0) continue;
            for (size_t i = 0; i < kLanes; ++i)
                if (hit[i] && AnyWordAt(query, at + i, words)) return true;
        }
    }
    for (; at < query.size(); ++at)
        if (AnyWordAt(query, at, words)) return true;
    return false;
}

// The id goes into a query parameter or a path segment: anything but the characters ids are made of is
// percent-encoded, so an id from the kit server cannot add parameters or change the address.
std::string EncodeId(std::string_view id) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    // The unsigned type matters: std::isalnum must not receive a negative value, and the shift
    // must give an index from 0 to 15. "a&b" becomes "a%26b", since & is 0x26, and a multi-byte
    // UTF-8 character is encoded byte by byte.
    for (unsigned char c : id) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded.push_back(static_cast<char>(c));
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[c >> 4]);
            encoded.push_back(kHex[c & 0x0f]);
        }
    }
    return encoded;
}

// The setting wins over the build-time folder, and the last resort is a path relative to the
// working directory.
std::string ApplicationDataPath() {
#ifdef CLASSDAY_RESOURCE_DIR
    const std::string fallback = CLASSDAY_RESOURCE_DIR;
#else
    const std::string fallback = "resources";
#endif
    return engine::Settings::GetString(SharedUtils::kApplicationDataPathSetting, fallback);
}

}  // namespace

void SharedUtils::ShowMessage_GDK(std::string_view message) {
    KitLog(kGdkLogPrefix, message);
}
void SharedUtils::ShowWarning_GDK(std::string_view message) {
    KitLog(kGdkLogPrefix, message);
}
void SharedUtils::ShowError_GDK(std::string_view message) {
    KitLog(kGdkLogPrefix, message);
}
void SharedUtils::ShowMessage_TD(std::string_view message) {
    KitLog(kTdLogPrefix, message);
}
void SharedUtils::ShowWarning_TD(std::string_view message) {
    KitLog(kTdLogPrefix, message);
}
void SharedUtils::ShowError_TD(std::string_view message) {
    KitLog(kTdLogPrefix, message);
}

// With ignore set, "failed" no longer counts as an error. That matters for replies that carry the
// placement name LevelFailed, which lowers to "levelfailed" and contains the word.
bool SharedUtils::HasError_GDK(std::string_view query, bool ignore) {
    if (ignore) return ContainsAny(query, {"sorry", "invalid", "mismatch"});
    return ContainsAny(query, {"failed", "sorry", "invalid", "mismatch"});
}

std::vector<std::string_view> SharedUtils::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}

bool SharedUtils::HasError_TD(std::string_view query) {
    return ContainsAny(query, {"failed", "sorry", "invalid", "mismatch"});
}

Orientation SharedUtils::GameOrientation() {
    engine::ScreenOrientation current = engine::Screen::orientation();
    if (current == engine::ScreenOrientation::Portrait || current == engine::ScreenOrientation::PortraitUpsideDown)
        return Orientation::Portrait;
    return Orientation::Landscape;
}

// Consent needs a stored value of exactly 1; a player who was never asked has no entry, reads as 0
// and counts as not consenting.
bool SharedUtils::GDPRConsent() {
    return engine::PlayerPrefs::GetInt(kConsentKey, 0) == 1;
}

std::optional<std::string> SharedUtils::StorePageURL(Platforms platform, std::string_view appID) {
    std::string_view prefix;
    switch (platform) {
        case Platforms::Google:
            prefix = kGooglePlayDetailsPrefix;
            break;
        case Platforms::Apple:
            prefix = kAppleAppStorePrefix;
            break;
        case Platforms::Amazon:
            prefix = kAmazonAppStorePrefix;
            break;
        case Platforms::UDP:
            return std::nullopt;
    }
    // Catches a value outside the enumeration, which matches no case and leaves the prefix empty.
    if (prefix.empty()) return std::nullopt;
    return std::string(prefix) + EncodeId(appID);
}

void SharedUtils::OpenAppURL(std::string_view appID) {
    std::optional<std::string> url = StorePageURL(Platform, appID);
    if (!url) return;
    if (appID.empty()) {
        // The store would show an error page; a missing id is a configuration fault worth a line.
        ShowWarning_GDK("No app id to open the " + EnumText(*Platform) + " store page for");
        return;
    }
    engine::Application::OpenURL(*url);
}

std::string SharedUtils::GetSavePath() {
    // With a data path of "/game/resources/" the trailing slash leaves no file name, so the path
    // is first cut to "/game/resources"; its parent "/game" then gets the settings folder appended
    // as plain text.
    std::filesystem::path data(ApplicationDataPath());
    // "resources/" names the same folder as "resources": its parent is the project folder either way.
    if (!data.has_filename()) data = data.parent_path();
    std::string folder = data.parent_path().string() + kProjectSettingsFolder;
    return (std::filesystem::path(folder) / kProjectMetaFileName).string();
}

std::optional<ProjectMeta> SharedUtils::GetMeta() {
    const std::string path = GetSavePath();
    std::error_code error;
    // The error_code overload does not throw on a file system error; such a path is treated like
    // an absent file.
    if (!std::filesystem::exists(path, error)) return std::nullopt;
    std::optional<std::string> text = engine::AtomicFile::ReadAll(path);
    if (!text) return std::nullopt;
    ProjectMeta meta;
    if (!engine::JsonHelpers::ParseWithOverwrite(*text, meta)) {
        engine::Log::Error("The project-meta file " + path +
                           " is not a JSON object; treating the project as not synced");
        return std::nullopt;
    }
    return meta;
}

// Looks for a record with the same type and platform; the record's own IsSynced flag is not
// consulted. isInterstitial selects the ad media list instead of the general check list.
bool SharedUtils::IsSynced(SyncTypes syncType, std::string_view platform, bool isInterstitial) {
    std::optional<ProjectMeta> meta = GetMeta();
    if (!meta) return false;
    const std::string_view type = EnumName(syncType);
    // Without this, a value that is no member would match a record whose SyncType is empty.
    if (type.empty()) return false;
    // Generic because the two lists hold unrelated record types that merely share these fields.
    auto matches = [&](const auto& entry) { return entry.SyncType == type && entry.Platform == platform; };
    if (isInterstitial) return std::any_of(meta->AdCompleted.begin(), meta->AdCompleted.end(), matches);
    return std::any_of(meta->CheckList.begin(), meta->CheckList.end(), matches);
}

}  // namespace OrvikInteractive::Shared
