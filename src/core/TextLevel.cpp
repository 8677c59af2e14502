/*
 * Writes the map number into the object's text label on each enabling; a later change shows only
 * after it is enabled again.
 */
#include "core/TextLevel.h"

#include <string>

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextRenderer.h"

namespace slowshot {

void TextLevel::OnEnable() {
    auto* label = gameObject()->GetComponent<engine::TextRenderer>();
    GameManager* gm = GameManager::Instance();
    if (!label || !gm) return;
    label->text = "LEVEL " + std::to_string(gm->GetMapInLocal());
}

} // namespace slowshot
