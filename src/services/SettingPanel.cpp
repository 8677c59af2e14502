/*
 * Runs a dialog whose switches are drawn from the settings store and whose opening and closing are
 * groups of tweens. Awake binds the buttons and records the banner's resting and hidden places,
 * which OnEnable and the close path reuse, so Awake must come first. A switch click lets
 * AudioManager change the setting, then redraws that one switch from the store. Closing shrinks
 * the children, then the board while the banner leaves, and the end of the banner's move
 * deactivates the object.
 */
#include "services/SettingPanel.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tween.h"
#include "services/AudioManager.h"

namespace slowshot {

// The order matters: the click handlers index this array as 0 music, 1 sound, 2 vibration. The
// entries point at the panel's own Ref fields, so the array is built on demand and must not
// outlive the panel.
std::array<SettingPanel::Switch, 3> SettingPanel::Switches() {
    return {Switch{AudioManager::KEY_MUSIC, &dotMusic, &onMusic, &offMusic, &offDotMusic},
            Switch{AudioManager::KEY_SOUND, &dotSound, &onSound, &offSound, &offDotSound},
            Switch{AudioManager::KEY_VIBRATION, &dotVibration, &onVibration, &offVibration, &offDotVibration}};
}

void SettingPanel::Awake() {
    auto bind = [this](engine::Ref<engine::ui::Button>& b, void (SettingPanel::*fn)()) {
        if (engine::ui::Button* x = b.Get()) x->onClick.AddListener([this, fn] { (this->*fn)(); }, this);
    };
    bind(buttonX, &SettingPanel::OnclickButtonX);
    bind(buttonSound, &SettingPanel::OnclickButtonSound);
    bind(buttonMusic, &SettingPanel::OnclickButtonMusic);
    bind(buttonVibration, &SettingPanel::OnclickButtonVibration);
    if (engine::ui::RectTransform* b = banner.Get()) pointRootBanner = b->anchoredPosition;
    // With the default offset of 960, a banner resting at x = 0 hides at x = -960, and y stays the
    // same.
    pointhideBanner = pointRootBanner - glm::vec2(bannerHideOffset, 0.0f);
}

void SettingPanel::ShowState(const Switch& s) {
    // The key's mere presence means off, whatever value it holds; a store without the key shows
    // the switch as on.
    bool off = engine().settings().HasKey(s.key);
    if (engine::ui::RectTransform* dot = s.dot->Get()) {
        engine::Ref<engine::ui::RectTransform> d(dot);
        // Two quick clicks would otherwise leave two tweens writing the same x. The new tween
        // starts from the knob's present place, so a click in mid-slide turns it round without a
        // jump.
        engine().tweens().KillTarget(dot);
        engine().tweens()
            .Float(dot->anchoredPosition.x, off ? knobOffX : knobOnX, 0.5f,
                   [d](float x) { if (auto* r = d.Get()) r->anchoredPosition.x = x; })
            .SetTarget(dot);
    }
    if (engine::GameObject* g = s.on->Get()) g->SetActive(!off);
    if (engine::GameObject* g = s.off->Get()) g->SetActive(off);
    // The knob's dot too, from the stored state: a switch off at start looks like one just
    // switched off.
    if (engine::GameObject* g = s.offDot->Get()) g->SetActive(off);
}

void SettingPanel::ShowStates() {
    for (const Switch& s : Switches()) ShowState(s);
}

void SettingPanel::MoveBanner(glm::vec2 to, float seconds, engine::Ease ease, std::function<void()> done) {
    engine::ui::RectTransform* b = banner.Get();
    // Without a banner the follow-up still runs, at once, so closing does not depend on the banner
    // being set.
    if (!b) {
        if (done) done();
        return;
    }
    engine::Ref<engine::ui::RectTransform> ref(b);
    // The start is fixed here while k runs from 0 to 1: going from x = -960 to 0, k = 0.5 puts the
    // banner at -480.
    glm::vec2 from = b->anchoredPosition;
    engine::Tween t = engine().tweens()
                          .Float(0.0f, 1.0f, seconds,
                                 [ref, from, to](float k) { if (auto* r = ref.Get()) r->anchoredPosition = from + (to - from) * k; })
                          .SetEase(ease)
                          .SetTarget(b);
    if (done) t.OnComplete(std::move(done));
}

void SettingPanel::OnEnable() {
    closing_ = false;
    ShowStates();
    engine::TweenSystem& tweens = engine().tweens();
    for (auto& c : animatedChildren)
        if (engine::Transform* t = c.Get()) {
            // A shrinking tween left from an earlier close would fight the opening one over the
            // same scale.
            tweens.KillTarget(t);
            t->localScale = glm::vec3(0.0f, 0.0f, 1.0f);
        }
    if (engine::Transform* b = board.Get()) b->localScale = glm::vec3(0.0f, 0.0f, 1.0f);
    if (engine::ui::Image* bg = bgBlack.Get()) {
        tweens.KillTarget(bg);
        bg->SetAlpha(0.0f);
        tweens.Fade(bg, 0.8f, 1.0f);
    }
    if (engine::ui::RectTransform* b = banner.Get()) {
        tweens.KillTarget(b);
        b->anchoredPosition = pointhideBanner;
        MoveBanner(pointRootBanner, 2.0f, engine::Ease::OutBounce, nullptr);
    }
    if (engine::Transform* b = board.Get()) tweens.Scale(b, {1, 1, 1}, 0.5f).SetEase(engine::Ease::OutSine);
    for (auto& c : animatedChildren)
        if (engine::Transform* t = c.Get()) tweens.Scale(t, {1, 1, 1}, 1.0f).SetEase(engine::Ease::OutBack);
}

void SettingPanel::OnclickButtonMusic() {
    if (AudioManager* a = AudioManager::Instance()) a->SetMusicOnorOff();
    ShowState(Switches()[0]);
}

void SettingPanel::OnclickButtonSound() {
    if (AudioManager* a = AudioManager::Instance()) a->SetSoundOnorOff();
    ShowState(Switches()[1]);
}

void SettingPanel::OnclickButtonVibration() {
    if (AudioManager* a = AudioManager::Instance()) a->SetVibrationOnorOff();
    ShowState(Switches()[2]);
}

void SettingPanel::OnclickButtonX() {
    // A second click while the closing plays would start the chain again; OnEnable clears the flag
    // for the next opening.
    if (closing_) return;
    closing_ = true;
    engine::TweenSystem& tweens = engine().tweens();
    if (engine::ui::Image* bg = bgBlack.Get()) tweens.Fade(bg, 0.0f, 1.0f);
    // The later stages run from tween callbacks, when the panel may be gone, so they hold a Ref
    // and test it each time.
    engine::Ref<SettingPanel> self(this);
    auto finish = [self] {
        SettingPanel* p = self.Get();
        if (!p) return;
        if (engine::Transform* b = p->board.Get())
            p->engine().tweens().Scale(b, {0, 0, 1}, 0.5f).SetEase(engine::Ease::OutSine);
        p->MoveBanner(p->pointhideBanner, 0.6f, engine::Ease::OutSine, [self] {
            if (SettingPanel* q = self.Get()) q->gameObject()->SetActive(false);
        });
    };
    // The children shrink together over the same 0.2 s, so one of them can carry the next stage
    // for all. The last one that resolves is chosen because entries may be empty; it must be
    // listed once, or finish would run twice.
    engine::Transform* last = nullptr;
    for (auto& c : animatedChildren)
        if (engine::Transform* t = c.Get()) last = t;
    // With no child to animate there is no tween to carry finish, so it is called directly.
    if (!last) {
        finish();
        return;
    }
    for (auto& c : animatedChildren)
        if (engine::Transform* t = c.Get()) {
            engine::Tween tw = tweens.Scale(t, {0, 0, 1}, 0.2f).SetEase(engine::Ease::OutSine);
            if (t == last) tw.OnComplete(finish);
        }
}

} // namespace slowshot
