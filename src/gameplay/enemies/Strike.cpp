/*
 * Remembers the characters a strike has touched as a short list of references, searched in order.
 * FirstReach leaves an object without a Strike as it is, while Of gives it one.
 */
#include "gameplay/enemies/Strike.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace slowshot {

bool Strike::FirstReach(engine::GameObject* hitting, const engine::Component& character) {
    Strike* strike = hitting ? hitting->GetComponent<Strike>() : nullptr;
    return !strike || strike->Reach(character);
}

Strike* Strike::Of(engine::GameObject* object) {
    Strike* strike = object->GetComponent<Strike>();
    return strike ? strike : object->AddComponent<Strike>();
}

bool Strike::Reach(const engine::Component& character) {
    const engine::Ref<engine::Component> who(&character);
    // A repeated touch returns before the push, so the list holds each character once until Begin
    // empties it.
    if (std::find(reached_.begin(), reached_.end(), who) != reached_.end()) return false;
    reached_.push_back(who);
    return true;
}

} // namespace slowshot
