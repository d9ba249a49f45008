/*
 * Builds small object trees in a scene harness, runs frames by hand and checks which component
 * callbacks arrive, and in what order. Recorders write their callbacks as "id.Callback" lines into
 * a journal on the test's stack, which most of the tests then compare. The journal pointer has to
 * be set before the first callback of interest, so components are either added within a Build call
 * or attached to an inactive object. Many tests clear the journal midway, so that what follows
 * counts from that point. The tests at the end use plain counters and a component that changes
 * another one mid-frame, to check which components get ticked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "tests/platform/engine/Recorder.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using testsupport::SceneHarness;

// Build holds back Awake until its function has returned. The journal can therefore be set after
// AddComponent and still catch the first callback, which is why "built" comes first.
TEST(Lifecycle, BuildDefersAwakeAndFirstFrameStartsBeforeTicks) {
    Journal j;  // outlives the harness, whose teardown still reports
    SceneHarness h;
    Recorder* r = nullptr;
    h.Build([&] {
        auto* go = GameObject::Create("a");
        r = go->AddComponent<Recorder>();
        r->journal = &j;
        j.lines.push_back("built");
    });
    ASSERT_EQ(j.lines, (std::vector<std::string>{"built", "r.Awake", "r.OnEnable"}));
    h.Step();
    ASSERT_GE(j.lines.size(), 4u);
    // Entries 0 to 2 are the ones compared above, so entry 3 is the first thing the frame itself
    // adds: Start has to come before any tick.
    EXPECT_EQ(j.lines[3], "r.Start");
    EXPECT_TRUE(j.Has("r.Update"));
    EXPECT_TRUE(j.Has("r.LateUpdate"));
}

TEST(Lifecycle, AddComponentOutsideBuildAwakensAtOnceAndInactiveObjectsWait) {
    Journal j;  // outlives the harness, whose teardown still reports
    SceneHarness h;
    auto* go = GameObject::Create("a");
    // Outside Build, AddComponent on an active object would run Awake before returning, while the
    // journal is still null, and the note would be lost. Deactivating first leaves time to set it.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->journal = &j;
    EXPECT_TRUE(j.lines.empty());
    h.Step();
    EXPECT_TRUE(j.lines.empty()) << "an inactive object gets no callbacks";
    go->SetActive(true);
    // Both callbacks run inside SetActive, with no frame in between. Start is missing because it
    // waits for the next frame.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST(Lifecycle, DeactivationDisablesSubtreeAndReactivationDoesNotAwakeOrStartAgain) {
    Journal j;  // outlives the harness, whose teardown still reports
    SceneHarness h;
    GameObject* parent = nullptr;
    h.Build([&] {
        parent = GameObject::Create("parent");
        auto* child = GameObject::Create("child", parent->transform());
        auto* r = child->AddComponent<Recorder>();
        r->journal = &j;
    });
    h.Step();
    // Drops the first Awake, OnEnable and Start, so the zero counts below mean "not a second
    // time".
    j.lines.clear();
    // The recorder sits on the child, so its OnDisable shows that a parent's change reaches the
    // objects below it, and does so before SetActive returns.
    parent->SetActive(false);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.OnDisable"}));
    h.Step();
    EXPECT_FALSE(j.Has("r.Update"));
    parent->SetActive(true);
    h.Step();
    EXPECT_EQ(j.Count("r.Awake"), 0);
    EXPECT_EQ(j.Count("r.Start"), 0);
    EXPECT_EQ(j.Count("r.OnEnable"), 1);
    // Two frames have run since the clear, one inactive and one active, so exactly one Update is
    // due.
    EXPECT_EQ(j.Count("r.Update"), 1);
}

TEST(Lifecycle, DisabledComponentStartsOnlyWhenEnabled) {
    Journal j;  // outlives the harness, whose teardown still reports
    SceneHarness h;
    Recorder* r = nullptr;
    h.Build([&] {
        r = GameObject::Create("a")->AddComponent<Recorder>();
        r->journal = &j;
        // Disabled before Awake is due. Awake depends on the object being active and comes anyway,
        // while OnEnable and Start wait for the component to be enabled.
        r->SetEnabled(false);
    });
    h.Step(2);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.Awake"}));
    r->SetEnabled(true);
    h.Step();
    // Entry 0 is the Awake from before, so the new callbacks begin at entry 1.
    EXPECT_EQ(j.lines[1], "r.OnEnable");
    EXPECT_EQ(j.lines[2], "r.Start");
}

TEST(Lifecycle, DestroyMarksAtOnceAndRemovesAfterLateUpdate) {
    Journal j;  // outlives the harness, whose teardown still reports
    SceneHarness h;
    Recorder* r = nullptr;
    Recorder* other = nullptr;
    h.Build([&] {
        r = GameObject::Create("a")->AddComponent<Recorder>();
        r->journal = &j;
        // This recorder gets no journal, so its callbacks stay out of the exact list below. It is
        // there to be the one a lookup still finds.
        other = GameObject::Create("b")->AddComponent<Recorder>();
    });
    h.Step();
    // The references are taken while the object is alive. They turn false once it has been
    // removed, whereas the raw pointer must not be followed after that frame.
    Ref<Recorder> ref(r);
    Ref<GameObject> goRef(r->gameObject());
    j.lines.clear();
    Destroy(r->gameObject());
    EXPECT_TRUE(ref) << "still present until the end of the frame";
    // Destroy sets the mark at once but leaves the object in memory, so the pointer may still be
    // read here.
    EXPECT_TRUE(r->IsDestroyed());
    h.Step();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"})) << "no more ticks after Destroy";
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(FindObjectOfType<Recorder>(), other);
}

TEST(Lifecycle, SingletonSecondCopyGetsOnDestroyAndNoStart) {
    Journal j;  // outlives the harness, whose teardown still reports
    SceneHarness h;
    h.Build([&] {
        auto* first = GameObject::Create("first")->AddComponent<Recorder>();
        first->journal = &j;
        first->id = "first";
    });
    h.Build([&] {
        auto* second = GameObject::Create("second")->AddComponent<Recorder>();
        second->id = "second";
        second->journal = &j;
        // Makes the recorder destroy its own object inside Awake, as a duplicate singleton does.
        // The flag is set within Build, so it is in place when Awake runs.
        second->destroySelfInAwake = true;
    });
    h.Step(2);
    EXPECT_TRUE(j.Has("second.Awake"));
    // The mark set during Awake has to be noticed before the next callback: OnEnable, Start and
    // Update are all skipped. OnDestroy still comes once, so whatever Awake set up can be undone.
    EXPECT_FALSE(j.Has("second.OnEnable"));
    EXPECT_FALSE(j.Has("second.Start"));
    EXPECT_FALSE(j.Has("second.Update"));
    EXPECT_EQ(j.Count("second.OnDestroy"), 1);
    EXPECT_EQ(j.Count("first.Start"), 1);
}

TEST(Lifecycle, DestroyComponentOnlyLeavesObject) {
    SceneHarness h;
    Recorder* r = nullptr;
    GameObject* go = nullptr;
    h.Build([&] {
        go = GameObject::Create("a");
        r = go->AddComponent<Recorder>();
    });
    // Destroys the component alone. Lookups skip it from the moment it is marked, but it leaves
    // the object's component list during the next frame.
    Destroy(r);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr) << "a destroyed component is no longer found";
    h.Step();
    EXPECT_EQ(go->components().size(), 1u);  // the transform
    EXPECT_TRUE(Ref<GameObject>(go));
}

// The pair has no behaviour. The test attaches just the derived class and searches for the base,
// so a lookup by exact type would find nothing.
class Finder : public Component {};
class FinderChild : public Finder {};

TEST(Lifecycle, QueriesFindByTypeNameTagAndRespectInactive) {
    SceneHarness h;
    GameObject *root = nullptr, *hidden = nullptr;
    h.Build([&] {
        root = GameObject::Create("root");
        auto* a = GameObject::Create("a", root->transform());
        hidden = GameObject::Create("hidden", a->transform());
        hidden->AddComponent<FinderChild>();
        hidden->tag = "Board";
        // Deactivated inside Build, so the first group of lookups sees the object as inactive from
        // the start.
        hidden->SetActive(false);
    });
    EXPECT_EQ(root->GetComponentInChildren<Finder>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Finder>(true), nullptr) << "derived types match";
    EXPECT_EQ(root->GetComponentsInChildren<Finder>(true).size(), 1u);
    // Lookups by name and by tag leave out inactive objects, with no error: the answer is null
    // until the object is active again.
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Board"), nullptr);
    hidden->SetActive(true);
    EXPECT_EQ(GameObject::Find("hidden"), hidden);
    EXPECT_EQ(GameObject::FindWithTag("Board"), hidden);
    EXPECT_NE(FindObjectOfType<Finder>(), nullptr);
    // The path starts below the transform it is called on, so "root" is not part of it.
    EXPECT_EQ(root->transform()->Find("a/hidden"), hidden->transform());
    // The search upwards begins with the object itself, so its own component is the answer here.
    EXPECT_EQ(hidden->GetComponentInParent<Finder>(), hidden->GetComponent<Finder>());
}

// Turns its object off from within OnEnable, so the engine is asked to deactivate while it is
// still activating. OnEnable uses the journal without a null check, so it must be set before the
// object becomes active.
class SelfDeactivator : public Component {
public:
    Journal* j = nullptr;
    void OnEnable() override {
        j->lines.push_back("enable");
        gameObject()->SetActive(false);
    }
    void OnDisable() override { j->lines.push_back("disable"); }
};

TEST(Lifecycle, CallbackThatDeactivatesItsObjectIsBalanced) {
    Journal j;  // outlives the harness, whose teardown still reports
    SceneHarness h;
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<SelfDeactivator>()->j = &j;
    go->SetActive(true);
    // The inner call wins: SetActive(true) returns with the object inactive, and the one enable is
    // matched by one disable that comes after it.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"enable", "disable"}));
    EXPECT_FALSE(go->activeInHierarchy());
}

namespace {
// Ticks are called only on classes that override them; one inherited from a base between the class and
// Component still counts, and one kept private does too.
struct TickCounts {
    int fixed = 0, update = 0, late = 0;
};
class UpdatesOnly : public Component {
public:
    TickCounts* counts = nullptr;
    void Update() override { ++counts->update; }
};
// Declares no Update of its own. A check that looked just at what the class itself declares would
// leave it without ticks.
class InheritsUpdate : public UpdatesOnly {};
// Code outside the class cannot name these overrides, yet a virtual call through Component reaches
// them. Finding out which ticks are overridden must therefore not depend on access.
class PrivateLate : public Component {
public:
    TickCounts* counts = nullptr;

private:
    void LateUpdate() override { ++counts->late; }
    void FixedUpdate() override { ++counts->fixed; }
};
}  // namespace

TEST(Lifecycle, EveryOverriddenTickRunsWhereverTheOverrideIs) {
    TickCounts own, inherited, hidden;
    // The frame length is picked to make the physics count exact: 5 frames of 0.02 s are 0.1 s,
    // which gives 5 fixed steps.
    SceneHarness h(0.02f);
    h.Build([&] {
        GameObject* go = GameObject::Create("ticks");
        go->AddComponent<UpdatesOnly>()->counts = &own;
        go->AddComponent<InheritsUpdate>()->counts = &inherited;
        go->AddComponent<PrivateLate>()->counts = &hidden;
    });
    h.Step(5);
    EXPECT_EQ(own.update, 5);
    EXPECT_EQ(inherited.update, 5);
    EXPECT_EQ(hidden.late, 5);
    EXPECT_EQ(hidden.fixed, 5) << "one physics step per 0.02 s frame";
}

namespace {
// Runs `change` in its Update of one chosen frame, before the recorder attached after it ticks.
class Changer : public Component {
public:
    std::function<void()> change;
    bool armed = false;
    void Update() override {
        if (armed && change) change();
        // Cleared after one run, so the change is made in a single frame. In the "destroyed" case
        // a second run would touch a recorder that is gone.
        armed = false;
    }
};

// One row of the table: the starting state, the change, and whether Update is expected in the
// frame of the change and in the one after.
struct TickChange {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* what;
    bool startsDisabled;  // the recorder is disabled (after its Start) before the frame
    std::function<void(Recorder&)> change;
    bool updatesThatFrame, updatesAfter;  // whether the recorder's Update runs in the frame and the next
};

class TickChanges : public ::testing::TestWithParam<TickChange> {};
}  // namespace

// Which components tick is kept between passes: each change must show in the same pass, after the
// component that made it, and in the passes after.
TEST_P(TickChanges, ShowInTheSamePassAndAfter) {
    const TickChange& c = GetParam();
    Journal j;  // outlives the harness, whose teardown still reports
    SceneHarness h;
    Changer* changer = nullptr;
    Recorder* r = nullptr;
    h.Build([&] {
        // Creation order matters: the changer has to tick before the recorder, or the change would
        // come too late to show in the same pass.
        changer = GameObject::Create("changer")->AddComponent<Changer>();
        r = GameObject::Create("recorder")->AddComponent<Recorder>();
        r->journal = &j;
    });
    // Gets the recorder's Start out of the way, so that a row which enables it again tests the
    // tick alone.
    h.Step(2);
    if (c.startsDisabled) r->SetEnabled(false);
    // A frame with the starting state already in place, so the kept set of ticking components
    // reflects it before the change arrives.
    h.Step();
    changer->change = [&] { c.change(*r); };
    changer->armed = true;
    j.lines.clear();
    h.Step();
    EXPECT_EQ(j.Has("r.Update"), c.updatesThatFrame) << c.what;
    j.lines.clear();
    h.Step();
    EXPECT_EQ(j.Has("r.Update"), c.updatesAfter) << c.what;
}

// The first row is the control, with no change and an Update in both frames. In the "enabled" row
// the recorder is off when the pass begins and is switched on by the changer, so it must still
// tick later in that pass. The other rows expect no Update in either frame.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, TickChanges,
    ::testing::Values(TickChange{"nothing", false, [](Recorder&) {}, true, true},
                      TickChange{"disabled", false, [](Recorder& r) { r.SetEnabled(false); }, false, false},
                      TickChange{"enabled", true, [](Recorder& r) { r.SetEnabled(true); }, true, true},
                      TickChange{"deactivated", false, [](Recorder& r) { r.gameObject()->SetActive(false); }, false,
                                 false},
                      TickChange{"destroyed", false, [](Recorder& r) { Destroy(r.gameObject()); }, false, false}),
    [](const auto& info) { return std::string(info.param.what); });
