/*
 * Switches the parts of one level entry on and off, and sets its number and colour.
 */
#include "ui/panels/LevelChildUI.h"

#include <string>

namespace slowshot {

void LevelChildUI::SetState(bool f, bool c, bool u, const engine::Color& numberColor) {
    Show(finish, f);
    Show(current, c);
    Show(unFinish, u);
    if (engine::ui::Text* t = textLevel.Get()) t->SetColor(numberColor);
}

void LevelChildUI::IsMapBoss(bool isMapBoss, int level) {
    Show(imageBoss, isMapBoss);
    if (engine::ui::Text* t = textLevel.Get()) {
        t->gameObject()->SetActive(!isMapBoss);
        t->SetText(std::to_string(level));
    }
    // Added to what SetState chose, so IsMapBoss must be called after it; SetFinish or SetCurrent
    // would hide this background again.
    if (isMapBoss) Show(unFinish, true);
}

} // namespace slowshot
