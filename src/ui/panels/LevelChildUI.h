#pragma once
// One entry of the main menu's level strip: a level that is finished, current or still to
// come, a boss mark instead of the number on boss levels, and the connector into the current
// level.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

namespace slowshot {

class LevelChildUI : public engine::Component {
public:
    engine::Color colorCurrent = engine::Color::Hex(0x1B2033);
    engine::Color colorBasic = engine::Color::White();
    engine::Ref<engine::GameObject> finish, current, unFinish, imageBoss, imageLine;
    engine::Ref<engine::ui::Text> textLevel;

    static void Reflect(engine::TypeBuilder<LevelChildUI>& t) {
        t.Field("colorCurrent", &LevelChildUI::colorCurrent)
            .Field("colorBasic", &LevelChildUI::colorBasic)
            .Field("finish", &LevelChildUI::finish)
            .Field("current", &LevelChildUI::current)
            .Field("unFinish", &LevelChildUI::unFinish)
            .Field("imageBoss", &LevelChildUI::imageBoss)
            .Field("imageLine", &LevelChildUI::imageLine)
            .Field("textLevel", &LevelChildUI::textLevel);
    }

    void SetFinish() { SetState(true, false, false, colorBasic); }
    void SetCurrent() { SetState(false, true, false, colorCurrent); }
    void SetUnFinish() { SetState(false, false, true, colorBasic); }
    /// The boss mark replaces the number on boss levels, over the unfinished background.
    void IsMapBoss(bool isMapBoss, int level);
    void SetLine(bool show) { Show(imageLine, show); }

private:
    void SetState(bool f, bool c, bool u, const engine::Color& numberColor);
    static void Show(const engine::Ref<engine::GameObject>& g, bool show) {
        if (engine::GameObject* o = g.Get()) o->SetActive(show);
    }
};

} // namespace slowshot
