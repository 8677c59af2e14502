/*
 * Runs the opening animation and the switch between the guns and outfits tabs. The home positions
 * recorded in Awake are the base for every later move, and OnDisable puts everything back to them
 * for the next opening. A switch is two slides in a row: the old board leaves, the tabs change
 * hands while neither board is in place, then the new board comes in. The flag switching_ covers
 * both slides and keeps a second switch from starting.
 */
#include "ui/browser/GunsAndOutfitsPanel.h"

#include "engine/core/Engine.h"
#include "engine/tween/Ease.h"
#include "ui/browser/TabGuns.h"
#include "ui/browser/TabOutfits.h"

namespace slowshot {

namespace {
const engine::Color kActiveLabel = engine::Color::Hex(0xFFD23F);
const engine::Color kOtherLabel = engine::Color::White().WithAlpha(0.8f);
} // namespace

void GunsAndOutfitsPanel::Awake() {
    // Read before any tween moves the boards. Both stat boards use the home position of the guns
    // board, so they are expected to share one place.
    if (auto* b = statGuns.Get()) rootStatboth = b->anchoredPosition;
    if (auto* b = boardBot.Get()) rootBoardBot = b->anchoredPosition;
    if (auto* b = buttonX.Get()) b->onClick.AddListener([this] { OnclickButtonX(); }, this);
    if (auto* b = buttonTabGuns.Get()) b->onClick.AddListener([this] { OnclickButtonTabGuns(); }, this);
    if (auto* b = buttonTabOutfits.Get()) b->onClick.AddListener([this] { OnclickButtonTabOutfits(); }, this);
}

void GunsAndOutfitsPanel::OnEnable() {
    // Always the guns tab first (closing put it back).
    SetTabLook(true);
    engine::Ref<GunsAndOutfitsPanel> self(this);
    if (engine::ui::RectTransform* b = boardBot.Get()) {
        // Moved down at once, before the tween's first step, so the grid is not seen at rest
        // first. The offset then runs from -150 to 0.
        b->anchoredPosition = rootBoardBot - glm::vec2(0.0f, kEntryDrop);
        rise_ = engine()
                    .tweens()
                    .Float(-kEntryDrop, 0.0f, kEntrySeconds,
                           [self](float dy) {
                               if (GunsAndOutfitsPanel* p = self.Get())
                                   if (auto* r = p->boardBot.Get()) r->anchoredPosition = p->rootBoardBot + glm::vec2(0.0f, dy);
                           })
                    .SetIgnoreTimeScale()
                    .SetTarget(this);
    }
    if (engine::Transform* s = statAndPlayer.Get()) {
        // Only x and y start at zero; z stays 1 throughout the pop.
        s->localScale = glm::vec3(0.0f, 0.0f, 1.0f);
        pop_ = engine().tweens().Scale(s, glm::vec3(1.0f), kPopSeconds).SetEase(engine::Ease::OutBack).SetIgnoreTimeScale();
    }
}

void GunsAndOutfitsPanel::OnDisable() {
    // When the whole object is being destroyed there is no next opening to prepare, and the
    // children may be on their way out too.
    if (gameObject()->IsBeingDestroyed()) return;
    // The tweens stop before the positions are reset, or a running one could write over them.
    slide_.Kill();
    rise_.Kill();
    pop_.Kill();
    // Closing in mid-switch must clear this by hand: left true, it would make SwitchTab refuse
    // every later press.
    switching_ = false;
    if (auto* b = boardBot.Get()) b->anchoredPosition = rootBoardBot;
    if (engine::Transform* s = statAndPlayer.Get()) s->localScale = glm::vec3(1.0f);
    SetX(statGuns.Get(), rootStatboth.x);
    SetX(statOutfits.Get(), rootStatboth.x);
    if (auto* b = statGuns.Get()) b->gameObject()->SetActive(true);
    if (auto* b = statOutfits.Get()) b->gameObject()->SetActive(false);
    // The object is inactive now: these only set the flags the next opening starts from.
    if (TabOutfits* t = tabOutfits.Get()) t->SetEnabled(false);
    if (TabGuns* t = tabGuns.Get()) t->SetEnabled(true);
    SetTabLook(true);
}

void GunsAndOutfitsPanel::OnclickButtonX() { gameObject()->SetActive(false); }

bool GunsAndOutfitsPanel::gunsTabShown() const {
    const TabGuns* t = tabGuns.Get();
    // Reads the tab component's own enabled flag, so during the first slide of a switch the answer
    // is still the old tab.
    return t && t->enabled();
}

bool GunsAndOutfitsPanel::Busy() const {
    const TabOutfits* o = tabOutfits.Get();
    return switching_ || rise_.IsActive() || pop_.IsActive() || (o && o->Busy());
}

void GunsAndOutfitsPanel::SetX(engine::ui::RectTransform* board, float x) {
    // The height is always the recorded one; only x slides. A null board is skipped, which lets
    // the slides run without one.
    if (board) board->anchoredPosition = {x, rootStatboth.y};
}

void GunsAndOutfitsPanel::SetTabLook(bool guns) {
    if (engine::Transform* bar = barButtonSelectTab.Get()) bar->localScale.x = guns ? -1.0f : 1.0f;
    if (auto* t = textTabGun.Get()) t->SetColor(guns ? kActiveLabel : kOtherLabel);
    if (auto* t = textTabOutfit.Get()) t->SetColor(guns ? kOtherLabel : kActiveLabel);
}

void GunsAndOutfitsPanel::SwitchTab(bool guns) {
    TabGuns* tg = tabGuns.Get();
    TabOutfits* to = tabOutfits.Get();
    if (!tg || !to || switching_) return;
    // A press on the tab already open does nothing.
    if (guns ? tg->enabled() : to->enabled()) return;
    if (to->Busy()) return; // the roulette shows its outfit to the end
    switching_ = true;
    SetTabLook(guns);
    engine::ui::RectTransform* out = guns ? statOutfits.Get() : statGuns.Get();
    // The old board leaves on one side and the new one enters from the other. Going to outfits,
    // away is -1100: guns leave to home - 1100 and outfits come in from home + 1100. Going back to
    // guns mirrors this.
    const float away = guns ? kSlide : -kSlide;
    engine::Ref<GunsAndOutfitsPanel> self(this);
    // With no old board the tween still runs as a plain delay, because its completion does the
    // actual change of tabs.
    const float from = out ? out->anchoredPosition.x : rootStatboth.x;
    slide_ = engine()
                 .tweens()
                 .Float(from, rootStatboth.x + away, kSlideSeconds,
                        [self, guns](float x) {
                            if (GunsAndOutfitsPanel* p = self.Get()) p->SetX(guns ? p->statOutfits.Get() : p->statGuns.Get(), x);
                        })
                 .SetIgnoreTimeScale()
                 .SetTarget(this)
                 .OnComplete([self, guns, away] {
                     // The panel is looked up again in each callback, since it may be gone by the
                     // time the tween ends.
                     GunsAndOutfitsPanel* p = self.Get();
                     if (!p) return;
                     TabGuns* g = p->tabGuns.Get();
                     TabOutfits* o = p->tabOutfits.Get();
                     engine::ui::RectTransform* oldBoard = guns ? p->statOutfits.Get() : p->statGuns.Get();
                     engine::ui::RectTransform* newBoard = guns ? p->statGuns.Get() : p->statOutfits.Get();
                     // The old tab first (it gives its tiles back and disarms the pager), then the
                     // new board is shown, then the new tab fills it and its page.
                     if (guns) {
                         if (o) o->SetEnabled(false);
                     } else if (g) {
                         g->SetEnabled(false);
                     }
                     if (oldBoard) oldBoard->gameObject()->SetActive(false);
                     if (newBoard) {
                         // Placed at its starting side before it is activated, so it does not
                         // flash at its old position.
                         p->SetX(newBoard, p->rootStatboth.x - away);
                         newBoard->gameObject()->SetActive(true);
                     }
                     if (guns) {
                         if (g) g->SetEnabled(true);
                     } else if (o) {
                         o->SetEnabled(true);
                     }
                     // With nothing to slide in, the switch ends here; otherwise the second
                     // slide's completion ends it.
                     if (!newBoard) {
                         p->switching_ = false;
                         return;
                     }
                     // Stored in the same slide_ handle, so OnDisable stops whichever half is
                     // running. The two halves take 0.5 s each, so a full switch lasts about one
                     // second.
                     p->slide_ = p->engine()
                                     .tweens()
                                     .Float(p->rootStatboth.x - away, p->rootStatboth.x, kSlideSeconds,
                                            [self, guns](float x) {
                                                if (GunsAndOutfitsPanel* q = self.Get())
                                                    q->SetX(guns ? q->statGuns.Get() : q->statOutfits.Get(), x);
                                            })
                                     .SetIgnoreTimeScale()
                                     .SetTarget(p)
                                     .OnComplete([self] {
                                         if (GunsAndOutfitsPanel* q = self.Get()) q->switching_ = false;
                                     });
                 });
}

void GunsAndOutfitsPanel::ShowDataGun(const DataGuns& g, int skin) {
    if (PlayerUI* p = playerUIGun.Get()) p->ShowGunSkin(g, skin);
}

void GunsAndOutfitsPanel::ShowDataOutfits(const DataOutfit& o) {
    if (PlayerUI* p = playerUIOutfits.Get()) p->ShowSkin(o.idOutfit);
}

} // namespace slowshot
