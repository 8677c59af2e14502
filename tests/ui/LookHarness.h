#pragma once
// What the look tests share: the thumb-size check on a panel's buttons, and a shell drawn by
// the software renderer that writes screenshots into the folder SLOWSHOT_SCREENSHOT_DIR names
// (scripts/ui-screenshots, scripts/shop-screenshots and scripts/browser-screenshots set it;
// without it the screenshot tests skip).
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "ShellFixture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace shelltest {

/// The least a button may measure either way, in pixels of a 1080x1920 screen: a thumb.
inline constexpr float kThumb = 120.0f;

/// How a button is measured: as laid out on screen, or by the size its template gives it
/// (for panels checked without being shown).
enum class ButtonSize { LaidOut, Given };

/// Every button under `panel` (hidden ones too with `includeHidden`) is at least a thumb
/// wide and high; a panel without buttons fails too.
inline void ExpectButtonsAtLeastAThumb(engine::GameObject* panel, ButtonSize measure, bool includeHidden = false) {
    std::vector<engine::ui::Button*> buttons;
    panel->GetComponentsInChildren(buttons, includeHidden);
    EXPECT_FALSE(buttons.empty()) << panel->name();
    for (engine::ui::Button* b : buttons) {
        auto* rect = b->gameObject()->GetComponent<engine::ui::RectTransform>();
        const glm::vec2 size = measure == ButtonSize::LaidOut ? rect->size() : rect->sizeDelta;
        EXPECT_GE(size.x, kThumb) << panel->name() << "/" << b->gameObject()->name();
        EXPECT_GE(size.y, kThumb) << panel->name() << "/" << b->gameObject()->name();
    }
}

/// The folder SLOWSHOT_SCREENSHOT_DIR names, or nothing when it is not set.
inline std::optional<std::filesystem::path> ScreenshotDirectory() {
    const char* out = std::getenv("SLOWSHOT_SCREENSHOT_DIR");
    if (!out) return std::nullopt;
    return std::filesystem::path(out);
}
inline constexpr const char* kNoScreenshotDirectory = "set SLOWSHOT_SCREENSHOT_DIR to write the screenshots";

/// The shell in a fresh profile on a 540x960 screen drawn by the software renderer; Shoot
/// writes the next frame into the screenshot folder.
class ScreenshotShell {
public:
    explicit ScreenshotShell(std::filesystem::path directory) : directory_(std::move(directory)) {}

    TempDirectory profile;
    Shell shell{profile.path(), {540, 960}, engine::VideoMode::Software};

    /// Draws one frame and writes it to `name` in the screenshot folder.
    void Shoot(const char* name) {
        engine::Renderer& r = shell.engine.platform().renderer();
        r.RequestScreenshot(directory_ / name);
        shell.Frame();
        EXPECT_TRUE(r.lastScreenshotOk()) << name;
    }

private:
    std::filesystem::path directory_;
};

} // namespace shelltest
