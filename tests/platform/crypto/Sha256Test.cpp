/*
 * Checks SHA-256 against known digests, as hex text for inputs from empty to a million bytes and
 * as raw digest bytes for one of them.
 */
#include "platform/crypto/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// The input is a std::string because it carries its own length and so can hold a NUL byte.
struct Vector {
    std::string input;
    const char* hex;
};

TEST(Sha256, MatchesKnownDigests) {
    using namespace std::string_literals;
    // The 56-byte entry needs a second 64-byte block: with the padding byte and the 8-byte length
    // it comes to 65.
    const Vector vectors[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // Bytes after a NUL count: the length, not a terminator, ends the input.
        {"a\0b"s, "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138"},
    };
    for (const auto& v : vectors) {
        SCOPED_TRACE("input of " + std::to_string(v.input.size()) + " bytes");
        EXPECT_EQ(Sha256::Hex(v.input), v.hex);
    }
}

TEST(Sha256, DigestBytesMatchTheHexText) {
    auto digest = Sha256::Compute("abc");
    ASSERT_TRUE(digest.has_value());
    EXPECT_EQ((*digest)[0], 0xba);
    EXPECT_EQ((*digest)[31], 0xad);
}

}  // namespace
}  // namespace engine
