#include "platform/crypto/Sha256.h"

// The plain SHA-256 functions, though OpenSSL 3 deprecates them for EVP: EVP reads the library's configuration
// and starts its providers on the first digest, which costs a start far more than the digests it makes.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include "platform/engine/Log.h"

namespace engine {

std::optional<Sha256::Digest> Sha256::Compute(std::string_view bytes) {
    static_assert(std::tuple_size_v<Digest> == SHA256_DIGEST_LENGTH);
    Digest digest{};
    SHA256_CTX context;
    if (SHA256_Init(&context) != 1 || SHA256_Update(&context, bytes.data(), bytes.size()) != 1 ||
        SHA256_Final(digest.data(), &context) != 1) {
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
