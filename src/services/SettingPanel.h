#pragma once
// The settings dialog: music, sound and vibration switches. It opens with the ribbon
// bouncing in from the left and its contents popping up, and closes in reverse.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <functional>

namespace slowshot {

class SettingPanel : public engine::Component {
public:
    engine::Ref<engine::ui::Button> buttonX, buttonSound, buttonMusic, buttonVibration;
    engine::Ref<engine::ui::RectTransform> banner;
    engine::Ref<engine::Transform> board;
    /// The dialog's animated children, in order.
    std::vector<engine::Ref<engine::Transform>> animatedChildren;
    engine::Ref<engine::ui::RectTransform> dotSound, dotMusic, dotVibration;
    engine::Ref<engine::GameObject> onSound, offSound, onMusic, offMusic, onVibration, offVibration;
    engine::Ref<engine::GameObject> offDotMusic, offDotSound, offDotVibration;
    engine::Ref<engine::ui::Image> bgBlack;
    /// How far left of its place the ribbon waits, in canvas units.
    float bannerHideOffset = 960.0f;
    /// Knob positions (local x) of a switch that is off and on.
    float knobOffX = -46.3f, knobOnX = 38.0f;

    static void Reflect(engine::TypeBuilder<SettingPanel>& t) {
        t.Field("buttonX", &SettingPanel::buttonX)
            .Field("buttonSound", &SettingPanel::buttonSound)
            .Field("buttonMusic", &SettingPanel::buttonMusic)
            .Field("buttonVibration", &SettingPanel::buttonVibration)
            .Field("banner", &SettingPanel::banner)
            .Field("board", &SettingPanel::board)
            .Field("animatedChildren", &SettingPanel::animatedChildren)
            .Field("dotSound", &SettingPanel::dotSound)
            .Field("dotMusic", &SettingPanel::dotMusic)
            .Field("dotVibration", &SettingPanel::dotVibration)
            .Field("onSound", &SettingPanel::onSound)
            .Field("offSound", &SettingPanel::offSound)
            .Field("onMusic", &SettingPanel::onMusic)
            .Field("offMusic", &SettingPanel::offMusic)
            .Field("onVibration", &SettingPanel::onVibration)
            .Field("offVibration", &SettingPanel::offVibration)
            .Field("offDotMusic", &SettingPanel::offDotMusic)
            .Field("offDotSound", &SettingPanel::offDotSound)
            .Field("offDotVibration", &SettingPanel::offDotVibration)
            .Field("bgBlack", &SettingPanel::bgBlack)
            .Field("bannerHideOffset", &SettingPanel::bannerHideOffset)
            .Field("knobOffX", &SettingPanel::knobOffX)
            .Field("knobOnX", &SettingPanel::knobOnX);
    }

    void OnclickButtonMusic();
    void OnclickButtonSound();
    void OnclickButtonVibration();
    /// Plays the closing animation, then disables the dialog.
    void OnclickButtonX();
    bool closing() const { return closing_; }

    void Awake() override;
    void OnEnable() override;

private:
    struct Switch {
        const char* key;
        engine::Ref<engine::ui::RectTransform>* dot;
        engine::Ref<engine::GameObject>* on;
        engine::Ref<engine::GameObject>* off;
        engine::Ref<engine::GameObject>* offDot;
    };
    void ShowStates();
    void ShowState(const Switch& s);
    void MoveBanner(glm::vec2 to, float seconds, engine::Ease ease, std::function<void()> done);
    std::array<Switch, 3> Switches();

    glm::vec2 pointRootBanner{0.0f}, pointhideBanner{0.0f};
    bool closing_ = false;
};

} // namespace slowshot
