/*
 * Shows a finished level's coins and the progress towards the next outfit, then pays and returns
 * to the main menu. OnEnable takes a snapshot of the coins, starts the count-up and launches the
 * routine that stores and animates the progress. The buttons, a watched video and a full bar all
 * end in Leave, where left_ lets just the first one through per showing. The progress lives in the
 * settings store, and OutfitAward resets it once it is full.
 */
#include "ui/panels/WinPanel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/GameManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/storage/SettingsStore.h"
#include "foundation/ProfileValues.h"
#include "services/AudioManager.h"
#include "ui/panels/UIManager.h"

namespace slowshot {

namespace {
// Null when no engine is current; reading then gives no progress and writing is skipped.
engine::SettingsStore* Store() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &e->settings() : nullptr;
}
} // namespace

// Skips the first line as a header and takes the number before the first comma of each later one:
// "id,name\n12,Hat\n7,Cap\n" gives 12 and 7. A head that is not wholly a number gives 0 and still
// keeps its place; text without a line break gives an empty list.
std::vector<int> WinPanel::ParseOutfitList(const std::string& text) {
    std::vector<int> ids;
    size_t start = text.find('\n');
    while (start != std::string::npos && start + 1 <= text.size()) {
        size_t begin = start + 1;
        size_t end = text.find('\n', begin);
        std::string_view line(text.data() + begin, (end == std::string::npos ? text.size() : end) - begin);
        start = end;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() && end == std::string::npos) break; // the file's last newline
        std::string_view head = line.substr(0, line.find(','));
        int id = 0;
        auto [p, ec] = std::from_chars(head.data(), head.data() + head.size(), id);
        if (ec != std::errc() || p != head.data() + head.size()) id = 0;
        ids.push_back(id);
    }
    return ids;
}

float WinPanel::StoredProgress() {
    engine::SettingsStore* s = Store();
    float p = s ? s->GetFloat(KEY_PROCESS_WINNING_MAP, 0.0f) : 0.0f;
    return std::clamp(p, 0.0f, 1.0f);
}

void WinPanel::Awake() {
    if (auto text = engine().resources().LoadText(kOutfitListPath)) listIDRewardOutfit = ParseOutfitList(*text);
    else engine::Log::Error(std::string("WinPanel: \"") + kOutfitListPath + "\" is missing; a full bar offers a random outfit");
    if (auto* b = buttonNext.Get()) b->onClick.AddListener([this] { OnclickButtonNext(); }, this);
    if (auto* b = buttonNoThanks.Get()) b->onClick.AddListener([this] { OnclickButtonNext(); }, this);
    if (auto* b = buttonAdsx2Money.Get()) b->onClick.AddListener([this] { OnclickButtonAdsx2Money(); }, this);
}

void WinPanel::OnEnable() {
    // Arms Leave again for this showing.
    left_ = false;
    if (AudioManager* a = AudioManager::Instance()) a->SetAndPlaySoundOther(audioWinPanel);
    engine().platform().audio().mixer().TransitionTo(snapOtherSound, 1.0f);
    GameManager* gm = GameManager::Instance();
    // Payment uses this copy, so later changes to moneyCacheInMap do not alter what was shown.
    // Negative amounts count as 0.
    const int coins = coins_ = gm ? std::max(0, gm->moneyCacheInMap) : 0;
    // The amount counts up to the level's coins, as every number of the game does.
    coinTween_.Kill(false);
    if (auto* t = textMoneyCache.Get()) {
        t->SetText("+0");
        coinTween_ = engine().tweens().Int(0, coins, kCoinCountUp, [this](int n) {
            if (auto* text = textMoneyCache.Get()) text->SetText("+" + std::to_string(n));
        });
    }
    // Read before ProcessRoutine starts, because that routine overwrites the stored value; the bar
    // must first show the old progress.
    const float p = StoredProgress();
    ShowProgress(p);
    StartRoutine(ProcessRoutine(p));
    const int level = gm ? gm->Map() : 1;
    if (auto* b = buttonNoThanks.Get()) b->gameObject()->SetActive(false);
    // Below this level there is no doubling offer, and the no-thanks button stays hidden as well.
    if (level < GameManager::LEVEL_X2COIN()) {
        if (auto* b = buttonAdsx2Money.Get()) b->gameObject()->SetActive(false);
    } else {
        if (auto* b = buttonAdsx2Money.Get()) b->gameObject()->SetActive(true);
        // 2LL makes the product 64-bit; as an int it would overflow from 1,073,741,824 coins on.
        if (auto* t = textX2Coin.Get()) t->SetText(std::to_string(2LL * coins));
        StartRoutine(ShowNoThanksLater());
    }
}

// Completing the bar's tween here would run its OnComplete, which can leave the panel and pay.
void WinPanel::OnDisable() {
    // Routines stop with the panel; the bar's tween is ours to stop, without its completion.
    barTween_.Kill(false);
    coinTween_.Kill(true); // the amount ends on the level's coins
}

void WinPanel::ShowProgress(float fill) {
    if (auto* bar = barProcessNewOutfit.Get()) bar->fillAmount = fill;
    // Truncated, not rounded, so 0.999 reads 99% and 100% appears only for a full bar.
    if (auto* t = textProcessNewOutfit.Get()) t->SetText(std::to_string(int(std::trunc(fill * 100.0f))) + "%");
}

engine::Routine WinPanel::ProcessRoutine(float from) {
    // At least one step, which keeps the division below valid. With 4 steps, progress of 0.5
    // becomes 0.75.
    const int steps = std::max(1, GameManager::PROCESS_IF_WIN_MAP());
    const float to = std::clamp(from + 1.0f / float(steps), 0.0f, 1.0f);
    if (engine::SettingsStore* s = Store()) {
        // Saved before the wait and the animation, so closing the panel early does not lose the
        // level's step.
        s->SetFloat(KEY_PROCESS_WINNING_MAP, to);
        s->Save();
    }
    co_await engine::WaitForSeconds(kBarWait);
    const float start = barProcessNewOutfit ? barProcessNewOutfit->fillAmount : from;
    barTween_ = engine().tweens()
                    .Float(start, to, kBarFill, [this](float f) { ShowProgress(f); })
                    .OnComplete([this] {
                        // A full bar leaves by itself with the undoubled coins, unless a button
                        // got there first.
                        if (StoredProgress() >= 1.0f && !left_) OnclickButtonNext();
                    });
}

engine::Routine WinPanel::ShowNoThanksLater() {
    co_await engine::WaitForSeconds(kNoThanksDelay);
    if (auto* b = buttonNoThanks.Get()) b->gameObject()->SetActive(true);
}

void WinPanel::OnclickButtonNext() { Leave(coins_); }

void WinPanel::OnclickButtonAdsx2Money() {
    GameManager* gm = GameManager::Instance();
    if (!gm || left_) return;
    gm->ShowVideoReward(
        [self = engine::Ref<WinPanel>(this)] {
            WinPanel* p = self.Get();
            // The panel may have been left while the video played: nothing is paid twice.
            if (!p || p->left_ || !p->gameObject()->activeInHierarchy()) return;
            // Adds the level's coins to themselves, so 120 leaves with 240.
            p->Leave(AddClamped("the doubled level coins", p->coins_, p->coins_));
        },
        FirebaseManager::RewardFor::X2Coin);
}

void WinPanel::Leave(int coins) {
    if (left_) return;
    // Set before anything is paid or hidden, so a second click or a tween's end during the steps
    // below returns at once.
    left_ = true;
    const bool full = StoredProgress() >= 1.0f;
    GameManager* gm = GameManager::Instance();
    if (gm && coins > 0) gm->AddMoneyReward(coins);
    UIManager* ui = UIManager::Instance();
    // Tested because calling an unset std::function throws.
    if (ui && ui->destroyMapCurrent) ui->destroyMapCurrent();
    gameObject()->SetActive(false);
    if (ui) ui->SetActiveMainMenuPanel(true);
    // Must follow the main menu: showing the menu hides newOutfitPanel, which would close the
    // award just opened.
    if (full) OutfitAward();
}

void WinPanel::OutfitAward() {
    if (engine::SettingsStore* s = Store()) {
        // Reset before an outfit is looked for, so the bar starts over even when none is left to
        // offer.
        s->SetFloat(KEY_PROCESS_WINNING_MAP, 0.0f);
        s->Save();
    }
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    if (!gm || !ui) return;
    for (int id : listIDRewardOutfit)
        if (!gm->CheckViewOutfit(id)) {
            // The first unseen outfit in list order is given: with 12, 7, 30 listed and 12 seen,
            // it is 7.
            ui->SetActiveNewOutfitPanel(true, id);
            return;
        }
    // Every listed outfit seen: a random unseen one of the whole table, to try.
    if (std::optional<int> id = gm->GetRandomOutfitNotYetViewed()) ui->SetActiveNewOutfitPanel(false, *id);
}

} // namespace slowshot
