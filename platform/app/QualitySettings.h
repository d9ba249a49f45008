#pragma once
// QualitySettings is the ordered list of named graphics quality levels and the current one. The quality
// adaption steps it up and down by one; the settings screen may set it directly. What a level changes is
// the renderer's business: it subscribes with AddChangeListener and applies its own settings whenever the
// level actually changes.
//
// The levels at start-up are "Very Low", "Low", "Medium", "High", "Very High", "Ultra", starting at
// "Medium" so the adaption has room both ways. State is meant for the main thread.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class QualitySettings {
public:
    static constexpr int kDefaultLevel = 2;

    // Called with the new level index after it changed; `applyExpensiveChanges` is passed through so the
    // renderer may defer costly work (rebuilding shadow maps, reallocating targets).
    using ChangeListener = std::function<void(int level, bool applyExpensiveChanges)>;

    static std::vector<std::string> names();
    static int GetQualityLevel();
    static std::string currentLevelName();

    // An index outside the list is logged and ignored (returns false).
    static bool SetQualityLevel(int index, bool applyExpensiveChanges = true);
    // One step; at the end of the list nothing changes and no listener is called.
    static void IncreaseLevel(bool applyExpensiveChanges = false);
    static void DecreaseLevel(bool applyExpensiveChanges = false);

    // Replaces the level list (e.g. from a settings asset). Refused when empty or when `current` is not an
    // index of it. Listeners are always told, since the same index may now name another level.
    static bool SetLevels(std::vector<std::string> levelNames, int current);

    // The id removes the listener again; listeners may add or remove listeners while being called.
    static int AddChangeListener(ChangeListener listener);
    static void RemoveChangeListener(int id);

    // The start-up levels and level, no listeners. For tests.
    static void Reset();
};

}  // namespace engine
