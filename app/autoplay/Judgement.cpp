#include "app/autoplay/Judgement.h"

#include <algorithm>

namespace {
// Keeps the player's draws apart from a generator seeded with the same number elsewhere.
constexpr uint64_t kSeedSalt = 0x6a09e667f3bcc909ull;
}  // namespace

Judgement::Judgement(float skill, uint64_t seed) : skill_(std::clamp(skill, 0.0f, 1.0f)), random_(seed ^ kSeedSalt) {}

bool Judgement::Right() {
    ++made_;
    // Skill 1 and 0 are exact: never a wrong call with full skill, never a right one with none.
    const bool right = skill_ >= 1.0f   ? true
                       : skill_ <= 0.0f ? false
                                        : std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) < skill_;
    if (right) ++right_;
    return right;
}
