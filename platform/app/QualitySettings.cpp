/*
 * Holds the level names, the current index and the listeners in one static state without a lock.
 * Level changes go through ChangeTo, which stores the index and then tells the listeners. The
 * public setters check the range first, which keeps the index inside the list, and
 * currentLevelName() relies on that when it indexes without a check.
 */
#include "platform/app/QualitySettings.h"

#include <utility>

#include "platform/engine/Log.h"

namespace engine {

namespace {

std::vector<std::string> DefaultNames() {
    return {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
}

struct QualityState {
    std::vector<std::string> names = DefaultNames();
    int level = QualitySettings::kDefaultLevel;
    int nextListenerId = 1;
    std::vector<std::pair<int, QualitySettings::ChangeListener>> listeners;
};

QualityState& State() {
    static QualityState state;
    return state;
}

// Does no range check; callers pass an index that is valid for the current names. The level is
// stored before the calls, so a listener that queries GetQualityLevel() sees the new one.
void ChangeTo(int level, bool applyExpensiveChanges, bool evenIfSame = false) {
    auto& state = State();
    if (level == state.level && !evenIfSame) return;
    state.level = level;
    // A copy, so listeners may subscribe or unsubscribe while being told.
    auto listeners = state.listeners;
    // Because the copy is walked, a listener removed during this round may still be called once
    // more, and one added now first hears of the next change.
    for (auto& entry : listeners) entry.second(level, applyExpensiveChanges);
}

}  // namespace

std::vector<std::string> QualitySettings::names() {
    return State().names;
}
int QualitySettings::GetQualityLevel() {
    return State().level;
}
std::string QualitySettings::currentLevelName() {
    return State().names[static_cast<size_t>(State().level)];
}

bool QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    if (index < 0 || index >= static_cast<int>(State().names.size())) {
        Log::Warning("QualitySettings: no quality level " + std::to_string(index) + "; keeping \"" +
                     currentLevelName() + "\"");
        return false;
    }
    ChangeTo(index, applyExpensiveChanges);
    return true;
}

void QualitySettings::IncreaseLevel(bool applyExpensiveChanges) {
    int level = State().level;
    // With the six default names, level 4 steps to 5, and at 5 the test 6 < 6 fails, so nothing
    // happens.
    if (level + 1 < static_cast<int>(State().names.size())) ChangeTo(level + 1, applyExpensiveChanges);
}

void QualitySettings::DecreaseLevel(bool applyExpensiveChanges) {
    int level = State().level;
    if (level > 0) ChangeTo(level - 1, applyExpensiveChanges);
}

bool QualitySettings::SetLevels(std::vector<std::string> levelNames, int current) {
    if (levelNames.empty() || current < 0 || current >= static_cast<int>(levelNames.size())) {
        Log::Warning("QualitySettings: refusing a level list of " + std::to_string(levelNames.size()) +
                     " names with current level " + std::to_string(current));
        return false;
    }
    // The names are replaced before ChangeTo runs, so listeners calling currentLevelName() get the
    // name from the new list.
    State().names = std::move(levelNames);
    // The same index may now mean other settings, so listeners always hear of a new list.
    ChangeTo(current, true, true);
    return true;
}

int QualitySettings::AddChangeListener(ChangeListener listener) {
    auto& state = State();
    int id = state.nextListenerId++;
    state.listeners.emplace_back(id, std::move(listener));
    return id;
}

// An id that is not in the list is ignored. Ids are handed out in rising order and not reused
// until Reset().
void QualitySettings::RemoveChangeListener(int id) {
    auto& listeners = State().listeners;
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        if (it->first == id) {
            listeners.erase(it);
            return;
        }
    }
}

void QualitySettings::Reset() {
    // The id counter restarts at 1 too, so ids obtained before a reset must not be used
    // afterwards.
    State() = QualityState{};
}

}  // namespace engine
