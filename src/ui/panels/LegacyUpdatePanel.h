#pragma once
// The optional update prompt for listed old versions: update opens the store page, no thanks
// closes it; both close the panel.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

namespace slowshot {

class LegacyUpdatePanel : public engine::Component {
public:
    engine::Ref<engine::ui::Button> noThank, update;

    static void Reflect(engine::TypeBuilder<LegacyUpdatePanel>& t) {
        t.Field("noThank", &LegacyUpdatePanel::noThank).Field("update", &LegacyUpdatePanel::update);
    }

    void OnclickNoThanks();
    void OnclickUpdate();

    void Awake() override;
};

} // namespace slowshot
