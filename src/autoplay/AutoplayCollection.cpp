/*
 * Carries out the bot's menu visit as a state machine that Update advances with at most one
 * pointer action a frame. Once the menu is up and uncovered, it taps the free coins, picks what to
 * equip, opens the browser and lets StepInBrowser work there until it closes the panel. Each step
 * is decided from what the game shows as equipped or open at that moment, not from a stored
 * script, so a tap that changed nothing is tried again after the next wait. The shared wait_ timer
 * spaces the actions, and a drag in progress takes over Update until its release.
 */
#include "autoplay/AutoplayCollection.h"

#include <cmath>
#include <vector>

#include "autoplay/ScreenTaps.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "ui/browser/GunsAndOutfitsPanel.h"
#include "ui/panels/ButtonFreeCoin.h"
#include "ui/panels/MainMenuPanel.h"
#include "ui/panels/UIManager.h"

namespace slowshot {

namespace {
// Frames a drag takes from press to release: 120 pixels move the pointer 10 a frame.
constexpr int kDragFrames = 12;

using screen::Shown;

engine::ui::RectTransform* RectOf(const engine::Component* c) {
    return c ? c->gameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
}

// A null target counts as covered, so callers hold back their tap.
bool OnTop(engine::Engine& e, const engine::Component* target) { return target && screen::OnTop(e, target->gameObject()); }

void Tap(engine::Engine& e, const engine::Component* target) {
    if (target) screen::TapOn(e, target->gameObject());
}

/// How far (screen pixels, y down) the tile lies outside the viewport: > 0 below it, < 0
/// above it, 0 inside.
float OutsideBy(const engine::Component* tile, const engine::ui::ScrollView* scroll) {
    engine::ui::RectTransform* t = RectOf(tile);
    engine::ui::RectTransform* v = RectOf(scroll);
    // Without both rectangles the tile counts as inside, and is tapped without scrolling.
    if (!t || !v) return 0.0f;
    const engine::ui::UiRect a = t->screenRect(), b = v->screenRect();
    // With a viewport from y 200 to 800, a tile from 750 to 850 gives 50 and one from 150 to 250
    // gives -50. The one pixel of slack keeps rounding from starting another drag: a tile ending
    // at 800.5 gives 0.
    if (a.max.y > b.max.y + 1.0f) return a.max.y - b.max.y;
    if (a.min.y < b.min.y - 1.0f) return a.min.y - b.min.y;
    return 0.0f;
}

/// The entry after `current` among `ids` (table order), round to the first; -1 when `ids`
/// holds nothing else.
int NextAfter(const std::vector<int>& ids, int current) {
    // With ids 2, 5, 9 and current 5, 2 is kept as the fallback and 9 is returned; with current 9
    // nothing is larger, so the fallback 2 is.
    int first = -1;
    for (int id : ids) {
        if (id == current) continue;
        if (first < 0) first = id;
        if (id > current) return id;
    }
    return first;
}
} // namespace

// Update sets both flags, so this stays false until Update has seen the menu up.
bool AutoplayCollection::Busy() const { return menuShown_ && !visitDone_; }

void AutoplayCollection::ChooseTargets() {
    GameManager* gm = GameManager::Instance();
    // Cleared first, so that a missing manager, or nothing else owned, leaves -1, which the later
    // steps read as nothing to change.
    targetGun_ = targetSkin_ = targetOutfit_ = -1;
    if (!gm) return;
    std::vector<int> won;
    for (const DataGuns& g : gm->dataGuns)
        if (g.typeOfGuns != TypeOfGuns::PremiumGuns && gm->CheckUnlockGun(g.idGun)) won.push_back(g.idGun);
    targetGun_ = NextAfter(won, gm->GetIDCurrentGun());
    // Counts down and stops at the first skin owned: with a maximum of 4 and only 1 and 2 owned,
    // it takes 2. With none owned the skin stays -1 and the arrows are left alone.
    if (targetGun_ >= 0)
        for (int skin = gm->GetMaxSkinByID(targetGun_); skin >= 1 && targetSkin_ < 0; --skin)
            if (TabGuns::SkinOwned(targetGun_, skin)) targetSkin_ = skin;
    std::vector<int> owned;
    for (const DataOutfit& o : gm->dataOutfits)
        if (gm->CheckUnlockOutfit(o.idOutfit)) owned.push_back(o.idOutfit);
    targetOutfit_ = NextAfter(owned, gm->GetIDCurrentOutfit());
}

// Only presses and sets the pace; StepDrag moves the pointer from the next Update on. A drag of
// -120 steps by -10 a frame, while -20 is widened to -48 and steps by -4.
void AutoplayCollection::BeginDrag(glm::vec2 from, float pixels) {
    // Well past the UI's drag threshold, so the press on a tile turns into a drag, not a tap.
    if (std::abs(pixels) < 48.0f) pixels = pixels < 0.0f ? -48.0f : 48.0f;
    engine().platform().input().Press(from);
    dragAt_ = from;
    dragStep_ = {0.0f, pixels / float(kDragFrames)};
    dragFrames_ = kDragFrames;
    ++drags;
}

void AutoplayCollection::StepDrag() {
    engine::Input& input = engine().platform().input();
    dragAt_ += dragStep_;
    // Of the 12 steps the first 11 move the pointer and the last releases it, at the full distance
    // from the press.
    if (--dragFrames_ > 0) input.Move(dragAt_);
    else input.Release(dragAt_);
}

void AutoplayCollection::Update() {
    // Comes before the menu checks so that a drag is still released if the menu goes away midway.
    // Clearing wait_ gives the grid a full answerDelay before the next tap.
    if (dragFrames_ > 0) {
        StepDrag();
        wait_ = 0.0f;
        return;
    }
    UIManager* ui = UIManager::Instance();
    engine::GameObject* menu = ui ? ui->mainMenuPanel.Get() : nullptr;
    if (!Shown(menu)) {
        // The next showing of the menu is a new visit.
        menuShown_ = visitDone_ = browserOpened_ = false;
        return;
    }
    menuShown_ = true;
    if (visitDone_ || Shown(ui->transitionPanel.Get())) return;
    // The returns below that find something in the way leave wait_ full, so the visit goes on in
    // the first frame the way is free.
    if ((wait_ += time().unscaledDeltaTime) < answerDelay) return;
    auto* panel = ui->gunsAndOutfitsPanel ? ui->gunsAndOutfitsPanel->GetComponent<GunsAndOutfitsPanel>() : nullptr;
    if (panel && Shown(panel->gameObject())) {
        // A busy panel gets no step and restarts the wait, so a full delay passes after it
        // settles.
        if (panel->Busy() || StepInBrowser(*ui, *panel)) wait_ = 0.0f;
        return;
    }
    MainMenuPanel* m = ui->GetMainMenu();
    if (!m) return;
    // Something over the menu (an end panel, a reward) is answered first.
    if (!OnTop(engine(), m->buttonTapToPlay.Get())) return;
    wait_ = 0.0f;
    // Returns after the tap, so the tile is looked at again before the browser is opened. A tile
    // that is not due or is covered does not hold up the visit.
    if (ButtonFreeCoin* free = m->buttonFreeCoin.Get(); free && free->freeDaily && OnTop(engine(), free)) {
        Tap(engine(), free);
        ++freeCoinTaps;
        return;
    }
    if (!browserOpened_ && panel) {
        // Chosen once per opening, not at each step: NextAfter counts from the equipped item, so
        // asking again after a change would name yet another one.
        ChooseTargets();
        GameManager* gm = GameManager::Instance();
        const bool gun = targetGun_ >= 0 && gm && gm->GetIDCurrentGun() != targetGun_;
        const bool outfit = targetOutfit_ >= 0 && gm && gm->GetIDCurrentOutfit() != targetOutfit_;
        if ((gun || outfit) && OnTop(engine(), m->buttonGunsAndOutfits.Get())) {
            Tap(engine(), m->buttonGunsAndOutfits.Get());
            browserOpened_ = true;
            ++browserVisits;
            return;
        }
    }
    // Reached when nothing needs changing, or when the browser was opened before and is no longer
    // shown. Busy() then turns false.
    visitDone_ = true;
}

bool AutoplayCollection::StepInBrowser(UIManager&, GunsAndOutfitsPanel& panel) {
    GameManager* gm = GameManager::Instance();
    TabGuns* guns = panel.tabGuns.Get();
    TabOutfits* outfits = panel.tabOutfits.Get();
    if (!gm || !guns || !outfits) return false;
    engine::Engine& e = engine();

    // The two are never true together: the skin waits until the target gun is equipped. Both
    // compare with the game manager, so a stage ends when the game has made the change, not when
    // the tap is sent.
    const bool gunLeft = targetGun_ >= 0 && gm->GetIDCurrentGun() != targetGun_;
    const bool skinLeft = targetGun_ >= 0 && targetSkin_ > 0 && gm->GetIDCurrentGun() == targetGun_ &&
                          gm->GetIDSkinCurrentGun() != targetSkin_;
    if (gunLeft || skinLeft) {
        if (!panel.gunsTabShown()) {
            Tap(e, panel.buttonTabGuns.Get());
            return true;
        }
        const TypeOfGuns page = gm->GetDataCurrentGunById(targetGun_).typeOfGuns;
        if (guns->currentTabGun != page) {
            MouseDrag* drag = guns->mouseDrag.Get();
            // Pages are compared by enum order, one arrow tap per call, until the tile's page is
            // shown.
            Tap(e, int(guns->currentTabGun) < int(page) ? drag->buttonRight.Get() : drag->buttonLeft.Get());
            return true;
        }
        if (gunLeft) {
            const int index = guns->IndexOfGun(targetGun_);
            if (index < 0) return false;
            ButtonGunChild* tile = guns->listButtonCurrent[size_t(index)].Get();
            if (float off = OutsideBy(tile, guns->scroll.Get()); off != 0.0f) {
                // The sign turns because the content follows the pointer: a tile 50 pixels below
                // the view needs a drag of -50, upwards. The next call measures again, which also
                // corrects a short drag that was widened.
                BeginDrag(RectOf(guns->scroll.Get())->screenRect().center(), -off);
                return true;
            }
            Tap(e, tile->button.Get());
            ++gunTaps;
            return true;
        }
        // The board shows the equipped gun: its skin arrows step towards the skin to wear.
        const bool up = guns->currentViewIDSkin < targetSkin_;
        Tap(e, up ? guns->buttonSelectSkinRight.Get() : guns->buttonSelectSkinLeft.Get());
        ++skinSteps;
        return true;
    }
    // Reached once gun and skin are settled; the order is the same as for guns: tab, page, scroll,
    // tile.
    if (targetOutfit_ >= 0 && gm->GetIDCurrentOutfit() != targetOutfit_) {
        if (panel.gunsTabShown()) {
            Tap(e, panel.buttonTabOutfits.Get());
            return true;
        }
        const TypeOfOutfits page = gm->GetDataOutfitById(targetOutfit_).typeOfOutfits;
        if (outfits->currentTabOutfit != page) {
            MouseDrag* drag = outfits->mouseDrag.Get();
            Tap(e, int(outfits->currentTabOutfit) < int(page) ? drag->buttonRight.Get() : drag->buttonLeft.Get());
            return true;
        }
        const int index = outfits->IndexOfOutfit(targetOutfit_);
        if (index < 0) return false;
        ButtonOutfitChild* tile = outfits->listButtonCurrent[size_t(index)].Get();
        if (float off = OutsideBy(tile, outfits->scroll.Get()); off != 0.0f) {
            BeginDrag(RectOf(outfits->scroll.Get())->screenRect().center(), -off);
            return true;
        }
        Tap(e, tile->button.Get());
        ++outfitTaps;
        return true;
    }
    Tap(e, panel.buttonX.Get());
    // Set along with the closing tap, so Update takes no further step in a panel that may still be
    // on screen.
    visitDone_ = true;
    return true;
}

} // namespace slowshot
