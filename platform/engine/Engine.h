#pragma once
// The component runtime: one instance per run (tests make one per case). It owns the scenes, the tick lists,
// the routines and scheduled calls, the time state and the platform systems (physics, animation, input, web,
// rendering) that hook into the frame.
//
// One frame, in order:
//   systems' frame start (input sampling, web completions) → pending scene activation → Start pass →
//   physics steps (FixedUpdate, then each system's physics step, which reports triggers and collisions) →
//   Update → due routines and scheduled calls → animation (events, then IK) → LateUpdate → destroy flush →
//   render → end-of-frame waits.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"

namespace engine {

class Component;
class GameObject;
class Object;
class Scene;

// A platform service that takes part in the frame. Every hook is optional.
class IEngineSystem {
public:
    virtual ~IEngineSystem() = default;
    virtual void OnFrameStart() {}
    virtual void OnPhysicsStep(float stepSeconds) {}
    virtual void OnAnimationUpdate(float deltaSeconds) {}
    virtual void OnRender() {}
    virtual void OnEndOfFrame() {}
};

struct EngineConfig {
    std::unique_ptr<IClock> clock;  // null: a SystemClock
    uint64_t seed = 0x5eed;
    // Work that runs beside the frames (web transfers, video preparation) is joined at a fixed point of the
    // frame instead of being picked up whenever it happens to be ready: what the game sees then depends on
    // the frames alone, never on how fast the machine or the network is. Headless runs use it; a window keeps
    // real time, so that a slow network never freezes a player's game.
    bool lockstep = false;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    void Frame();
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    IClock& clock() { return *clock_; }
    bool lockstep() const { return lockstep_; }
    // The virtual clock when the engine was made with one (headless runs, tests); otherwise null.
    VirtualClock* virtualClock() { return dynamic_cast<VirtualClock*>(clock_.get()); }

    // Services: one per type, owned by the engine, destroyed after the scenes. Systems added here join the
    // frame in the order added.
    template <class T>
    T* GetService() {
        const size_t id = ServiceId<T>();
        return id < serviceById_.size() ? static_cast<T*>(serviceById_[id]) : nullptr;
    }
    template <class T>
    T* AddService(std::unique_ptr<T> service) {
        T* raw = service.get();
        if constexpr (std::is_base_of_v<IEngineSystem, T>) systems_.push_back(raw);
        services_.insert_or_assign(
            std::type_index(typeid(T)),
            std::unique_ptr<void, void (*)(void*)>(service.release(), [](void* p) { delete static_cast<T*>(p); }));
        const size_t id = ServiceId<T>();
        if (serviceById_.size() <= id) serviceById_.resize(id + 1, nullptr);
        serviceById_[id] = raw;
        serviceOrder_.push_back({std::type_index(typeid(T)), id});
        return raw;
    }
    template <class T>
    T* GetOrAddService() {
        if (T* s = GetService<T>()) return s;
        return AddService(std::make_unique<T>());
    }
    // The value behind a PerEngine name (platform/engine/PerEngine.h), made on first use. Values go after the
    // scenes and before the services, the last made first.
    void* Slot(const void* name, void* (*make)(const void* name), void (*destroy)(void* value));

    // Scene building: while a build is open, new objects and components are not awakened; closing the
    // outermost build awakens them in creation order.
    void BeginBuild(Scene* target);
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }
    Scene* targetScene();
    Scene* activeScene() { return activeScene_.get(); }
    Scene* persistentScene() { return persistent_.get(); }
    // The scenes lookups search: the active one, the one being torn down (while a replacing load runs its
    // callbacks; its objects drop out as they are marked) and the one kept across loads. Entries may be null.
    std::array<Scene*, 3> LoadedScenes() { return {activeScene_.get(), unloading_, persistent_.get()}; }
    std::vector<GameObject*> LoadedRoots();

    // Time state (read through Time).
    struct TimeState {
        float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02f;
        float timeScale = 1, pendingTimeScale = 1;
        double time = 0, unscaledTime = 0, fixedTime = 0, startReal = 0, lastReal = 0;
        double accumulator = 0;
        int64_t frameCount = 0;
        bool inFixedStep = false;
        int targetFrameRate = -1;
    } timeState;

    // Object lifecycle, used by GameObject and Component.
    void OnComponentAttached(Component* c);
    void ActivateComponent(Component* c);    // object became active in hierarchy
    void DeactivateComponent(Component* c);  // object became inactive in hierarchy
    void EnableComponent(Component* c, bool enabled);
    void MarkDestroy(Object* object, float delaySeconds);
    // Objects are marked for destruction and not yet removed.
    bool HasPendingDestroys() const { return !destroyQueue_.empty(); }
    // Counts the changes a walk over a subtree would see: an object or component added, marked for
    // destruction or freed, an object parented, reordered, moved to another scene or (de)activated. What was
    // gathered by such a walk stays true while the count does.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    static void HierarchyChanged();
    void MoveToPersistent(GameObject* root);
    void MoveTree(GameObject* root, Scene* to);
    void UnindexComponent(Component* c);

    // Scene-wide lookups (FindObjectOfType, FindObjectsOfType): the live components over the loaded scenes that
    // `converts` accepts, on active objects unless `includeInactive`, in the order of a depth-first walk from
    // the loaded scenes' roots (the active scene's first, each object's components in their order). `target`
    // names what `converts` tests for, so that its verdict per most-derived type is learnt once.
    Component* FirstLoadedOfType(const std::type_info& target, bool (*converts)(Component*), bool includeInactive);
    void LoadedOfType(const std::type_info& target, bool (*converts)(Component*), bool includeInactive,
                      std::vector<Component*>& out);

    // Routines and scheduled calls.
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    std::shared_ptr<RoutineState> StartChildRoutine(Component* owner, Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutines(Component* owner);
    void ScheduleCall(Component* owner, const MemberKey& key, std::function<void()> fn, float delay, float repeat);
    void CancelCalls(Component* owner, const MemberKey* key);
    bool HasCall(const Component* owner, const MemberKey& key) const;
    size_t routineCount() const { return routines_.size(); }

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder, int buildIndex);
    bool IsSceneRegistered(const std::string& name) const { return sceneBuilders_.count(name) > 0; }
    std::string SceneNameOfIndex(int buildIndex) const;
    void RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op);
    // Builds the named scene right now and makes it active (used by the app before the first frame).
    bool LoadSceneImmediately(const std::string& name);
    Event<SceneInfo, SceneInfo> activeSceneChanged;
    int asyncLoadFrames = 3;

private:
    struct Builder {
        SceneBuilder build;
        int buildIndex;
    };
    struct ScheduledCall {
        Component* owner;
        MemberKey key;
        std::function<void()> fn;
        double at;
        float repeat;
        int64_t frameMade;
        bool cancelled = false;
    };
    struct PendingDestroy {
        Object* object;
        std::shared_ptr<LifeToken> life;
        double at;
    };
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        int framesLoading = 0;
    };

    template <class F>
    void ForEachSystem(F&& f);
    // A small number per service type, the same in every engine of the process: services are asked for every
    // frame from everywhere, and the map by type compares type names.
    static size_t NextServiceId();
    template <class T>
    static size_t ServiceId() {
        static const size_t id = NextServiceId();
        return id;
    }
    void ResumeRoutine(const std::shared_ptr<RoutineState>& s);
    void FinishRoutine(RoutineState& s);
    bool WaitOver(const RoutineState& s, bool endOfFrame) const;
    void ResumeDue(bool endOfFrame);
    void CompactRoutines();
    void RunScheduledCalls();
    void StartPass();
    void TickPass(int kind, void (Component::*tick)());
    void FlushDestroy();
    void DestroyNow(Object* object);
    void DestroyObjectTree(GameObject* go);
    std::vector<GameObject*> TearDownObjects(Scene* scene, GameObject* root, bool markFirst, const std::string& what);
    void TearDown(const std::vector<GameObject*>& objects, bool markFirst);
    void FreeObjects(const std::vector<GameObject*>& doomed);
    void RemoveComponentFromLists(Component* c);
    void ApplyPendingLoad();
    void ActivateScene(const std::string& name);
    void UnloadScene(std::unique_ptr<Scene> scene);
    std::unique_ptr<Scene> FreshScene(const Scene& like);
    void AwakenPending();
    void IndexComponent(Component* c);
    void GatherOfType(const std::type_info& target, bool (*converts)(Component*), bool includeInactive);
    void SortByHierarchy(std::vector<Component*>& found);
    const std::vector<Component*>& SortedOfType(const std::type_info& target, bool (*converts)(Component*),
                                                bool includeInactive);

    std::unique_ptr<IClock> clock_;
    bool lockstep_ = false;
    std::map<std::type_index, std::unique_ptr<void, void (*)(void*)>> services_;
    struct ServiceEntry {
        std::type_index type;
        size_t id;
    };
    std::vector<ServiceEntry> serviceOrder_;
    std::vector<void*> serviceById_;
    std::vector<IEngineSystem*> systems_;
    struct SlotValue {
        const void* name;
        void* value;
        void (*destroy)(void*);
    };
    std::unordered_map<const void*, void*> slots_;
    std::vector<SlotValue> slotOrder_;

    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistent_;
    Scene* unloading_ = nullptr;
    std::vector<Scene*> buildTargets_;
    int buildDepth_ = 0;
    int nextSceneHandle_ = 1;
    std::vector<Component*> awakenQueue_;

    // Every live component by its most-derived type; a component knows its bucket and slot. Buckets are never
    // removed, so what a target type learnt stays valid: the buckets it has looked at, those that convert, and
    // those still undecided because they were empty when looked at.
    struct TargetBuckets {
        size_t seen = 0;
        std::vector<size_t> matching, undecided;
    };
    std::unordered_map<const std::type_info*, size_t> bucketOfType_;
    std::vector<std::vector<Component*>> typeBuckets_;
    std::unordered_map<const std::type_info*, TargetBuckets> typeTargets_;
    std::vector<Component*> typeScratch_;
    // The last answer per target type (active only, inactive too), good while the hierarchy count stands.
    struct TypeQuery {
        bool valid = false;
        uint64_t hierarchyVersion = 0;
        std::vector<Component*> found;
    };
    std::unordered_map<const std::type_info*, TypeQuery> typeQueries_[2];

    // Per tick (FixedUpdate, Update, LateUpdate): the components whose class overrides it, in the order they
    // were attached; destroyed ones leave holes until the next compaction.
    std::vector<Component*> ticks_[3];
    size_t tickHoles_[3] = {0, 0, 0};
    // Which entries of each tick list would run, kept while nothing that decides it has changed: most of
    // the listed components sit on inactive objects (the other rooms), and testing each of them every pass
    // cost more than the ticks. Any start, enable, activation, attach or destroy makes it stale.
    struct TickRun {
        uint64_t hierarchyVersion = ~uint64_t{0};
        uint64_t tickEdits = ~uint64_t{0};
        size_t listed = 0;
        std::vector<size_t> runs;
    };
    TickRun tickRuns_[3];
    uint64_t tickEdits_ = 0;  // starts, enables and list rewrites, which the hierarchy count does not see
    std::vector<Component*> startQueue_;

    std::vector<std::shared_ptr<RoutineState>> routines_;
    uint64_t nextRoutineId_ = 1;
    int resumeDepth_ = 0;
    std::vector<ScheduledCall> calls_;
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<PendingDestroy> delayedDestroy_;

    std::map<std::string, Builder> sceneBuilders_;
    std::unique_ptr<PendingLoad> pendingLoad_;
    bool shuttingDown_ = false;
    uint64_t hierarchyVersion_ = 0;
};

}  // namespace engine
