/*
 * Formats the scene's frame statistics and the renderer's draw counters into three lines of text.
 * Awake applies the starting visibility, Update handles the key and the timer, and both reach the
 * text through Refresh.
 */
#include "engine/ui/FrameStatsOverlay.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/FrameStats.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

namespace engine::ui {

void FrameStatsOverlay::Awake() {
    line_.reserve(256); // written in place four times a second
    SetShown(shown);
}

void FrameStatsOverlay::SetShown(bool on) {
    shown = on;
    if (GameObject* b = board.Get()) b->SetActive(on);
    // Refreshes at once, so a board just shown doesn't display old figures until the timer next
    // runs out.
    if (on) Refresh();
}

void FrameStatsOverlay::Update() {
    if (engine().platform().input().GetKeyDown(kToggleKey)) SetShown(!shown);
    if (!shown) return;
    // Unscaled time keeps the refresh rate the same when the game is slowed or paused. The sum
    // stands still while hidden.
    if ((sinceRefresh_ += time().unscaledDeltaTime) < kRefreshSeconds) return;
    sinceRefresh_ = 0.0f;
    Refresh();
}

void FrameStatsOverlay::Refresh() {
    const FrameStats::Summary s = scene().frameStats().Summarize();
    const DrawStats& draw = engine().platform().renderer().drawStats();
    // Adding 0.5 before the cast rounds to the nearest whole percent: a share of 0.276 gives 28.1,
    // shown as 28.
    auto pct = [&](FrameCost c) { return int(s.share[size_t(c)] * 100.0f + 0.5f); };
    char buffer[256];
    std::snprintf(buffer, sizeof buffer,
                  "%.0f fps  %.1f ms  p99 %.1f ms  work %.2f ms\n"
                  "update %d%%  physics %d%%  anim %d%%  UI %d%%  draw %d%%\n"
                  "draw calls %u  vertices %u  textures %u",
                  double(s.fps), double(s.frameMs), double(s.frameP99Ms), double(s.workMs), pct(FrameCost::Update),
                  pct(FrameCost::Physics), pct(FrameCost::Animation), pct(FrameCost::Ui), pct(FrameCost::Draw),
                  draw.geometryCalls, draw.vertices, draw.textureSwitches);
    line_.assign(buffer);
    if (Text* t = text.Get()) t->SetText(line_);
}

} // namespace engine::ui
