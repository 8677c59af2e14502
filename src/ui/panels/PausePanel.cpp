#include "ui/panels/PausePanel.h"

#include "engine/core/Time.h"
#include "ui/panels/UIManager.h"

namespace slowshot {

void PausePanel::Awake() {
    if (auto* b = buttonHome.Get()) b->onClick.AddListener([this] { OnclickButtonHome(); }, this);
    if (auto* b = buttonResume.Get()) b->onClick.AddListener([this] { OnclickButtonResume(); }, this);
}

void PausePanel::OnEnable() {
    lastTimeScale = time().timeScale;
    time().timeScale = 0.0f;
}

void PausePanel::OnDisable() { time().timeScale = lastTimeScale; }

void PausePanel::OnclickButtonResume() { gameObject()->SetActive(false); }

void PausePanel::OnclickButtonHome() {
    time().timeScale = 1.0f;
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (ui->destroyMapCurrent) ui->destroyMapCurrent();
    // Hides this panel (restoring the time scale it found); the menu sets 1 again at the end
    // of the frame.
    ui->SetActiveMainMenuPanel(true);
}

} // namespace slowshot
