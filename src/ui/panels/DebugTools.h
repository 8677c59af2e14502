#pragma once
// Debug tools, registered only in debug builds or when the game runs with --cheats:
// CheatLevel sets the level counter from an input field; CheatUIGamePlay hides its button.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"

namespace slowshot {

class CheatLevel : public engine::Component {
public:
    engine::Ref<engine::ui::InputField> inputMap;
    static void Reflect(engine::TypeBuilder<CheatLevel>& t) { t.Field("inputMap", &CheatLevel::inputMap); }
    /// Stores the typed level (0-100) as the level counter; text that is no number is ignored.
    void OnEndEdit(const std::string& text);
    void Start() override;
};

class CheatUIGamePlay : public engine::Component {
public:
    engine::Ref<engine::ui::Button> cheat;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    static void Reflect(engine::TypeBuilder<CheatUIGamePlay>& t) {
        t.Field("cheat", &CheatUIGamePlay::cheat).Field("canvasGroup", &CheatUIGamePlay::canvasGroup);
    }
    void Awake() override;
};

} // namespace slowshot
