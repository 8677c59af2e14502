/*
 * Paints the whole rewarded-video screen from the shared playback state and turns presses and the
 * back button into Close or Click on that state. Draw reads the playback without advancing it, so
 * the countdown moves only when the playback's owner calls Advance. LayoutFor serves both Draw and
 * OnModalPress, which keeps the close button's touch area where the button is drawn. Until Bind
 * has supplied a playback, Update, OnModalPress and Draw return at once.
 */
#include "services/local/RewardedVideoOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

namespace slowshot {

namespace {
constexpr glm::vec2 kReference{1080.0f, 1920.0f};
constexpr float kPi = 3.14159265358979f;
// Indexes into labels_, whose size of 5 must grow with this list. kTitle and kHint serve both the
// countdown and the end card.
enum LabelIndex { kBadge, kSeconds, kHint, kTitle, kCloseHint };

engine::Color Alpha(engine::Color c, float a) {
    c.a = a;
    return c;
}
} // namespace

// The smaller of the two ratios fits the reference canvas inside the screen. On 1080 x 2400 it is
// min(1, 1.25) = 1, so the close button is centred at (972, 108) with radius 60 and the ring at
// (540, 1080).
RewardedVideoOverlay::Layout RewardedVideoOverlay::LayoutFor(glm::ivec2 screen) {
    Layout l;
    l.screen = glm::vec2(screen);
    l.scale = std::min(l.screen.x / kReference.x, l.screen.y / kReference.y);
    const float margin = 48.0f * l.scale;
    l.closeRadius = 60.0f * l.scale; // a 120 px touch target
    l.close = {l.screen.x - margin - l.closeRadius, margin + l.closeRadius};
    l.ring = {l.screen.x * 0.5f, l.screen.y * 0.45f};
    l.ringRadius = 210.0f * l.scale;
    return l;
}

void RewardedVideoOverlay::Awake() {
    gameObject()->SetLayer(kLayer);
    sortingLayerName = "UI";
    sortingOrder = 30000;
    engine::Camera* cam = gameObject()->AddComponent<engine::Camera>();
    cam->depth = 1'000'000; // above every camera of the game
    // The shift is done unsigned because bit 31 is the sign bit of an int. The mask must match the
    // layer set above, or this camera would not see the overlay.
    cam->cullingMask = int(1u << kLayer);
    camera_ = cam;
    // Draw adds at most 128 steps plus one point, so the buffer does not have to grow.
    arc_.reserve(130);
}

void RewardedVideoOverlay::OnEnable() {
    engine::Drawable::OnEnable();
    if (engine::Engine* e = scene().engine()) e->ui().PushModal(this);
}

void RewardedVideoOverlay::OnDisable() {
    engine::Drawable::OnDisable();
    // Pairs with PushModal in OnEnable: the UI was given a raw pointer to this overlay, which must
    // not stay registered once it is disabled.
    if (engine::Engine* e = scene().engine()) e->ui().RemoveModal(this);
}

void RewardedVideoOverlay::Update() {
    if (!playback_ || playback_->state() == RewardedVideoPlayback::State::Closed) return;
    // Back acts like the close button. On the end card this only shortens the wait, since Close
    // leaves completed() as it is.
    if (engine().platform().input().GetBackDown()) playback_->Close();
}

void RewardedVideoOverlay::OnModalPress(glm::vec2 screen) {
    // Only marks the playback; the ad network reports the close or the click in its poll.
    if (!playback_ || playback_->state() == RewardedVideoPlayback::State::Closed) return;
    const Layout l = LayoutFor(engine().platform().screenSize());
    // The touch area is a fifth wider than the drawn circle: 72 px instead of 60 at scale 1. A
    // near miss would otherwise count as a click on the advert.
    if (glm::length(screen - l.close) <= l.closeRadius * 1.2f) playback_->Close();
    else playback_->Click();
}

// Draws one centred line of text, keeping its text, style and cache handle in the label so that an
// unchanged label is only looked up again.
void RewardedVideoOverlay::DrawLabel(engine::DrawContext& ctx, Label& label, std::string_view text, glm::vec2 center,
                                     float pixelSize, bool bold, const engine::Color& color) {
    engine::TextStyle style;
    // At least one pixel, so a tiny window does not ask for text of size 0.
    style.pixelSize = std::max(1, int(std::lround(pixelSize)));
    style.bold = bold;
    const engine::TextEntry* e = nullptr;
    // A null result here means the cache no longer has the entry, and the label is then acquired
    // again below as if it had changed.
    if (style == label.style && text == label.text) e = ctx.renderer.text().Get(label.handle);
    if (!e) {
        label.text = text; // only when the label changes: the texts are fixed but for the countdown
        label.style = style;
        e = ctx.renderer.text().Acquire(label.text, style, label.handle);
    }
    if (!e) return;
    const glm::vec2 half = glm::vec2(e->size) * 0.5f;
    ctx.Begin(*this, e->texture);
    // Screen pixels run downwards: the picture's first row goes at the top.
    ctx.tess.Quad({}, center - half, center + half, {e->uvMin.x, e->uvMax.y}, {e->uvMax.x, e->uvMin.y}, color);
    ctx.End();
}

void RewardedVideoOverlay::Draw(engine::DrawContext& ctx) {
    // Drawn once, by the overlay's own camera (the last), in screen pixels.
    const auto& cams = ctx.renderer.cameras();
    // A negative rank becomes a huge size_t and fails the bounds test, so the index that follows
    // stays within the list.
    if (!playback_ || cams.empty() || size_t(ctx.cameraRank) >= cams.size() || cams[size_t(ctx.cameraRank)] != camera_.Get())
        return;
    const RewardedVideoPlayback& p = *playback_;
    const Layout l = LayoutFor(ctx.renderer.screenSize());
    const float s = l.scale;
    const bool endCard = p.state() != RewardedVideoPlayback::State::Playing;
    const engine::Affine2 id{};
    const engine::Color warm = engine::Color::Hex(0xFFB020);
    const engine::Color light = engine::Color::Hex(0xF1F5F9);
    const engine::Color muted = engine::Color::Hex(0xA5B4CF);

    ctx.Begin(*this);
    // The "video": a deep gradient with a slowly drifting glow, so it reads as moving picture.
    engine::Fill back;
    back.gradient = true;
    back.color = engine::Color::Hex(0x0B1026);
    back.gradientColor = engine::Color::Hex(0x2A1B5C);
    ctx.tess.Rect(engine::Affine2::Translation(l.screen * 0.5f), l.screen, back);
    // Seconds watched so far. The glow swings between 25% and 75% of the width, one cycle in about
    // 7 seconds, and stands still once the countdown has ended.
    const float drift = float(p.duration() - p.remaining());
    const glm::vec2 glow{l.screen.x * (0.5f + 0.25f * std::sin(drift * 0.9f)), l.screen.y * 0.72f};
    ctx.tess.Circle(id, glow, 300.0f * s, {Alpha(engine::Color::Hex(0x6D4AFF), 0.06f)});

    // Countdown ring: a dim track and the part still to watch.
    ctx.tess.Ring(id, l.ring, l.ringRadius - 14.0f * s, l.ringRadius + 14.0f * s, Alpha(light, 0.15f));
    arc_.clear();
    const float done = endCard ? 1.0f : p.Progress();
    // The number of segments follows the arc's length, and the minimum of 2 also avoids dividing
    // by zero at the start. A quarter watched gives 32 steps and 33 points.
    const int steps = std::max(2, int(std::ceil(128.0f * done)));
    for (int i = 0; i <= steps; ++i) {
        // Starts at the top and runs clockwise, as y points down. The arc grows with the share
        // watched: at a quarter it ends at the ring's right side.
        const float a = -kPi * 0.5f + 2.0f * kPi * done * float(i) / float(steps);
        arc_.push_back(l.ring + l.ringRadius * glm::vec2(std::cos(a), std::sin(a)));
    }
    // The full circle is drawn as a closed ring, which has no seam where a polyline's ends would
    // meet.
    if (endCard)
        ctx.tess.Ring(id, l.ring, l.ringRadius - 14.0f * s, l.ringRadius + 14.0f * s, engine::Color::Hex(0x34D399));
    else if (done > 0.0f)
        ctx.tess.Polyline(id, arc_, 28.0f * s, warm);
    if (endCard) {
        // A check mark where the number was.
        const glm::vec2 c = l.ring;
        const glm::vec2 tick[] = {c + glm::vec2(-80, 0) * s, c + glm::vec2(-20, 60) * s, c + glm::vec2(90, -70) * s};
        ctx.tess.Polyline(id, tick, 36.0f * s, engine::Color::Hex(0x34D399));
    }

    // Progress bar along the bottom.
    const glm::vec2 barSize{l.screen.x - 2.0f * 96.0f * s, 16.0f * s};
    const glm::vec2 barCenter{l.screen.x * 0.5f, l.screen.y - 160.0f * s};
    ctx.tess.RoundedRect(engine::Affine2::Translation(barCenter), barSize, barSize.y * 0.5f, {Alpha(light, 0.18f)});
    // Never shorter than the bar is high, so the rounded ends keep their shape. At scale 1 on a
    // 1080 px width the bar is 888 px: half watched fills 444, one percent fills 16 instead of
    // 8.9.
    const float filled = std::max(barSize.y, barSize.x * done);
    // The centre moves with the length so that the left edge stays put: with 444 filled it is at
    // 318, which leaves the edge at 96.
    ctx.tess.RoundedRect(engine::Affine2::Translation({barCenter.x - barSize.x * 0.5f + filled * 0.5f, barCenter.y}),
                         {filled, barSize.y}, barSize.y * 0.5f, {warm});

    // "Ad" badge, top left.
    const glm::vec2 badge{48.0f * s + 90.0f * s, 48.0f * s + 36.0f * s};
    ctx.tess.RoundedRect(engine::Affine2::Translation(badge), glm::vec2(180, 72) * s, 36.0f * s, {Alpha(light, 0.9f)});

    // Close button, top right: always there; closing before the end gives no reward.
    ctx.tess.Circle(id, l.close, l.closeRadius, {Alpha(engine::Color::Black(), 0.55f)});
    ctx.tess.Ring(id, l.close, l.closeRadius - 4.0f * s, l.closeRadius, Alpha(light, endCard ? 1.0f : 0.6f));
    const float arm = l.closeRadius * 0.38f;
    const engine::Color xColor = Alpha(light, endCard ? 1.0f : 0.75f);
    ctx.tess.Capsule(id, l.close - glm::vec2(arm, arm), l.close + glm::vec2(arm, arm), 5.0f * s, {xColor});
    ctx.tess.Capsule(id, l.close + glm::vec2(-arm, arm), l.close + glm::vec2(arm, -arm), 5.0f * s, {xColor});
    ctx.End();

    // Each label opens a batch with its own texture, so the batch of shapes has to be ended first.
    DrawLabel(ctx, labels_[kBadge], "AD", badge, 36.0f * s, true, engine::Color::Hex(0x1B2033));
    if (!endCard) {
        // The initial -1 differs from any count shown while playing, so the first frame fills the
        // text. Counts round up: 4.2 seconds left shows 5.
        if (p.SecondsShown() != shownSeconds_) { // the text changes once a second, not every frame
            shownSeconds_ = p.SecondsShown();
            secondsText_ = std::to_string(shownSeconds_);
        }
        DrawLabel(ctx, labels_[kSeconds], secondsText_, l.ring, 200.0f * s, true, light);
        DrawLabel(ctx, labels_[kTitle], "Rewarded video", {l.ring.x, l.ring.y - l.ringRadius - 150.0f * s}, 72.0f * s,
                  true, light);
        DrawLabel(ctx, labels_[kHint], "Watch to the end to get your reward",
                  {l.ring.x, l.ring.y + l.ringRadius + 110.0f * s}, 40.0f * s, false, muted);
        DrawLabel(ctx, labels_[kCloseHint], "Closing now gives no reward", {l.screen.x * 0.5f, barCenter.y - 70.0f * s},
                  32.0f * s, false, muted);
    } else {
        DrawLabel(ctx, labels_[kTitle], "Reward earned!", {l.ring.x, l.ring.y - l.ringRadius - 150.0f * s}, 80.0f * s,
                  true, engine::Color::Hex(0x34D399));
        DrawLabel(ctx, labels_[kHint], "Returning to the game", {l.ring.x, l.ring.y + l.ringRadius + 110.0f * s},
                  40.0f * s, false, muted);
    }
}

} // namespace slowshot
