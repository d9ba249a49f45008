#include "platform/crypto/Sha256.h"

#include <nettle/sha2.h>

namespace engine {

std::optional<Sha256::Digest> Sha256::Compute(std::string_view bytes) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    Digest digest{};
    sha256_digest(&context, digest.size(), digest.data());
    return digest;
}

std::string Sha256::Hex(std::string_view bytes) {
    std::optional<Digest> digest = Compute(bytes);
    if (!digest) return std::string();
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest->size() * 2);
    for (std::uint8_t byte : *digest) {
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0f]);
    }
    return hex;
}

}  // namespace engine
