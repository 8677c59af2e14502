// The video overlay on screen: where the player taps decides what happens, the debug key asks
// for a video, and the overlay is drawn above the game by the software renderer.
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "core/GameManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "services/ads/MaxAds.h"
#include "services/analytics/FirebaseManager.h"
#include "services/local/LocalAdNetwork.h"
#include "services/local/RewardedVideoOverlay.h"
#include "ui/panels/VideoAdDebugKeys.h"

using namespace slowshot;

namespace {

using slowshot::RewardedVideoOverlay;
using slowshot::RewardedVideoPlayback;

/// A five-second video on screen.
struct Showing {
    // Zero latency makes the ad ready within a few frames, and five seconds leave a test time to
    // act while the video still plays.
    ServicesWorld w = ServicesWorld({"--ads-latency=0", "--ads-video-seconds=5"});
    MaxAds* ads = nullptr;
    int paid = 0;
    // The managers come first and get four frames before the ad is asked for. The last two frames
    // let the overlay open, which the tests confirm by asserting playback().
    Showing() {
        FirebaseManager::Instance();
        ads = MaxAds::Instance();
        w.Frames(4);
        // The callback captures this, so a Showing has to stay where it was built: after a copy or
        // a move the reward would still be counted in the old object.
        ads->ShowRewardedAd([this] { ++paid; });
        w.Frames(2);
    }
    // Null when no video is on screen, so the tests read !playback() as closed. The cast is to a
    // reference and throws std::bad_cast if the platform runs another ad network.
    std::shared_ptr<RewardedVideoPlayback> playback() {
        return dynamic_cast<slowshot::LocalAdNetwork&>(w.platform->ads()).playback();
    }
    RewardedVideoOverlay::Layout layout() { return RewardedVideoOverlay::LayoutFor(w.e().platform().screenSize()); }
};

// Leaving early, by the button or by back, gives up the reward, while a tap on the video itself
// neither closes it nor costs the player the payment.
TEST(VideoOverlay, TapsOnTheCloseButtonTheVideoOrBack) {
    struct Case { const char* name; int action; bool closes; };
    enum { kTapClose, kTapVideo, kBack };
    const Case cases[] = {{"close button", kTapClose, true}, {"the video", kTapVideo, false}, {"back", kBack, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Showing s;
        ASSERT_TRUE(s.playback());
        engine::Input& input = s.w.e().platform().input();
        const auto l = s.layout();
        // Half a radius to the right of the centre is still inside the circle, so the case covers
        // the button's area and not only its exact middle.
        if (c.action == kTapClose) input.Tap(l.close + glm::vec2(l.closeRadius * 0.5f, 0.0f));
        else if (c.action == kTapVideo) input.Tap(l.ring);
        else input.Back();
        s.w.Frames(2);
        EXPECT_EQ(!s.playback(), c.closes);
        // Long enough for a video left alone to run out and pay. For a closed one the same wait
        // shows that no late reward arrives.
        s.w.Frames(400);
        EXPECT_EQ(s.paid, c.closes ? 0 : 1);
        // The impression counts once per video shown, whether it was closed early or watched to
        // the end.
        EXPECT_EQ(s.w.Events("ad_impression").size(), 1u);
    }
}

/// A button over the top 60 % of the screen, under the overlay's close button and its ring; the
/// bottom of the screen is left to gameplay.
engine::ui::Button* ButtonUnder(engine::Engine& e, int* clicks) {
    engine::GameObject* c = e.scene().CreateObject("Canvas");
    c->SetLayer(5);
    c->AddComponent<engine::ui::Canvas>();
    engine::GameObject* g = e.scene().CreateObject("Under", c->transform());
    auto* rt = g->AddComponent<engine::ui::RectTransform>();
    rt->Stretch();
    // Anchors measure up from the bottom while pointer positions grow downward: on a screen 1000
    // high the button takes pointer y 0 to 600, and a press at 900 lands in the free strip.
    rt->anchorMin = {0.0f, 0.4f};
    g->AddComponent<engine::ui::Image>();
    auto* b = g->AddComponent<engine::ui::Button>();
    // The listener keeps the caller's pointer, so the counter must live for as long as the button
    // can be clicked.
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
}

TEST(VideoOverlay, NothingUnderItTakesAPress) {
    struct Case { const char* name; int at; bool closes; };
    enum { kClose, kRing, kGameplay };
    const Case cases[] = {{"close button over a button", kClose, true},
                          {"the video over a button", kRing, false},
                          {"the video where gameplay reads the pointer", kGameplay, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Showing s;
        int clicks = 0;
        ButtonUnder(s.w.e(), &clicks);
        // The button is made after the overlay has opened and needs a frame in the scene before
        // the press.
        s.w.Frames(1);
        const auto l = s.layout();
        const glm::vec2 at = c.at == kClose ? l.close : c.at == kRing ? l.ring : glm::vec2(l.screen.x * 0.5f, l.screen.y * 0.9f);
        ASSERT_TRUE(s.playback());
        engine::Input& input = s.w.e().platform().input();
        // Press and release fall in separate frames so that each edge can be checked on its own: a
        // press hidden from gameplay is no use if its release still gets through.
        input.Press(at);
        s.w.Frames(1);
        EXPECT_FALSE(input.GetPointerDown()); // gameplay's read of the press
        input.Release(at);
        s.w.Frames(1);
        EXPECT_FALSE(input.GetPointerUp());
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(!s.playback(), c.closes);
        s.w.Frames(400);
        EXPECT_EQ(s.paid, c.closes ? 0 : 1);
        // The video is gone: the button takes presses again.
        input.Tap(l.ring);
        s.w.Frames(1);
        EXPECT_EQ(clicks, 1);
    }
}

// The overlay opens between the press and the release. Opening has to drop the button's pressed
// state, or the release would complete a click begun before the video.
TEST(VideoOverlay, APressHeldWhenItOpensClicksNothingUnderIt) {
    ServicesWorld w({"--ads-latency=0", "--ads-video-seconds=5"});
    FirebaseManager::Instance();
    MaxAds* ads = MaxAds::Instance();
    int clicks = 0;
    engine::ui::Button* b = ButtonUnder(w.e(), &clicks);
    w.Frames(4);
    const glm::vec2 at = RewardedVideoOverlay::LayoutFor(w.e().platform().screenSize()).ring;
    engine::Input& input = w.e().platform().input();
    input.Press(at);
    w.Frames(1);
    // Proves that the press really took hold; without it the zero clicks at the end could simply
    // mean that the point missed the button.
    ASSERT_TRUE(b->pressed());
    ads->ShowRewardedAd({});
    w.Frames(1);
    EXPECT_FALSE(b->pressed());
    input.Release(at);
    w.Frames(1);
    EXPECT_EQ(clicks, 0);
}

// The sizes are in layout units times the scale: at a scale of 0.5 the button must be at least 60
// pixels across and 24 pixels from the top and right edges.
TEST(VideoOverlay, CloseButtonIsABigEnoughTargetInsideTheMargins) {
    for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1080, 1920), glm::ivec2(1170, 2532)}) {
        const auto l = RewardedVideoOverlay::LayoutFor(screen);
        EXPECT_GE(2.0f * l.closeRadius, 120.0f * l.scale);
        // The half pixel here and below leaves room for rounding in the layout.
        EXPECT_LE(l.close.x + l.closeRadius, float(screen.x) - 48.0f * l.scale + 0.5f);
        EXPECT_GE(l.close.y - l.closeRadius, 48.0f * l.scale - 0.5f);
    }
}

TEST(VideoOverlay, DebugKeyAsksForAVideoThatPaysCoins) {
    // Run headless, the video pays within the four frames after the key press, with no playing
    // time to wait out.
    ServicesWorld w({"--ads-latency=0", "--headless"});
    FirebaseManager::Instance();
    MaxAds::Instance();
    GameManager* gm = GameManager::Instance();
    engine::GameObject* g = w.e().scene().CreateObject("keys");
    g->AddComponent<VideoAdDebugKeys>();
    w.Frames(4);
    // The reward is measured against the balance just before the key, so the starting money does
    // not matter.
    const int before = gm->GetMoneyCurrent();
    w.e().platform().input().PressKey('v');
    w.Frames(4);
    EXPECT_EQ(gm->GetMoneyCurrent(), before + VideoAdDebugKeys::kRewardCoins);
    w.e().platform().input().PressKey('o');
    w.Frames(1);
    EXPECT_FALSE(w.platform->reachability().IsReachable());
}

TEST(VideoOverlay, DrawnAboveTheGame) {
    // Declared before the engine so that it is destroyed after it, as the engine's configuration
    // points into this profile.
    TempProfile profile;
    engine::EngineConfig config = ConfigIn(profile.path());
    config.platform.video = engine::VideoMode::Software;
    config.platform.size = {270, 480};
    engine::Engine e(config);
    // The arguments are applied before MaxAds is created, so that its first load already runs
    // without latency.
    slowshot::PlatformServices::Instance()->ApplyArguments(
        std::vector<std::string_view>{"--ads-latency=0", "--ads-video-seconds=5"});
    MaxAds* ads = MaxAds::Instance();
    for (int i = 0; i < 4; ++i) e.Tick(1.0f / 60.0f);
    ads->ShowRewardedAd({});
    // Thirty ticks are half a second, well inside the five-second video, so the overlay is still
    // up when the picture is taken.
    for (int i = 0; i < 30; ++i) e.Tick(1.0f / 60.0f);
    engine::Image shot = e.platform().renderer().Capture();
    ASSERT_EQ(shot.width, 270);
    // The countdown ring's orange arc starts at the top of the ring.
    const auto l = RewardedVideoOverlay::LayoutFor({270, 480});
    // Four pixels to the right of the ring's top, just past the point where the arc begins, to
    // keep off its very edge.
    const engine::Rgba8 arc = shot.At(int(l.ring.x + 4), int(l.ring.y - l.ringRadius));
    EXPECT_GT(arc.r, 200);
    EXPECT_GT(arc.g, 120);
    // The limit on blue tells orange from white, which would pass the red and green checks as
    // well.
    EXPECT_LT(arc.b, 90);
    // The rest of the screen is the video's dark backdrop, not the game's clear colour.
    const engine::Rgba8 corner = shot.At(135, 470);
    EXPECT_LT(corner.r, 60);
    EXPECT_GT(corner.b, corner.g);
}

} // namespace
