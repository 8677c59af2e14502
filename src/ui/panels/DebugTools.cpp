/*
 * Debug helpers: one turns typed text into the stored level, the other switches its button's
 * object off in Awake.
 */
#include "ui/panels/DebugTools.h"

#include <algorithm>
#include <charconv>

#include "core/GameManager.h"
#include "engine/core/Log.h"

namespace slowshot {

void CheatLevel::Start() {
    gameObject()->SetActive(false);
    if (engine::ui::InputField* f = inputMap.Get())
        f->onEndEdit.AddListener([this](const std::string& s) { OnEndEdit(s); }, this);
}

void CheatLevel::OnEndEdit(const std::string& text) {
    int level = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
    // The whole text must be a number: "12a" stops at the a and is refused, as are empty text and
    // a number too large for int.
    if (ec != std::errc() || p != text.data() + text.size()) {
        engine::Log::Warning("CheatLevel: \"" + text + "\" is not a level number");
        return;
    }
    if (GameManager* gm = GameManager::Instance()) gm->SetMap(std::clamp(level, 1, GameManager::MAP_MAX));
}

void CheatUIGamePlay::Awake() {
    if (engine::ui::Button* b = cheat.Get()) b->gameObject()->SetActive(false);
}

} // namespace slowshot
