// What callbacks do while their objects go away: a scene change, a Destroy of their tree, the engine closing.
// Whatever they schedule, start or make must either go away with the dying objects (with its own callbacks) or
// live on as a whole object in a loaded scene; none of it may run on freed memory (these run under
// AddressSanitizer in the sanitizer pass).
#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/SceneManager.h"
#include "tests/platform/engine/Recorder.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using testsupport::SceneHarness;

namespace {

// Notes its lifecycle, a repeating routine and its scheduled calls (not its ticks, to keep journals short).
class Busy : public Component {
public:
    static inline Journal* journalForNew = nullptr;  // objects made at run time awaken before anyone could set it
    Journal* journal = journalForNew;
    std::string id = "busy";
    void Note(const char* what) {
        if (journal) journal->lines.push_back(id + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Tick() { Note("Tick"); }
    Routine Pulse() {
        for (;;) {
            co_await NextFrame{};
            Note("Pulse");
        }
    }
};

// A lazily made run-wide service, the way games reach one: made on first use, from wherever that is.
class Registry : public Busy {
public:
    static inline Ref<Registry> instance;
    static inline bool keepAcrossLoads = false;
    static Registry* Instance() {
        if (!instance) instance = GameObject::Create("Registry")->AddComponent<Registry>();
        return instance;
    }
    Registry() { id = "Registry"; }
    void Awake() override {
        Busy::Awake();
        if (keepAcrossLoads) SceneManager::DontDestroyOnLoad(gameObject());
        StartCoroutine(Pulse());
        Invoke(&Busy::Tick, 0.25f);
    }
    void Unregister() { Note("Unregister"); }
};

// The scene item that reaches for the service, or for a sibling manager, while it goes away.
class Item : public Recorder {
public:
    enum class Reach { InvokeOnDisable, InvokeOnDestroy, StartOnDestroy, RegistryOnDestroy };
    Reach reach = Reach::InvokeOnDisable;
    Ref<Busy> manager;
    void OnDisable() override {
        Recorder::OnDisable();
        if (reach == Reach::InvokeOnDisable && manager) manager->Invoke(&Busy::Tick, 0.0f);
    }
    void OnDestroy() override {
        Recorder::OnDestroy();
        if (reach == Reach::InvokeOnDestroy && manager) manager->Invoke(&Busy::Tick, 0.0f);
        if (reach == Reach::StartOnDestroy && manager) manager->StartCoroutine(manager->Pulse());
        if (reach == Reach::RegistryOnDestroy) Registry::Instance()->Unregister();
    }
};

class Spawned : public Busy {
public:
    Spawned() { id = "spawned"; }
    void Awake() override {
        Busy::Awake();
        StartCoroutine(Pulse());
        Invoke(&Busy::Tick, 0.0f);
    }
};

// Makes a child under its own (dying) object in OnDestroy, or a root object, the child itself busy.
class Spawner : public Recorder {
public:
    bool underSelf = true;
    bool spawnsSpawner = false;  // the child makes another in its own OnDestroy, and so on
    void OnDestroy() override {
        Recorder::OnDestroy();
        auto* go = GameObject::Create("spawned", underSelf ? transform() : nullptr);
        if (spawnsSpawner) {
            auto* s = go->AddComponent<Spawner>();
            s->spawnsSpawner = true;
            s->underSelf = underSelf;
            s->id = "again";
            return;
        }
        go->AddComponent<Spawned>();
    }
};

struct TeardownFixture : ::testing::Test {
    Journal j;  // outlives the harness, whose teardown still reports
    std::optional<SceneHarness> h;
    void SetUp() override { Fresh(); }
    // A new engine for each case of a table.
    void Fresh() {
        h.emplace(0.1f);
        Registry::instance = nullptr;
        Busy::journalForNew = &j;
        Registry::keepAcrossLoads = false;
        SceneManager::RegisterScene("Next", [](Scene&) {});
        SceneManager::RegisterScene("Later", [](Scene&) {});
    }
    void TearDown() override { Busy::journalForNew = nullptr; }
    // Builds a scene named "Old" with `build` and plays a frame of it.
    void PlayOld(const std::function<void()>& build) {
        h->LoadScene("Old", [build](Scene&) { build(); });
        h->Step();
        j.lines.clear();
    }
    template <class T>
    T* Add(const char* name, const char* id) {
        auto* c = GameObject::Create(name)->AddComponent<T>();
        c->journal = &j;
        c->id = id;
        return c;
    }
};

}  // namespace

TEST_F(TeardownFixture, WhatATearDownSchedulesOnAnAlreadyTornDownComponentNeverRuns) {
    // The manager comes first, so it has had its OnDisable (or OnDestroy) when the item reaches for it.
    struct Case {
        const char* name;
        Item::Reach reach;
        bool byDestroy;  // the manager and the item under one root that is destroyed, else a scene change
    };
    const Case cases[] = {
        {"Invoke in OnDisable, scene change", Item::Reach::InvokeOnDisable, false},
        {"Invoke in OnDestroy, scene change", Item::Reach::InvokeOnDestroy, false},
        {"routine in OnDestroy, scene change", Item::Reach::StartOnDestroy, false},
        {"Invoke in OnDisable, Destroy", Item::Reach::InvokeOnDisable, true},
        {"Invoke in OnDestroy, Destroy", Item::Reach::InvokeOnDestroy, true},
        {"routine in OnDestroy, Destroy", Item::Reach::StartOnDestroy, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Ref<Busy> manager;
        GameObject* root = nullptr;
        PlayOld([&] {
            root = GameObject::Create("root");
            manager = Add<Busy>("manager", "M");
            auto* item = Add<Item>("item", "I");
            item->reach = c.reach;
            item->manager = manager;
            if (c.byDestroy) {
                manager->transform()->SetParent(root->transform());
                item->transform()->SetParent(root->transform());
            }
        });
        if (c.byDestroy)
            Destroy(root);
        else
            SceneManager::LoadScene("Next");
        h->Step(4);
        EXPECT_FALSE(manager);
        EXPECT_FALSE(j.Has("M.Tick")) << "a call on a freed component ran";
        EXPECT_FALSE(j.Has("M.Pulse")) << "a routine on a freed component ran";
        EXPECT_TRUE(j.Has("M.OnDestroy"));
        EXPECT_TRUE(j.Has("I.OnDestroy"));
        EXPECT_EQ(h->engine().routineCount(), 0u);
    }
}

TEST_F(TeardownFixture, AServiceMadeDuringASceneChangeLivesInTheNewScene) {
    // Made from OnDestroy of an old scene object, the service lands in the scene being loaded, awake and whole:
    // found by lookups, its routine and calls running, and torn down with that scene (or kept, if it asks).
    for (bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept across loads" : "in the scene");
        Fresh();
        Registry::keepAcrossLoads = kept;
        PlayOld([&] { Add<Item>("item", "I")->reach = Item::Reach::RegistryOnDestroy; });
        SceneManager::LoadScene("Next");
        h->Step();
        ASSERT_TRUE(Registry::instance);
        EXPECT_EQ(j.lines, (std::vector<std::string>{"I.OnDisable", "I.OnDestroy", "Registry.Awake",
                                                     "Registry.OnEnable", "Registry.Unregister"}));
        EXPECT_EQ(GameObject::Find("Registry"), Registry::instance->gameObject());
        EXPECT_EQ(FindObjectOfType<Registry>(), Registry::instance.get());
        EXPECT_EQ(Registry::instance->gameObject()->scene(),
                  kept ? h->engine().persistentScene() : SceneManager::GetActiveScene());
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Next");
        h->Step(4);
        EXPECT_EQ(j.Count("Registry.Tick"), 1);
        EXPECT_EQ(j.Count("Registry.Pulse"), 4);
        j.lines.clear();
        SceneManager::LoadScene("Later");
        h->Step(3);
        EXPECT_EQ(static_cast<bool>(Registry::instance), kept);
        if (!kept) {
            EXPECT_EQ(j.lines, (std::vector<std::string>{"Registry.OnDisable", "Registry.OnDestroy"}));
        }
        EXPECT_EQ(j.Has("Registry.Pulse"), kept);
    }
}

TEST_F(TeardownFixture, AServiceMadeWhileTheEngineClosesIsTornDownToo) {
    PlayOld([&] { Add<Item>("item", "I")->reach = Item::Reach::RegistryOnDestroy; });
    h.reset();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"I.OnDisable", "I.OnDestroy", "Registry.Awake", "Registry.OnEnable",
                                                 "Registry.Unregister", "Registry.OnDisable", "Registry.OnDestroy"}));
    EXPECT_FALSE(Registry::instance);
}

TEST_F(TeardownFixture, AChildMadeUnderADyingObjectGoesWithItAndARootObjectLivesOn) {
    struct Case {
        const char* name;
        bool underSelf;
        bool byDestroy;
    };
    const Case cases[] = {
        {"child, Destroy", true, true},
        {"child, scene change", true, false},
        {"root, Destroy", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Spawner* spawner = nullptr;
        PlayOld([&] {
            spawner = Add<Spawner>("spawner", "S");
            spawner->underSelf = c.underSelf;
        });
        if (c.byDestroy)
            Destroy(spawner->gameObject());
        else
            SceneManager::LoadScene("Next");
        h->Step(3);
        Busy* spawned = FindObjectOfType<Busy>();
        EXPECT_EQ(GameObject::Find("spawned") != nullptr, !c.underSelf);
        EXPECT_EQ(spawned != nullptr, !c.underSelf);
        if (c.underSelf) {
            EXPECT_EQ(j.lines,
                      (std::vector<std::string>{"S.OnDisable", "S.OnDestroy", "spawned.Awake", "spawned.OnEnable",
                                                "spawned.OnDisable", "spawned.OnDestroy"}));
        } else {
            ASSERT_NE(spawned, nullptr);
            EXPECT_EQ(j.Count("spawned.Tick"), 1);
            EXPECT_EQ(j.Count("spawned.Pulse"), 2);
        }
    }
}

TEST_F(TeardownFixture, ObjectsThatKeepMakingMoreWhileDyingStillGoAway) {
    // Each one's OnDestroy makes the next: under itself while its tree is destroyed, as a root while the engine
    // closes. The teardown gives up after some rounds and frees the rest (the sanitizer pass sees no leak).
    PlayOld([&] { Add<Spawner>("spawner", "S")->spawnsSpawner = true; });
    Destroy(GameObject::Find("spawner"));
    h->Step();
    EXPECT_EQ(GameObject::Find("spawned"), nullptr);
    EXPECT_TRUE(h->log().Contains("kept making"));

    auto closing = std::make_shared<MemorySink>();
    Log::AddSink(closing);
    PlayOld([&] {
        auto* s = Add<Spawner>("spawner", "S");
        s->spawnsSpawner = true;
        s->underSelf = false;
    });
    h.reset();
    Log::RemoveSink(closing);
    EXPECT_TRUE(closing->Contains("kept making"));
}
