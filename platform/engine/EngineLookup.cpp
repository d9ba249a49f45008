/*
 * Answers type queries without walking the scenes: components sit in buckets by most-derived type,
 * so a query runs `converts` once per bucket and then visits just the matching ones. When no
 * current answer is held, GatherOfType filters candidates into typeScratch_, SortByHierarchy puts
 * them in walk order, and SortedOfType stores the list per target and per inactive flag. Later
 * calls reuse that list until hierarchyVersion_ moves, so a change to parents, activity or
 * membership must bump the count before the next query.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

// The engine's lookups by type: the per-type index of live components and the answers FindObjectOfType and
// FindObjectsOfType give from it, kept while the hierarchy stands.
namespace engine {

void Engine::IndexComponent(Component* c) {
    // A new type gets the current bucket count as its index, which the emplace_back below then
    // makes real: with 4 buckets, the new one is number 4.
    auto [it, added] = bucketOfType_.try_emplace(&typeid(*c), typeBuckets_.size());
    if (added) typeBuckets_.emplace_back();
    auto& bucket = typeBuckets_[it->second];
    c->typeBucket_ = it->second;
    c->typeSlot_ = bucket.size();
    bucket.push_back(c);
}

void Engine::UnindexComponent(Component* c) {
    if (c->typeBucket_ >= typeBuckets_.size()) return;
    auto& bucket = typeBuckets_[c->typeBucket_];
    // Removal in constant time: the last component fills the gap and learns its new slot. Taking A
    // out of [A, B, C] leaves [C, B], so bucket order means nothing and results need sorting.
    if (c->typeSlot_ < bucket.size() && bucket[c->typeSlot_] == c) {
        Component* last = bucket.back();
        bucket[c->typeSlot_] = last;
        last->typeSlot_ = c->typeSlot_;
        bucket.pop_back();
    }
    // Puts the index out of range, so a second call returns at the first test.
    c->typeBucket_ = SIZE_MAX;
}

void Engine::GatherOfType(const std::type_info& target, bool (*converts)(Component*), bool includeInactive) {
    typeScratch_.clear();
    TargetBuckets& known = typeTargets_[&target];
    // Queues the buckets made since this target last looked: with seen at 3 and 5 buckets, 3 and 4
    // are added.
    for (; known.seen < typeBuckets_.size(); ++known.seen) known.undecided.push_back(known.seen);
    if (!known.undecided.empty()) {
        bool added = false;
        std::erase_if(known.undecided, [&](size_t i) {
            // With no instance there is nothing to hand to `converts`, so the bucket waits for a
            // later query. Otherwise one instance decides for the whole bucket, as all in it share
            // a type.
            if (typeBuckets_[i].empty()) return false;
            if (converts(typeBuckets_[i].front())) {
                known.matching.push_back(i);
                added = true;
            }
            return true;
        });
        if (added) std::sort(known.matching.begin(), known.matching.end());
    }
    const auto loaded = LoadedScenes();
    for (size_t i : known.matching) {
        const auto& bucket = typeBuckets_[i];
        for (Component* c : bucket) {
            if (c->destroyed_) continue;
            // As a walk from the roots would: every object on the way down must be active.
            const Transform* t = c->gameObject_->transform_;
            // The object's own flag is not enough: while RefreshActiveInHierarchy runs callbacks
            // on a parent, the children still hold their old flags.
            bool reachable = includeInactive || t->gameObject()->activeInHierarchy_;
            while (reachable && t->parent()) {
                t = t->parent();
                reachable = includeInactive || t->gameObject()->activeInHierarchy_;
            }
            const GameObject* rootGo = t->gameObject();
            // The null scene test matters because LoadedScenes() may hold nulls, which a null
            // scene_ would match in the search below.
            if (!reachable || rootGo->destroyed_ || !rootGo->scene_) continue;
            if (std::find(loaded.begin(), loaded.end(), rootGo->scene_) == loaded.end()) continue;
            typeScratch_.push_back(c);
        }
    }
}

void Engine::SortByHierarchy(std::vector<Component*>& found) {
    if (found.size() < 2) return;
    // Each component's place in the walk: its root's rank, then the child index at each level down (plus one),
    // then 0 and its index on the object, so an object's components come before its children's.
    std::vector<const GameObject*> roots;
    std::vector<std::pair<std::vector<size_t>, Component*>> keyed;
    keyed.reserve(found.size());
    for (Component* c : found) {
        std::vector<size_t> key;
        const GameObject* go = c->gameObject_;
        const auto& comps = go->components_;
        size_t slot = 0;
        while (slot < comps.size() && comps[slot].get() != c) ++slot;
        // Keys are built from the component upwards and reversed at the end. Slot 2 on a root's
        // third child becomes [root, 3, 0, 2], and slot 1 on the root itself [root, 0, 1], which
        // sorts first.
        key.push_back(slot);
        key.push_back(0);
        const Transform* t = go->transform_;
        while (const Transform* parent = t->parent()) {
            const auto& kids = parent->children_;
            key.push_back(static_cast<size_t>(std::find(kids.begin(), kids.end(), t) - kids.begin()) + 1);
            t = parent;
        }
        const GameObject* root = t->gameObject();
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
        key.push_back(reinterpret_cast<size_t>(root));  // replaced by the root's rank below
        std::reverse(key.begin(), key.end());
        keyed.emplace_back(std::move(key), c);
    }
    if (roots.size() > 1) {
        std::vector<std::pair<const GameObject*, size_t>> rank;
        size_t next = 0;
        for (Scene* s : LoadedScenes()) {
            // Scenes are scanned in lookup order, so the active scene's roots get the lowest
            // ranks; the scan ends once every wanted root has one.
            if (!s || rank.size() == roots.size()) continue;
            for (auto& go : s->objects_) {
                if (go->transform_->parent() || go->destroyed_) continue;
                if (std::find(roots.begin(), roots.end(), go.get()) != roots.end()) rank.emplace_back(go.get(), next);
                ++next;
            }
        }
        for (auto& [key, c] : keyed) {
            const auto* root = reinterpret_cast<const GameObject*>(key.front());
            auto it = std::find_if(rank.begin(), rank.end(), [&](const auto& r) { return r.first == root; });
            // Ranks replace the addresses so that the order never depends on memory layout. A root
            // found in no loaded scene sorts last.
            key.front() = it != rank.end() ? it->second : SIZE_MAX;
        }
    } else {
        for (auto& [key, c] : keyed) key.front() = 0;
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < found.size(); ++i) found[i] = keyed[i].second;
}

const std::vector<Component*>& Engine::SortedOfType(const std::type_info& target, bool (*converts)(Component*),
                                                    bool includeInactive) {
    TypeQuery& query = typeQueries_[includeInactive ? 1 : 0][&target];
    // The valid flag is needed because a fresh entry's version of 0 could equal the engine's
    // starting count.
    if (!query.valid || query.hierarchyVersion != hierarchyVersion_) {
        GatherOfType(target, converts, includeInactive);
        SortByHierarchy(typeScratch_);
        query.found.assign(typeScratch_.begin(), typeScratch_.end());
        query.hierarchyVersion = hierarchyVersion_;
        query.valid = true;
    }
    // The reference is to the stored list, which a later query for the same target may rewrite, so
    // callers copy out what they need at once.
    return query.found;
}

Component* Engine::FirstLoadedOfType(const std::type_info& target, bool (*converts)(Component*), bool includeInactive) {
    const std::vector<Component*>& found = SortedOfType(target, converts, includeInactive);
    return found.empty() ? nullptr : found.front();
}

// Appends to `out` and leaves what it already holds.
void Engine::LoadedOfType(const std::type_info& target, bool (*converts)(Component*), bool includeInactive,
                          std::vector<Component*>& out) {
    const std::vector<Component*>& found = SortedOfType(target, converts, includeInactive);
    out.insert(out.end(), found.begin(), found.end());
}

}  // namespace engine
