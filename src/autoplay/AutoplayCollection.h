#pragma once
// The bot's visit to its collection, at the main menu before it presses Play (an autoplay run
// with --collection). By pointer taps on the real buttons, half a second apart, as a person
// would: it takes the free coins when they are due, then opens the guns and outfits browser
// and equips the next gun it won after the one it holds (in table order, round to the first;
// premium guns, which every player owns, aside) in the last skin of it it owns, and wears the
// next outfit it owns after the one it wears; then it closes the browser. It turns pages by
// their arrows and scrolls a grid by dragging it when a tile lies outside it. One visit per
// showing of the menu; the menu's Play waits for it.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <glm/glm.hpp>

namespace slowshot {

class UIManager;
class GunsAndOutfitsPanel;

class AutoplayCollection : public engine::Component {
public:
    /// Real seconds between two taps (and before the first).
    float answerDelay = 0.5f;
    int freeCoinTaps = 0;   ///< presses of the free-coin tile that found it ready
    int browserVisits = 0;  ///< times the browser was opened
    int gunTaps = 0;        ///< presses of a gun tile
    int skinSteps = 0;      ///< presses of the skin arrows
    int outfitTaps = 0;     ///< presses of an outfit tile
    int drags = 0;          ///< drags of a grid to bring a tile into view

    /// The visit of this showing of the menu is not over: Play must wait.
    bool Busy() const;
    void Update() override;
    static void Reflect(engine::TypeBuilder<AutoplayCollection>&) {}

private:
    /// What the visit will equip, chosen when it opens the browser: -1 for no change.
    void ChooseTargets();
    /// One tap (or a drag begun) in the open browser; false when there was nothing left to do.
    bool StepInBrowser(UIManager& ui, GunsAndOutfitsPanel& panel);
    /// Starts dragging a grid's viewport by `pixels` (screen y) over a few frames.
    void BeginDrag(glm::vec2 from, float pixels);
    void StepDrag();

    bool menuShown_ = false;
    bool visitDone_ = false;
    bool browserOpened_ = false;
    float wait_ = 0.0f;
    int targetGun_ = -1, targetSkin_ = -1, targetOutfit_ = -1;
    // A drag under way: frames left, where the pointer is and how far it moves a frame.
    int dragFrames_ = 0;
    glm::vec2 dragAt_{0.0f}, dragStep_{0.0f};
};

} // namespace slowshot
