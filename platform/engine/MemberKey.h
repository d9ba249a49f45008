#pragma once
// Identity of a member function pointer, so handlers and scheduled calls can be named by "owner + member"
// (remove `ShowVideoAd` from the listeners, cancel the scheduled `SelectTeacher`).
#include <array>
#include <cstring>

namespace engine {

struct MemberKey {
    std::array<unsigned char, 16> bytes{};
    bool operator==(const MemberKey&) const = default;

    template <class M>
    static MemberKey Of(M member) {
        static_assert(sizeof(M) <= 16, "member pointer too large");
        MemberKey key;
        std::memcpy(key.bytes.data(), &member, sizeof(M));
        return key;
    }
    static MemberKey Id(int id) {
        MemberKey key;
        std::memcpy(key.bytes.data(), &id, sizeof(id));
        key.bytes[15] = 0xA5;  // never equal to a member pointer of the same bytes
        return key;
    }
};

}  // namespace engine
