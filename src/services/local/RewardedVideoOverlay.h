#pragma once
// The full-screen overlay of a local rewarded video: the "video" (a backdrop with a countdown
// ring and a progress bar), an "Ad" badge and a close button; after the countdown an end card
// says the reward was earned. It draws the shared playback state and forwards the player's
// taps to it (close button or back: close; anywhere else: the advertiser's link); the local ad
// network advances the state and reports the callbacks, and destroys the overlay when the
// video is hidden. While it is enabled it is the UI's modal input blocker: every press is its
// own, and no button and no gameplay underneath sees one.
//
// Drawn in screen pixels through a camera of its own, above every other camera, on layer 31,
// laid out on the 1080 x 1920 reference canvas scaled to the screen.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Drawable.h"
#include "engine/render/TextCache.h"
#include "engine/ui/UiSystem.h"
#include "services/local/RewardedVideoPlayback.h"

namespace engine { class Camera; }

namespace slowshot {

class RewardedVideoOverlay : public engine::Drawable, public engine::ui::ModalInputBlocker {
public:
    /// The GameObject layer the overlay and its camera use.
    static constexpr int kLayer = 31;

    static void Reflect(engine::TypeBuilder<RewardedVideoOverlay>& t) { t.Base<engine::Drawable>(); }

    void Bind(std::shared_ptr<RewardedVideoPlayback> playback) { playback_ = std::move(playback); }
    const std::shared_ptr<RewardedVideoPlayback>& playback() const { return playback_; }

    /// Where the close button is on a screen of `screen` pixels (centre and radius).
    struct Layout {
        float scale;          ///< screen pixels per reference pixel
        glm::vec2 screen;
        glm::vec2 close;      ///< centre of the close button
        float closeRadius;    ///< its touch radius
        glm::vec2 ring;       ///< centre of the countdown ring
        float ringRadius;
    };
    static Layout LayoutFor(glm::ivec2 screen);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// A press anywhere on screen: the close button closes, elsewhere it is a click.
    void OnModalPress(glm::vec2 screen) override;
    void Draw(engine::DrawContext& ctx) override;

private:
    struct Label {
        std::string text;
        engine::TextStyle style;
        engine::TextCache::Handle handle;
    };
    void DrawLabel(engine::DrawContext& ctx, Label& label, std::string_view text, glm::vec2 center, float pixelSize,
                   bool bold, const engine::Color& color);

    std::shared_ptr<RewardedVideoPlayback> playback_;
    engine::Ref<engine::Camera> camera_;
    std::array<Label, 5> labels_{};
    std::vector<glm::vec2> arc_; // reused every frame
    int shownSeconds_ = -1;
    std::string secondsText_;
};

} // namespace slowshot
