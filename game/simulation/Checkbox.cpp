/*
 * Records each touching object once: the callback repeats while contact lasts, hence the search by
 * pointer. Nothing here removes an entry when contact ends.
 */
#include "game/simulation/Checkbox.h"

#include <algorithm>

#include "platform/physics/Collision.h"

void Checkbox::OnCollisionStay(engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other) return;
    const bool known = std::any_of(containing.begin(), containing.end(),
                                   [other](const engine::Ref<engine::GameObject>& g) { return g.get() == other; });
    if (!known) containing.push_back(other);
    containArray = containing;
}
