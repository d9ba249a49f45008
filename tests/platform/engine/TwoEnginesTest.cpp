// A second engine in one process starts as the first one did: nothing a run changed or registered stays behind
// for the next (tests make one engine per case, and a host may restart its engine). The resource folders, the
// settings and the log sinks are the process's configuration and are meant to stay.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/PerEngine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using testsupport::SceneHarness;

namespace {

class Lingerer : public Component {
public:
    void Tick() {}
    Routine Forever() {
        for (;;) co_await NextFrame{};
    }
};

PerEngine<std::string> runNote{"fresh"};

// Reads the run's value while the engine closes: values outlive the scenes.
class NoteReader : public Component {
public:
    static inline std::string seenOnDestroy;
    void OnDestroy() override { seenOnDestroy = *runNote; }
};

struct Probe {
    const char* name;
    std::function<void(SceneHarness&)> spoil;           // what a run leaves behind
    std::function<std::string(SceneHarness&)> observe;  // what a new engine shows of it
};

}  // namespace

TEST(TwoEngines, TheSecondStartsAsTheFirstDid) {
    const Probe probes[] = {
        {"time",
         [](SceneHarness& h) {
             Time::SetTimeScale(0.25f);
             Time::SetFixedDeltaTime(0.05f);
             h.Step(5);
         },
         [](SceneHarness&) {
             return std::to_string(Time::timeScale()) + " " + std::to_string(Time::fixedDeltaTime()) + " " +
                    std::to_string(Time::frameCount()) + " " + std::to_string(Time::time());
         }},
        {"random", [](SceneHarness&) { Random::Range(0, 1000); },
         [](SceneHarness&) {
             return std::to_string(Random::Range(0, 1000)) + " " + std::to_string(Random::Range(0, 1000));
         }},
        {"scenes and a pending load",
         [](SceneHarness&) {
             SceneManager::RegisterScene("Probe", [](Scene&) { GameObject::Create("FromTheFirst"); });
             SceneManager::LoadScene("Probe");
         },
         [](SceneHarness& h) {
             const bool registered = SceneManager::IsRegistered("Probe");
             h.Step();
             return std::to_string(registered) + " " + SceneManager::GetActiveScene()->name();
         }},
        {"objects, routines and calls",
         [](SceneHarness&) {
             auto* l = GameObject::Create("Kept")->AddComponent<Lingerer>();
             SceneManager::DontDestroyOnLoad(l->gameObject());
             l->StartCoroutine(l->Forever());
             l->InvokeRepeating(&Lingerer::Tick, 0.0f, 0.1f);
         },
         [](SceneHarness& h) {
             return std::to_string(GameObject::Find("Kept") != nullptr) + " " +
                    std::to_string(h.engine().persistentScene()->objectCount()) + " " +
                    std::to_string(h.engine().routineCount());
         }},
        {"a value kept per engine", [](SceneHarness&) { runNote = "from the first"; },
         [](SceneHarness&) { return *runNote; }},
        {"templates",
         [](SceneHarness&) {
             Resources::RegisterTemplate("Probe/Template", [](GameObject& root) { root.name = "FromTheFirst"; });
         },
         [](SceneHarness&) {
             GameObject* made =
                 Resources::HasTemplate("Probe/Template") ? Resources::Instantiate("Probe/Template") : nullptr;
             return std::string(made ? made->name : "none");
         }},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.name);
        std::string first;
        {
            SceneHarness h;
            first = probe.observe(h);
            probe.spoil(h);
        }
        SceneHarness h;
        EXPECT_EQ(probe.observe(h), first);
    }
}

TEST(TwoEngines, PerEngineValuesGoAfterTheScenes) {
    {
        SceneHarness h;
        h.Build([] { GameObject::Create("Reader")->AddComponent<NoteReader>(); });
        runNote = "kept to the end";
    }
    EXPECT_EQ(NoteReader::seenOnDestroy, "kept to the end");
}
