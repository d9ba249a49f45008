/*
 * Hashes the input in one library call and, for use as text, writes each digest byte as two
 * hexadecimal digits.
 */
#include "platform/crypto/Sha256.h"

#include <openssl/evp.h>

#include "platform/engine/Log.h"

namespace engine {

std::optional<Sha256::Digest> Sha256::Compute(std::string_view bytes) {
    Digest digest{};
    unsigned int length = 0;
    // EVP_Digest returns 1 on success; the length check makes sure the whole array was filled.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != digest.size()) {
        Log::Error("Sha256: digest computation failed");
        return std::nullopt;
    }
    return digest;
}

std::string Sha256::Hex(std::string_view bytes) {
    std::optional<Digest> digest = Compute(bytes);
    if (!digest) return std::string();
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest->size() * 2);
    for (std::uint8_t byte : *digest) {
        // High half first: 0xa7 becomes a7, and 0x05 keeps its leading zero as 05.
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0f]);
    }
    return hex;
}

}  // namespace engine
