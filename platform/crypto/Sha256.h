#pragma once
// SHA-256 over a byte string, for the save file's tamper digest and anything else that needs a stable
// fingerprint of text. Backed by OpenSSL.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    // The 32 digest bytes, or nullopt (logged) if the library fails.
    static std::optional<Digest> Compute(std::string_view bytes);

    // 64 lower-case hexadecimal digits, first digest byte first; empty if Compute fails.
    static std::string Hex(std::string_view bytes);
};

}  // namespace engine
