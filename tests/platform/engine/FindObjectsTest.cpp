// Scene-wide lookups answer from the engine's lists of components by type; they must give exactly what a
// depth-first walk from the loaded scenes' roots gives, in the same order, whatever the hierarchy has been
// through (inactive branches, destroyed objects, reparenting, objects kept across loads, scene changes).
#include <gtest/gtest.h>

#include <random>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using testsupport::SceneHarness;

namespace {

class Base : public Component {};
class Left : public Base {};
class Right : public Base {};
class LeftMost final : public Left {};
class Unrelated : public Component {};
// A second base: the component sits at an offset inside the object, so a wrong cast would show.
struct Mixin {
    virtual ~Mixin() = default;
    int marker = 7;
};
class Mixed final : public Mixin, public Right {};

// Counts, as it goes, the others of its kind a lookup still finds.
class Census final : public Component {
public:
    static inline std::vector<size_t> seen;
    void OnDestroy() override { seen.push_back(FindObjectsOfType<Census>().size()); }
};

// What the lookups answered before the engine kept lists: a walk over the loaded roots.
template <class T>
std::vector<T*> Walked(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* root : detail::LoadedRoots())
        for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
void ExpectSameAsWalk(const std::string& when) {
    for (bool inactive : {false, true}) {
        const std::vector<T*> walked = Walked<T>(inactive);
        EXPECT_EQ(FindObjectsOfType<T>(inactive), walked) << when << ", includeInactive " << inactive;
        EXPECT_EQ(FindObjectOfType<T>(inactive), walked.empty() ? nullptr : walked.front())
            << when << ", includeInactive " << inactive;
    }
}

void ExpectAllSameAsWalk(const std::string& when) {
    ExpectSameAsWalk<Base>(when);
    ExpectSameAsWalk<Left>(when);
    ExpectSameAsWalk<Right>(when);
    ExpectSameAsWalk<LeftMost>(when);
    ExpectSameAsWalk<Unrelated>(when);
    ExpectSameAsWalk<Mixed>(when);
    ExpectSameAsWalk<Component>(when);
}

// A random forest of objects with a random mix of components, up to `count` objects.
std::vector<GameObject*> Grow(std::mt19937& rng, int count, std::vector<GameObject*> into = {}) {
    for (int i = 0; i < count; ++i) {
        Transform* parent = nullptr;
        if (!into.empty() && rng() % 4 != 0) parent = into[rng() % into.size()]->transform();
        GameObject* go = GameObject::Create("o" + std::to_string(i), parent);
        for (unsigned k = rng() % 4; k > 0; --k) {
            switch (rng() % 6) {
                case 0:
                    go->AddComponent<Base>();
                    break;
                case 1:
                    go->AddComponent<Left>();
                    break;
                case 2:
                    go->AddComponent<Right>();
                    break;
                case 3:
                    go->AddComponent<LeftMost>();
                    break;
                case 4:
                    go->AddComponent<Unrelated>();
                    break;
                default:
                    go->AddComponent<Mixed>();
                    break;
            }
        }
        into.push_back(go);
    }
    return into;
}

}  // namespace

TEST(FindObjects, AnswerAsAWalkFromTheRootsThroughEveryKindOfChange) {
    SceneHarness h;
    std::mt19937 rng(12345);
    std::vector<GameObject*> objects;
    h.Build([&] { objects = Grow(rng, 120); });
    ExpectAllSameAsWalk("built");

    for (int round = 0; round < 12; ++round) {
        const std::string when = "round " + std::to_string(round);
        for (int n = 0; n < 6; ++n) objects[rng() % objects.size()]->SetActive(rng() % 3 != 0);
        ExpectAllSameAsWalk(when + ", activity changed");

        // Reparent (never under its own subtree), which reorders children as well.
        for (int n = 0; n < 4; ++n) {
            GameObject* a = objects[rng() % objects.size()];
            GameObject* b = objects[rng() % objects.size()];
            bool underA = false;
            for (Transform* t = b->transform(); t; t = t->parent()) underA |= t == a->transform();
            if (!underA) a->transform()->SetParent(rng() % 5 == 0 ? nullptr : b->transform());
        }
        ExpectAllSameAsWalk(when + ", reparented");
        objects[rng() % objects.size()]->transform()->SetAsLastSibling();
        ExpectAllSameAsWalk(when + ", reordered");

        GameObject* doomed = objects[rng() % objects.size()];
        Destroy(doomed);
        ExpectAllSameAsWalk(when + ", marked for destruction");
        if (Component* c = objects[rng() % objects.size()]->GetComponent<Base>()) Destroy(c);
        h.Step();
        std::vector<GameObject*> alive;
        for (Transform* t : Walked<Transform>(true)) alive.push_back(t->gameObject());
        objects = Grow(rng, 8, alive);
        ExpectAllSameAsWalk(when + ", after the frame");
    }

    // Some roots kept across a load, then a new scene: only the kept ones (and the new scene's) are found.
    for (int n = 0; n < 5; ++n) {
        GameObject* root = objects[rng() % objects.size()];
        while (root->transform()->parent()) root = root->transform()->parent()->gameObject();
        SceneManager::DontDestroyOnLoad(root);
    }
    ExpectAllSameAsWalk("some roots kept");
    h.LoadScene("next", [&](Scene&) { Grow(rng, 30); });
    ExpectAllSameAsWalk("after a scene load");
}

TEST(FindObjects, CastsThroughASecondBaseAndSkipsDestroyedComponents) {
    SceneHarness h;
    Mixed* mixed = nullptr;
    Left* left = nullptr;
    h.Build([&] {
        GameObject* go = GameObject::Create("a");
        left = go->AddComponent<Left>();
        mixed = go->AddComponent<Mixed>();
    });
    ASSERT_EQ(FindObjectsOfType<Right>(), std::vector<Right*>{mixed});
    EXPECT_EQ(FindObjectOfType<Mixed>()->marker, 7);
    EXPECT_EQ(FindObjectsOfType<Base>(), (std::vector<Base*>{left, mixed}));
    Destroy(left);
    EXPECT_EQ(FindObjectsOfType<Base>(), std::vector<Base*>{mixed}) << "marked components are no longer found";
    h.Step();
    EXPECT_EQ(FindObjectOfType<Left>(), nullptr);
    EXPECT_EQ(FindObjectsOfType<Base>(), std::vector<Base*>{mixed});
}

TEST(FindObjects, SeeWhatATeardownHasNotReachedYet) {
    SceneHarness h;
    Census::seen.clear();
    h.Build([&] {
        GameObject* two = GameObject::Create("two");
        two->AddComponent<Census>();
        two->AddComponent<Census>();
        GameObject::Create("one")->AddComponent<Census>();
    });
    ASSERT_EQ(FindObjectsOfType<Census>().size(), 3u);
    h.LoadScene("next", [](Scene&) {});
    EXPECT_EQ(Census::seen, (std::vector<size_t>{2, 1, 0})) << "each callback sees the ones not yet torn down";
    EXPECT_TRUE(FindObjectsOfType<Census>().empty());
}
