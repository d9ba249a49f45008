/*
 * Runs the frame loop and holds what it works on: the active and persistent scenes, the tick
 * lists, the routines, the scheduled calls and the destroy queues. Frame advances the time, then
 * starts, ticks, resumes and calls components, and frees what was marked destroyed at two flush
 * points. Components attached during a build wait in a queue until the outermost EndBuild wakes
 * them; otherwise they wake as they are attached. Callbacks may re-enter these methods, so lists
 * are walked by index, swapped out or copied first, and version counters tell a running pass that
 * something changed.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
// True from the end-of-frame resume through the OnEndOfFrame hooks; SetWait reads it to decide
// whether a new end-of-frame wait can still be met in this frame.
bool g_inEndOfFrame = false;
constexpr double kTimeEpsilon = 1e-6;  // float frame deltas summed in double
// Teardown rounds: callbacks that keep making objects under dying ones are cut off after this many.
constexpr int kTeardownRounds = 16;
}  // namespace

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}
bool Engine::HasCurrent() {
    return g_current != nullptr;
}

// The counter belongs to the process and not to one engine, so an engine made later does not hand
// out an earlier one's ids again.
size_t Engine::NextServiceId() {
    static std::atomic<size_t> next{0};
    return next++;
}

// Makes TickPass rebuild its cached runs, which are stamped with this version. Does nothing when
// no engine runs.
void Engine::HierarchyChanged() {
    if (g_current) ++g_current->hierarchyVersion_;
}

Engine::Engine(EngineConfig config) : clock_(std::move(config.clock)), lockstep_(config.lockstep) {
    // The throw comes before g_current is touched, so a refused second engine leaves the first one
    // current.
    if (g_current) throw std::logic_error("only one engine may run at a time");
    g_current = this;
    if (!clock_) clock_ = std::make_unique<SystemClock>();
    // Both start at the clock's present reading, so the first frame's delta counts from
    // construction and not from the clock's arbitrary origin.
    timeState.startReal = timeState.lastReal = clock_->Now();
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1, nextSceneHandle_++);
    activeScene_ = std::make_unique<Scene>("Untitled", -1, nextSceneHandle_++);
    Random::InitState(config.seed);
}

// The scenes go first, while routines, calls, systems, slots and services are still there for
// their callbacks. Slots and services then go in the reverse of the order they were listed in.
// g_current is cleared last, so Engine::Current works for everything this body tears down.
Engine::~Engine() {
    shuttingDown_ = true;
    pendingLoad_.reset();
    // What the teardown makes lands in the fresh scenes that replace the dying ones, and goes in the next round.
    for (int round = 0; round < kTeardownRounds; ++round) {
        if (activeScene_->objects_.empty() && persistent_->objects_.empty()) break;
        UnloadScene(std::exchange(activeScene_, FreshScene(*activeScene_)));
        UnloadScene(std::exchange(persistent_, FreshScene(*persistent_)));
    }
    std::vector<GameObject*> left;
    for (Scene* s : {activeScene_.get(), persistent_.get()})
        for (auto& go : s->objects_) left.push_back(go.get());
    if (!left.empty()) {
        Log::Warning("Objects made while the engine closed kept making more; the last are freed without callbacks");
        FreeObjects(left);
    }
    // A teardown callback may have requested another load since the first reset.
    pendingLoad_.reset();
    activeScene_.reset();
    persistent_.reset();
    routines_.clear();
    calls_.clear();
    systems_.clear();
    // One at a time, so a value's destructor that reaches for another finds it still there, or made afresh.
    while (!slotOrder_.empty()) {
        // A value made afresh by a destructor joins the back of slotOrder_, so the loop takes it
        // on its next turn.
        const SlotValue last = slotOrder_.back();
        slotOrder_.pop_back();
        slots_.erase(last.name);
        last.destroy(last.value);
    }
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) {
        // The id table is nulled first, so it holds no pointer to an entry that services_ is
        // dropping.
        serviceById_[it->id] = nullptr;
        services_.erase(it->type);
    }
    g_current = nullptr;
}

// Returns the value filed under name, making it on first use. make runs before the value is
// listed, so a slot that make itself asks for is listed earlier and, as the engine's destructor
// works from the back, is destroyed later than the value built on it.
void* Engine::Slot(const void* name, void* (*make)(const void*), void (*destroy)(void*)) {
    if (auto it = slots_.find(name); it != slots_.end()) return it->second;
    void* value = make(name);
    slots_.emplace(name, value);
    slotOrder_.push_back({name, value, destroy});
    return value;
}

// ---------------------------------------------------------------- building

void Engine::BeginBuild(Scene* target) {
    // A null target keeps to the enclosing build's target, or to the active scene outside a build.
    buildTargets_.push_back(target ? target : targetScene());
    ++buildDepth_;
}

// An unmatched call is ignored. Nested builds only lower the depth; Awake waits for the outermost
// end, when what all of them attached is in place.
void Engine::EndBuild() {
    if (buildDepth_ == 0) return;
    buildTargets_.pop_back();
    if (--buildDepth_ == 0) AwakenPending();
}

Scene* Engine::targetScene() {
    return buildTargets_.empty() ? activeScene_.get() : buildTargets_.back();
}

void Engine::AwakenPending() {
    std::vector<Component*> queue;
    // Swapped out first, because an Awake may open a build of its own, which would add to the
    // queue being walked. Components on inactive objects leave the queue here without being woken.
    queue.swap(awakenQueue_);
    for (Component* c : queue) {
        if (!c || c->destroyed_ || c->awoken_) continue;
        if (c->gameObject_->activeInHierarchy_) ActivateComponent(c);
    }
}

// Objects marked for destruction still sit in their scene until the flush, so they are filtered
// out here.
std::vector<GameObject*> Engine::LoadedRoots() {
    std::vector<GameObject*> roots;
    for (Scene* s : LoadedScenes()) {
        if (!s) continue;
        for (auto& go : s->objects_)
            if (!go->transform_->parent() && !go->destroyed_) roots.push_back(go.get());
    }
    return roots;
}

// ---------------------------------------------------------------- lifecycle

void Engine::OnComponentAttached(Component* c) {
    ++hierarchyVersion_;
    IndexComponent(c);
    // A transform counts as awake and started from the outset and returns before the lists below,
    // so it gets no Awake, Start or tick.
    if (dynamic_cast<Transform*>(c)) {
        c->awoken_ = c->started_ = true;
        return;
    }
    for (int k = 0; k < 3; ++k) {
        // Bit k of the mask stands for list k: a mask of 0b0010 puts the component in ticks_[1],
        // the Update list, alone. The slot is kept so that removal needs no search.
        if (!(c->tickMask_ & (1u << k))) continue;
        c->tickSlot_[k] = ticks_[k].size();
        ticks_[k].push_back(c);
    }
    if (building()) {
        awakenQueue_.push_back(c);
    } else if (c->gameObject_->activeInHierarchy_) {
        ActivateComponent(c);
    }
}

// Delivers Awake once, then OnEnable if the component is enabled, and queues Start for a later
// StartPass. Each flag is set before its callback, so a callback that leads back here does not
// cause a second delivery.
void Engine::ActivateComponent(Component* c) {
    if (c->destroyed_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have destroyed the component or deactivated its object, and then OnEnable must
        // not follow.
        if (c->destroyed_ || !c->gameObject_->activeInHierarchy_) return;
    }
    if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
        if (!c->started_ && !c->queuedForStart_) {
            c->queuedForStart_ = true;
            startQueue_.push_back(c);
        }
    }
}

// OnDisable goes out only to match a delivered OnEnable. Routines are stopped after it, so one
// started by the callback ends too; scheduled calls are left alone, since they outlast
// deactivation.
void Engine::DeactivateComponent(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    StopRoutines(c);
}

void Engine::EnableComponent(Component* c, bool enabled) {
    if (c->enabled_ == enabled) return;
    c->enabled_ = enabled;
    // Cached tick runs list only enabled components, so a changed flag must make them stale.
    ++tickEdits_;
    // The new flag is kept even so: ActivateComponent reads it when the component wakes or its
    // object becomes active, and delivers OnEnable then.
    if (c->destroyed_ || !c->awoken_ || !c->gameObject_->activeInHierarchy_) return;
    if (enabled && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
        if (!c->started_ && !c->queuedForStart_) {
            c->queuedForStart_ = true;
            startQueue_.push_back(c);
        }
    } else if (!enabled && c->enabledCalled_) {
        // Unlike DeactivateComponent this does not stop the routines; they go on while the
        // component is merely disabled.
        c->enabledCalled_ = false;
        c->OnDisable();
    }
}

// Marks at once but frees later: the object counts as destroyed from here on, while its memory
// stays until FlushDestroy, so code still running on it can return normally.
void Engine::MarkDestroy(Object* object, float delaySeconds) {
    if (!object || object->destroyed_) return;
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("Destroying the transform component is not allowed; destroy its game object instead");
        return;
    }
    if (delaySeconds > 0.0f) {
        // Nothing is marked yet, so the object lives on until RunScheduledCalls finds it due: a
        // delay of 2 asked for at time 10 falls due at 12. The life token tells whether it has
        // gone by other means before that.
        delayedDestroy_.push_back({object, object->lifeToken(), timeState.time + delaySeconds});
        return;
    }
    ++hierarchyVersion_;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // The objects and components below are marked too, so that they stop ticking now and not
        // only when the tree is freed.
        go->Walk(true, [](const GameObject& g) {
            const_cast<GameObject&>(g).destroyed_ = true;
            for (auto& c : g.components_) c->destroyed_ = true;
            return true;
        });
    } else {
        object->destroyed_ = true;
    }
    destroyQueue_.push_back({object, object->lifeToken(), 0.0});
}

void Engine::MoveToPersistent(GameObject* go) {
    Transform* root = go->transform_->root();
    GameObject* rootGo = root->gameObject();
    if (rootGo != go) Log::Warning("DontDestroyOnLoad only works for root objects; keeping the root of " + go->name);
    MoveTree(rootGo, persistent_.get());
}

void Engine::MoveTree(GameObject* rootGo, Scene* to) {
    Scene* from = rootGo->scene_;
    if (from == to) return;
    ++hierarchyVersion_;
    // A scene owns its objects in one flat list, children included, so the tree is gathered first
    // and then picked out in list order. Only the owning pointers move; raw pointers to the
    // objects stay valid.
    std::unordered_set<GameObject*> tree;
    rootGo->Walk(true, [&](const GameObject& g) {
        tree.insert(const_cast<GameObject*>(&g));
        return true;
    });
    auto& src = from->objects_;
    for (auto it = src.begin(); it != src.end();) {
        if (tree.count(it->get())) {
            (*it)->scene_ = to;
            to->objects_.push_back(std::move(*it));
            it = src.erase(it);
        } else {
            ++it;
        }
    }
}

void Engine::FlushDestroy() {
    // Repeats until the queue stays empty, as an OnDestroy may mark more objects. The life check
    // skips an entry freed by an earlier one of the same batch, such as a child that went with its
    // parent.
    while (!destroyQueue_.empty()) {
        std::vector<PendingDestroy> queue;
        queue.swap(destroyQueue_);
        for (auto& d : queue)
            if (d.life->alive) DestroyNow(d.object);
    }
    for (int k = 0; k < 3; ++k) {
        auto& list = ticks_[k];
        // Holes are squeezed out only when they exceed a quarter of the list plus 16, so a list of
        // 400 is compacted from 117 holes on. This keeps the cost of moving entries rare.
        if (tickHoles_[k] <= list.size() / 4 + 16) continue;
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            // The component must learn its new index, or a later removal would miss its entry.
            list[r]->tickSlot_[k] = w;
            list[w++] = list[r];
        }
        list.resize(w);
        tickHoles_[k] = 0;
        // Cached runs hold indexes into the old layout, so they must be rebuilt.
        ++tickEdits_;
    }
}

// Tick entries are nulled and not erased, so the indexes held by a running TickPass and by other
// components stay right. FlushDestroy closes the holes later. A second call finds SIZE_MAX in the
// slots and leaves the tick lists as they are.
void Engine::RemoveComponentFromLists(Component* c) {
    UnindexComponent(c);
    for (int k = 0; k < 3; ++k) {
        auto& list = ticks_[k];
        if (c->tickSlot_[k] < list.size() && list[c->tickSlot_[k]] == c) {
            list[c->tickSlot_[k]] = nullptr;
            ++tickHoles_[k];
            ++tickEdits_;
        }
        c->tickSlot_[k] = SIZE_MAX;
    }
}

void Engine::DestroyNow(Object* object) {
    ++hierarchyVersion_;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyObjectTree(go);
        return;
    }
    // Whatever is not a game object is taken for a component without a check, so only these two
    // kinds may be queued for destruction.
    auto* c = static_cast<Component*>(object);
    GameObject* owner = c->gameObject_;
    DeactivateComponent(c);
    CancelCalls(c, nullptr);
    if (c->awoken_) c->OnDestroy();
    StopRoutines(c);
    RemoveComponentFromLists(c);
    // Both queues hold raw pointers, so c must leave them before the erase below frees it.
    std::erase(startQueue_, c);
    std::erase(awakenQueue_, c);
    auto& list = owner->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            list.erase(it);
            break;
        }
    }
}

void Engine::DestroyObjectTree(GameObject* go) {
    FreeObjects(TearDownObjects(nullptr, go, true, "'" + go->name + "'"));
}

// The objects of `scene`, or the tree under `root`, get OnDisable, then OnDestroy. Callbacks may make objects under
// the dying ones or move objects there: those go with them, with their own callbacks, in further rounds. Objects
// made elsewhere (the active scene, the kept one) live on. Returns everything taken, for FreeObjects.
std::vector<GameObject*> Engine::TearDownObjects(Scene* scene, GameObject* root, bool markFirst,
                                                 const std::string& what) {
    std::vector<GameObject*> taken;
    // seen spans all rounds and keeps an object from being taken twice; fresh holds only what the
    // present round found, so callbacks go to newcomers alone.
    std::unordered_set<GameObject*> seen;
    std::vector<GameObject*> fresh;
    auto addTree = [&](GameObject* top) {
        top->Walk(true, [&](const GameObject& g) {
            if (seen.insert(const_cast<GameObject*>(&g)).second) fresh.push_back(const_cast<GameObject*>(&g));
            return true;
        });
    };
    for (int round = 0;; ++round) {
        fresh.clear();
        if (scene)
            for (size_t i = 0; i < scene->objects_.size(); ++i)
                if (seen.insert(scene->objects_[i].get()).second) fresh.push_back(scene->objects_[i].get());
        if (root) addTree(root);
        // Under the tops of what was taken: children made meanwhile, and subtrees moved out of the scene.
        for (size_t i = 0, n = taken.size(); i < n; ++i) {
            Transform* parent = taken[i]->transform_->parent();
            // An object whose parent was also taken is reached through that parent, so with A
            // taken above its child B only A is walked. The root was walked just above.
            if (taken[i] != root && (!parent || !seen.count(parent->gameObject()))) addTree(taken[i]);
        }
        if (fresh.empty()) break;
        taken.insert(taken.end(), fresh.begin(), fresh.end());
        // Rounds 0 to 15 deliver callbacks. What the next scan still finds is added to taken, so
        // it is freed, but gets none.
        if (round == kTeardownRounds) {
            Log::Warning("Objects made while tearing down " + what +
                         " kept making more; the last are freed without OnDisable or OnDestroy");
            break;
        }
        TearDown(fresh, markFirst);
    }
    return taken;
}

void Engine::TearDown(const std::vector<GameObject*>& objects, bool markFirst) {
    ++hierarchyVersion_;
    // Destroying a tree marks all of it first, so its members already see one another as destroyed
    // in OnDisable. A scene unload does not, so its objects can still find each other until their
    // own turn in the last loop.
    if (markFirst) {
        for (GameObject* g : objects) {
            g->destroyed_ = true;
            for (auto& c : g->components_) c->destroyed_ = true;
        }
    }
    for (GameObject* g : objects) {
        // By index, because a callback may add a component and so move the vector's storage. The
        // whole batch is through OnDisable before the first OnDestroy.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            DeactivateComponent(c);
            CancelCalls(c, nullptr);
        }
    }
    for (GameObject* g : objects) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            // Set before OnDestroy, so the component can no longer schedule calls or start
            // routines on itself from that callback.
            c->destroyed_ = true;
            ++hierarchyVersion_;  // the callbacks' lookups see it gone
            if (c->awoken_ && !dynamic_cast<Transform*>(c)) c->OnDestroy();
            StopRoutines(c);
        }
        g->destroyed_ = true;
        ++hierarchyVersion_;
    }
}

// Frees torn-down objects. A callback of a later one may have scheduled a call or started a routine on an earlier
// one, so those are cancelled here, after every callback; and no survivor keeps a pointer to a freed transform.
void Engine::FreeObjects(const std::vector<GameObject*>& doomed) {
    ++hierarchyVersion_;
    std::unordered_set<const void*> dead;
    // Callbacks may have moved some of the doomed to another scene, so each owning scene is noted
    // and purged below.
    std::vector<Scene*> scenes;
    for (GameObject* g : doomed) {
        dead.insert(g);
        if (std::find(scenes.begin(), scenes.end(), g->scene_) == scenes.end()) scenes.push_back(g->scene_);
        for (auto& c : g->components_) {
            dead.insert(c.get());
            CancelCalls(c.get(), nullptr);
            StopRoutines(c.get());
            RemoveComponentFromLists(c.get());
        }
    }
    // These queues hold raw pointers that later passes would follow, so the doomed leave them
    // before they are freed.
    std::erase_if(startQueue_, [&](Component* c) { return dead.count(c) > 0; });
    std::erase_if(awakenQueue_, [&](Component* c) { return dead.count(c) > 0; });
    std::erase_if(destroyQueue_, [&](const PendingDestroy& d) { return dead.count(d.object) > 0; });
    for (GameObject* g : doomed) {
        Transform* t = g->transform_;
        if (t->parent_ && !dead.count(t->parent_->gameObject())) std::erase(t->parent_->children_, t);
    }
    // Links among the doomed are cut before the first is freed, so none is left pointing at a
    // transform that went earlier.
    for (GameObject* g : doomed) {
        g->transform_->parent_ = nullptr;
        g->transform_->children_.clear();
    }
    for (Scene* s : scenes)
        std::erase_if(s->objects_, [&](const std::unique_ptr<GameObject>& o) { return dead.count(o.get()) > 0; });
}

// ---------------------------------------------------------------- routines

RoutineState::~RoutineState() {
    // Frees the frame of a routine still suspended when its state goes. FinishRoutine empties the
    // handle, so a finished routine's frame is not destroyed again.
    if (handle) handle.destroy();
}

// Logs the exception and marks the routine done, so it ends this routine alone and does not pass
// through ResumeRoutine into the frame loop.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Error("routine failed with an unknown exception");
    }
    if (state) state->done = true;
}

namespace {
// The slot handed from a wait factory to its awaiter; see Routine.h.
thread_local RoutineWait g_pendingWait;
thread_local bool g_hasPendingWait = false;
// Carries a child from operator co_await to ChildAwaiter::await_suspend, since the awaiter is
// returned empty.
thread_local Routine::Handle g_pendingChild;
}  // namespace

Routine::ChildAwaiter Routine::operator co_await() && {
    g_pendingChild = Release();
    return ChildAwaiter{};
}

namespace {
// A routine stopped while it runs (its child deactivated the owner, say) ends at its next wait, never past it.
bool Stopping(Routine::Handle h) {
    return h.promise().state && h.promise().state->stopped;
}
}  // namespace

// Starts the child under the parent's owner and runs it to its first wait. False lets the parent
// go on at once, when the child was refused or is already over; true leaves it suspended until
// WaitOver sees the child end.
bool Routine::ChildAwaiter::await_suspend(Handle parent) const {
    Routine routine(g_pendingChild);
    // Emptied before the child runs, because the child may await a routine of its own through the
    // same slot.
    g_pendingChild = {};
    Component* owner = parent.promise().state ? parent.promise().state->owner : nullptr;
    auto child = Engine::Current().StartChildRoutine(owner, std::move(routine));
    // True keeps the stopped parent suspended, and ResumeRoutine then frees its frame.
    if (Stopping(parent)) return true;
    if (!child || child->done || child->stopped) return false;
    RoutineWait w;
    w.kind = WaitKind::Child;
    w.child = std::move(child);
    detail::SetWait(parent, std::move(w));
    return true;
}

bool RoutineHandle::Awaiter::await_suspend(Routine::Handle h) const {
    if (Stopping(h)) return true;
    if (!self->IsRunning()) return false;
    RoutineWait w;
    w.kind = WaitKind::Child;
    // The wait shares ownership of the state, so done and stopped can still be read after
    // CompactRoutines has dropped it from the list.
    w.child = self->lock();
    detail::SetWait(h, std::move(w));
    return true;
}

void detail::StashWait(RoutineWait wait) {
    g_pendingWait = std::move(wait);
    g_hasPendingWait = true;
}

// Moves the stashed wait into the routine and clears the slot for the next one. With nothing
// stashed the routine waits for the next frame.
void detail::ClaimPendingWait::await_suspend(Routine::Handle h) const {
    RoutineWait w = std::move(g_pendingWait);
    g_pendingWait = RoutineWait{};
    if (!g_hasPendingWait) w.kind = WaitKind::NextFrame;
    g_hasPendingWait = false;
    SetWait(h, std::move(w));
}

namespace detail {
int64_t CurrentFrame() {
    return Engine::Current().timeState.frameCount;
}
double CurrentScaledTime() {
    return Engine::Current().timeState.time;
}
// Counts from the engine's construction, the same base WaitOver uses for RealSeconds.
double CurrentRealTime() {
    auto& e = Engine::Current();
    return e.clock().Now() - e.timeState.startReal;
}
void SetWait(Routine::Handle h, RoutineWait wait) {
    auto& e = Engine::Current();
    // An end-of-frame wait made during Update of frame 7 is stamped 6, so that frame's last pass
    // accepts it; one made in that pass keeps 7 and resumes in frame 8.
    wait.frameMade = e.timeState.frameCount;
    // An end-of-frame wait made before this frame's end-of-frame pass resumes in that pass.
    if (wait.kind == WaitKind::EndOfFrame && !g_inEndOfFrame) wait.frameMade -= 1;
    if (h.promise().state) h.promise().state->wait = std::move(wait);
}
}  // namespace detail

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    auto state = StartChildRoutine(owner, std::move(routine));
    return RoutineHandle(state);
}

// Registers the routine and runs it to its first wait, so the returned state may already be
// finished. Null means the routine was invalid or its owner missing, destroyed or inactive.
std::shared_ptr<RoutineState> Engine::StartChildRoutine(Component* owner, Routine routine) {
    if (!routine.valid()) return nullptr;
    if (!owner || owner->destroyed_ || !owner->gameObject_->activeInHierarchy_) {
        Log::Warning("Coroutine couldn't be started because the game object '" +
                     (owner ? owner->gameObject_->name : std::string("?")) + "' is inactive!");
        return nullptr;
    }
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    state->handle.promise().state = state.get();
    state->owner = owner;
    state->id = nextRoutineId_++;
    // Listed and counted before the first resume, so a StopRoutines called from that first stretch
    // finds it and does not return early on a zero count.
    routines_.push_back(state);
    ++owner->routineCount_;
    ResumeRoutine(state);
    return state;
}

void Engine::ResumeRoutine(const std::shared_ptr<RoutineState>& s) {
    // While this is set StopRoutine only marks the routine, because the frame of a coroutine that
    // is executing must not be destroyed. The last line here frees it once control is back.
    s->running = true;
    s->wait = RoutineWait{};
    ++resumeDepth_;
    s->handle.resume();
    --resumeDepth_;
    s->running = false;
    if (s->handle && s->handle.done()) s->done = true;
    if ((s->done || s->stopped) && s->handle) FinishRoutine(*s);
}

// Requires a suspended frame. The state lives on for the handles and waiting parents that share
// it, and its empty handle lets CompactRoutines drop it from the list.
void Engine::FinishRoutine(RoutineState& s) {
    s.handle.destroy();
    s.handle = {};
    s.wait = RoutineWait{};  // releases what the routine was waiting on
    if (s.owner) --s.owner->routineCount_;
}

void Engine::StopRoutine(const RoutineHandle& handle) {
    auto s = handle.lock();
    if (!s || s->done || s->stopped) return;
    s->stopped = true;
    if (!s->running && s->handle) FinishRoutine(*s);
}

void Engine::StopRoutines(Component* owner) {
    // The count spares components without routines the copy of the whole list.
    if (!owner || owner->routineCount_ == 0) return;
    // Copy: destroying a routine's frame may release other routines' states.
    auto snapshot = routines_;
    for (auto& s : snapshot)
        if (s->owner == owner) StopRoutine(RoutineHandle(s));
}

bool Engine::WaitOver(const RoutineState& s, bool endOfFrame) const {
    const auto& w = s.wait;
    const auto& t = timeState;
    // The two passes do not mix: the end-of-frame pass meets only end-of-frame waits, and the
    // earlier pass only the other kinds.
    if (w.kind == WaitKind::EndOfFrame) return endOfFrame && t.frameCount > w.frameMade;
    if (endOfFrame) return false;
    // A wait cannot end in the frame that made it, so a zero-second wait still takes until the
    // next frame.
    if (t.frameCount <= w.frameMade) return false;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::ScaledSeconds:
            // The delta test holds the routine while the time scale is 0. The epsilon absorbs
            // rounding: a wait until 12 ends at 11.9999995 and not a frame later.
            return t.deltaTime > 0.0f && t.time + kTimeEpsilon >= w.until;
        case WaitKind::RealSeconds:
            return clock_->Now() - t.startReal + kTimeEpsilon >= w.until;
        case WaitKind::Until:
            return !w.predicate || w.predicate();
        case WaitKind::Child:
            return !w.child || w.child->done || w.child->stopped;
        case WaitKind::EndOfFrame:
            return false;
    }
    return false;
}

void Engine::ResumeDue(bool endOfFrame) {
    // Fixed at the start: routines started during the pass have already run to their first wait
    // and are next looked at in a later pass.
    size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        // A copy, because the resumed code may start routines and so move the list's storage.
        auto s = routines_[i];
        if (!s->handle || s->done || s->stopped || s->running) continue;
        if (WaitOver(*s, endOfFrame)) ResumeRoutine(s);
    }
    // Compacting inside a nested resume would shift entries under an outer loop's index.
    if (resumeDepth_ == 0) CompactRoutines();
}

void Engine::CompactRoutines() {
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return !s->handle && !s->running; });
}

// ---------------------------------------------------------------- scheduled calls

void Engine::ScheduleCall(Component* owner, const MemberKey& key, std::function<void()> fn, float delay, float repeat) {
    if (!owner || owner->destroyed_) return;
    // A negative delay counts as 0, and even then the call runs in a later frame, since
    // RunScheduledCalls skips entries made in the present one. A repeat of 0 or less means it runs
    // once.
    calls_.push_back({owner, key, std::move(fn), timeState.time + std::max(0.0f, delay), repeat, timeState.frameCount});
    ++owner->callCount_;
}

// Only marks the entries. This may be called from a scheduled call, while RunScheduledCalls is
// walking the list by index, so they are erased there after its loop.
void Engine::CancelCalls(Component* owner, const MemberKey* key) {
    if (!owner || owner->callCount_ == 0) return;
    for (auto& c : calls_) {
        if (c.owner == owner && !c.cancelled && (!key || c.key == *key)) {
            c.cancelled = true;
            --owner->callCount_;
        }
    }
}

bool Engine::HasCall(const Component* owner, const MemberKey& key) const {
    for (auto& c : calls_)
        if (c.owner == owner && !c.cancelled && c.key == key) return true;
    return false;
}

void Engine::RunScheduledCalls() {
    const auto& t = timeState;
    if (t.deltaTime > 0.0f) {
        // Calls added while these run lie beyond n and wait for a later frame.
        size_t n = calls_.size();
        for (size_t i = 0; i < n; ++i) {
            if (calls_[i].cancelled || t.frameCount <= calls_[i].frameMade) continue;
            if (t.time + kTimeEpsilon < calls_[i].at) continue;
            // Copied, because the call may schedule another and move the list's storage while it
            // runs.
            std::function<void()> fn = calls_[i].fn;
            if (calls_[i].repeat > 0.0f) {
                // Counted from the due time and not from now, so lateness does not add up. Due at
                // 5.0 with a repeat of 0.5 but reached at 5.8, it runs once, is next due at 5.5
                // and runs again in the next frame that advances time.
                calls_[i].at += calls_[i].repeat;
            } else {
                // Marked before it runs, so within the call HasCall no longer counts this entry
                // and the same member can be scheduled anew.
                calls_[i].cancelled = true;
                --calls_[i].owner->callCount_;
            }
            fn();
        }
    }
    std::erase_if(calls_, [](const ScheduledCall& c) { return c.cancelled; });

    if (!delayedDestroy_.empty()) {
        std::vector<PendingDestroy> due;
        std::erase_if(delayedDestroy_, [&](const PendingDestroy& d) {
            if (!d.life->alive) return true;
            if (t.time + kTimeEpsilon < d.at) return false;
            due.push_back(d);
            return true;
        });
        // With no delay left they join destroyQueue_, and the flush after LateUpdate frees them in
        // this same frame.
        for (auto& d : due)
            if (d.life->alive) MarkDestroy(d.object, 0.0f);
    }
}

// ---------------------------------------------------------------- frame

// By index: a hook may add a service (and so a system) while the list is being walked.
template <class F>
void Engine::ForEachSystem(F&& f) {
    for (size_t i = 0; i < systems_.size(); ++i) f(systems_[i]);
}

void Engine::StartPass() {
    std::vector<Component*> queue;
    // Swapped out, so a component enabled by another's Start gets its own Start in the next frame.
    queue.swap(startQueue_);
    for (Component* c : queue) {
        // Cleared even when Start is not delivered, so a component disabled in the meantime can be
        // queued again when it is next enabled.
        c->queuedForStart_ = false;
        if (c->destroyed_ || c->started_) continue;
        if (c->awoken_ && c->enabled_ && c->gameObject_->activeInHierarchy_) {
            c->started_ = true;
            ++tickEdits_;
            c->Start();
        }
    }
}

void Engine::TickPass(int kind, void (Component::*tick)()) {
    auto Ticks = [](const Component* c) {
        return c && c->started_ && c->enabled_ && !c->destroyed_ && c->gameObject_->activeInHierarchy_;
    };
    const auto& list = ticks_[kind];
    const size_t n = list.size();
    TickRun& run = tickRuns_[kind];
    // The indexes of the entries that tick are cached and reused while the hierarchy version, the
    // edit count and the list length stay the same, so an unchanged frame skips testing each
    // entry.
    if (run.hierarchyVersion != hierarchyVersion_ || run.tickEdits != tickEdits_ || run.listed != n) {
        run.runs.clear();
        for (size_t i = 0; i < n; ++i)
            if (Ticks(list[i])) run.runs.push_back(i);
        run.hierarchyVersion = hierarchyVersion_;
        run.tickEdits = tickEdits_;
        run.listed = n;
    }
    // A tick that changes what runs sends the rest of the pass back to testing each entry as it comes.
    size_t next = 0;
    bool changed = false;
    for (size_t k = 0; k < run.runs.size() && !changed; ++k) {
        const size_t i = run.runs[k];
        next = i + 1;
        (list[i]->*tick)();
        changed = run.hierarchyVersion != hierarchyVersion_ || run.tickEdits != tickEdits_;
    }
    if (!changed) return;
    // With 2, 5 and 9 cached and a change made by 5, testing goes on from 6. Components attached
    // during the pass lie beyond n and wait for the next one.
    for (size_t i = next; i < n; ++i)
        if (Ticks(list[i])) (list[i]->*tick)();
}

void Engine::Frame() {
    if (shuttingDown_) return;
    auto& t = timeState;
    double now = clock_->Now();
    // A clock set back gives a delta of 0 and not a negative one.
    double real = std::max(0.0, now - t.lastReal);
    t.lastReal = now;
    ++t.frameCount;
    // Taken over once per frame, so a scale set during a frame applies from the next one and the
    // whole frame sees one value.
    t.timeScale = t.pendingTimeScale;
    t.unscaledDeltaTime = static_cast<float>(real);
    // The cap comes before the scale: with a cap of 0.1 and a scale of 2, a pause of 0.5 s gives
    // 0.2. The unscaled values keep the full 0.5.
    t.deltaTime = static_cast<float>(std::min(real, static_cast<double>(Time::maximumDeltaTime))) * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += real;

    ForEachSystem([&](IEngineSystem* s) { s->OnFrameStart(); });
    // Before StartPass, so the components of a newly activated scene get Start in this frame,
    // ahead of their first tick.
    ApplyPendingLoad();
    StartPass();

    t.accumulator += t.deltaTime;
    // With a step of 0.02 a delta of 0.05 runs two steps and leaves 0.01 for the next frame. The
    // small slack keeps rounding from putting off a step that is due, and the second test prevents
    // an endless loop on a step of 0.
    while (t.accumulator + 1e-7 >= t.fixedDeltaTime && t.fixedDeltaTime > 0.0f) {
        t.accumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        TickPass(0, &Component::FixedUpdate);
        ForEachSystem([&](IEngineSystem* s) { s->OnPhysicsStep(t.fixedDeltaTime); });
        t.inFixedStep = false;
    }
    // The slack in the loop can leave a tiny negative remainder.
    if (t.accumulator < 0) t.accumulator = 0;

    TickPass(1, &Component::Update);
    ResumeDue(false);
    RunScheduledCalls();
    ForEachSystem([&](IEngineSystem* s) { s->OnAnimationUpdate(t.deltaTime); });
    TickPass(2, &Component::LateUpdate);
    // Runs before rendering, so objects marked earlier in the frame are gone when OnRender is
    // called. The flush at the end takes what the render and end-of-frame work marks.
    FlushDestroy();
    ForEachSystem([&](IEngineSystem* s) { s->OnRender(); });
    g_inEndOfFrame = true;
    ResumeDue(true);
    ForEachSystem([&](IEngineSystem* s) { s->OnEndOfFrame(); });
    g_inEndOfFrame = false;
    FlushDestroy();
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(const std::string& name, SceneBuilder builder, int buildIndex) {
    // Registering a name again replaces its builder and index.
    sceneBuilders_[name] = Builder{std::move(builder), buildIndex};
}

std::string Engine::SceneNameOfIndex(int buildIndex) const {
    for (auto& [name, b] : sceneBuilders_)
        if (b.buildIndex == buildIndex) return name;
    return {};
}

void Engine::RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op) {
    if (!IsSceneRegistered(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return;
    }
    // Only noted here; the switch happens early in a later Frame, outside component ticks. A newer
    // request replaces one still pending.
    pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{name, std::move(op), 0});
}

// Unlike RequestLoad this switches during the call: the outgoing scene's objects are freed before
// it returns.
bool Engine::LoadSceneImmediately(const std::string& name) {
    if (!IsSceneRegistered(name)) {
        Log::Error("Scene '" + name + "' is not registered");
        return false;
    }
    ActivateScene(name);
    return true;
}

void Engine::ApplyPendingLoad() {
    if (!pendingLoad_) return;
    if (auto& op = pendingLoad_->op) {
        // Read before progress advances, so the ready value of 0.9 stands for at least a frame.
        // With asyncLoadFrames at 2, progress goes 0.45, 0.9, and the third frame activates if
        // allowed.
        bool wasReady = op->progress >= 0.9f;
        ++pendingLoad_->framesLoading;
        float target =
            0.9f * static_cast<float>(pendingLoad_->framesLoading) / static_cast<float>(std::max(1, asyncLoadFrames));
        op->progress = std::min(0.9f, target);
        if (!wasReady || !op->allowSceneActivation) return;
    }
    // Moved out first, so a load requested by a callback during activation is kept as the next
    // pending one.
    auto load = std::move(pendingLoad_);
    ActivateScene(load->name);
    if (load->op) {
        // Set before the event, so its listeners see a finished operation.
        load->op->progress = 1.0f;
        load->op->done = true;
        load->op->completed.Invoke(load->op.get());
    }
}

void Engine::UnloadScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    // The former value is put back afterwards, since a teardown callback may itself unload a
    // scene.
    Scene* outer = std::exchange(unloading_, scene.get());
    ++hierarchyVersion_;  // the loaded scenes changed
    std::vector<GameObject*> taken = TearDownObjects(scene.get(), nullptr, false, "scene '" + scene->name() + "'");
    unloading_ = outer;
    ++hierarchyVersion_;
    // The scene is still alive here, as FreeObjects erases the objects from its list; it goes when
    // this returns.
    FreeObjects(taken);
}

std::unique_ptr<Scene> Engine::FreshScene(const Scene& like) {
    return std::make_unique<Scene>(like.name(), like.buildIndex(), nextSceneHandle_++);
}

void Engine::ActivateScene(const std::string& name) {
    SceneInfo prev;
    // Copied as plain values, because the outgoing scene is gone by the time listeners hear of the
    // change.
    if (activeScene_) prev = {activeScene_->name(), activeScene_->buildIndex(), activeScene_->handle()};
    const Builder& builder = sceneBuilders_.at(name);
    // A copy, because a callback may register the same name again and replace the stored function
    // before or during its run.
    SceneBuilder build = builder.build;
    // The incoming scene is active while the outgoing one is torn down, so what the teardown makes lands in it.
    UnloadScene(std::exchange(activeScene_, std::make_unique<Scene>(name, builder.buildIndex, nextSceneHandle_++)));
    // Built only after the old scene is gone, and inside a build, so the first Awake runs when the
    // builder has finished.
    BeginBuild(activeScene_.get());
    build(*activeScene_);
    EndBuild();
    SceneInfo next{activeScene_->name(), activeScene_->buildIndex(), activeScene_->handle()};
    // Listeners run after the new scene's Awake and OnEnable callbacks, while the Starts these
    // queued are still to come.
    activeSceneChanged.Invoke(prev, next);
}

}  // namespace engine
