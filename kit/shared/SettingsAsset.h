#pragma once
// What the kit's two settings assets (GDKSettings, TDSettings) share in reading themselves: one record per
// engine, the asset found by resource path, its text taken as one JSON object, and enumeration members written by name
// or number. Both assets hold secrets (the signature, keys), so no warning here ever quotes the text or a value; the
// JSON reader itself names only the fault's position. Only the two settings sources include this (it pulls in the JSON
// library).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/shared/EnumNames.h"
#include "platform/engine/Log.h"
#include "platform/engine/PerEngine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Settings.h"
#include "platform/storage/JsonHelpers.h"

namespace OrvikInteractive::Shared::SettingsAsset {

inline void Warn(const char* prefix, const std::string& message) {
    engine::Log::Warning(prefix + message);
}

// The text as a JSON object, or nothing with a warning under `prefix` ("GDKSettings: ").
inline std::optional<engine::ordered_json> ReadObject(std::string_view text, const char* prefix) {
    std::optional<engine::ordered_json> parsed = engine::JsonHelpers::Parse(text);
    if (!parsed) {
        Warn(prefix, "the settings text is not valid JSON");
        return std::nullopt;
    }
    if (!parsed->is_object()) {
        Warn(prefix, std::string("the settings text holds ") + parsed->type_name() + ", not an object");
        return std::nullopt;
    }
    return parsed;
}

// The record binding reads enumerations as numbers, so a member's name ("Pellgrove") becomes its number here.
// A value that is no member is dropped from the document, which leaves the field at its current value, and
// false is returned; a value of another type is left for the binding to report.
template <class E>
bool NormaliseEnum(engine::ordered_json& object, const char* member, const std::string& where, const char* prefix) {
    auto it = object.find(member);
    if (it == object.end()) return true;
    std::optional<E> value;
    if (it->is_string()) {
        value = EnumFromName<E>(it->template get<std::string>());
    } else if (it->is_number_integer()) {
        value = EnumFromValue<E>(it->template get<long long>());
    } else {
        return true;
    }
    if (!value) {
        Warn(prefix, where + member + " is no member of its enumeration; keeping the current value");
        object.erase(it);
        return false;
    }
    *it = static_cast<int>(*value);
    return true;
}

// Whether a developer signature's length in characters (not bytes: it may be any UTF-8 text) is within
// [minimum, maximum].
inline bool SignatureLengthFits(std::string_view signature, size_t minimum, size_t maximum) {
    size_t characters = 0;
    for (unsigned char c : signature)
        if ((c & 0xC0) != 0x80) ++characters;
    return characters >= minimum && characters <= maximum;
}

// Fills `settings` from the asset at `resourcePath` through `T::LoadFromText`; a missing or unusable asset is a
// warning and leaves the defaults.
template <class T>
void LoadAsset(const char* resourcePath, T& settings, const char* prefix) {
    std::optional<std::string> text = engine::Resources::LoadText(resourcePath);
    if (!text) {
        Warn(prefix, std::string("no settings asset at \"") + resourcePath + "\"; using the defaults");
    } else if (!T::LoadFromText(*text, settings)) {
        Warn(prefix, std::string("the settings asset \"") + resourcePath + "\" cannot be used; using the defaults");
    }
}

// The engine's one record of a settings asset T (its Instance()): loaded on first use from T::kResourcePath,
// with the developer signature then taken from its setting (T::kSignatureSetting) when one is given, and
// `overrides` applying whatever else settings replace; Reset drops it, so the next use loads afresh.
template <class T>
class Record {
public:
    static T& Get(const char* prefix, void (*overrides)(T&) = nullptr) {
        std::unique_ptr<T>& slot = Slot();
        if (slot) return *slot;
        slot = std::make_unique<T>();
        LoadAsset(T::kResourcePath, *slot, prefix);
        if (std::optional<std::string> signature = engine::Settings::Get(T::kSignatureSetting))
            slot->UserSignature = std::move(*signature);
        if (overrides) overrides(*slot);
        return *slot;
    }
    static void Reset() { Slot().reset(); }

private:
    static std::unique_ptr<T>& Slot() {
        static engine::PerEngine<std::unique_ptr<T>> slot;
        return *slot;
    }
};

}  // namespace OrvikInteractive::Shared::SettingsAsset
