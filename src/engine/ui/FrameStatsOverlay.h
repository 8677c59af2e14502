#pragma once
// The frame statistics over the game: frames per second, the frame time with its 99th
// percentile over the last four seconds, the share of the frame's work in update, physics,
// animation, UI and drawing, and the last frame's draw calls and vertices. The 'f' key of a
// desktop keyboard shows and hides it; the text is written four times a second, not every frame.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class FrameStatsOverlay : public Component {
public:
    /// Real seconds between two refreshes of the text.
    static constexpr float kRefreshSeconds = 0.25f;
    static constexpr char kToggleKey = 'f';

    Ref<Text> text;
    /// The part shown and hidden (the board behind the text).
    Ref<GameObject> board;
    /// Shown from the start (`--stats`).
    bool shown = false;

    static void Reflect(TypeBuilder<FrameStatsOverlay>& t) {
        t.Field("text", &FrameStatsOverlay::text).Field("board", &FrameStatsOverlay::board).Field("shown", &FrameStatsOverlay::shown);
    }

    void SetShown(bool on);
    /// The text for the frames measured so far.
    void Refresh();
    const std::string& Line() const { return line_; }

    void Awake() override;
    void Update() override;

private:
    float sinceRefresh_ = 0.0f;
    std::string line_;
};

} // namespace engine::ui
