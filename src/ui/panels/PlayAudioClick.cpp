/*
 * Finds the button on its own object once, in Awake, and sends its clicks to the AudioManager;
 * without either, it plays nothing.
 */
#include "ui/panels/PlayAudioClick.h"

#include "engine/core/GameObject.h"
#include "services/AudioManager.h"

namespace slowshot {

void PlayAudioClick::Awake() {
    thisButton = gameObject()->GetComponent<engine::ui::Button>();
    if (engine::ui::Button* b = thisButton.Get()) b->onClick.AddListener([this] { OnNextAudioClick(); }, this);
}

void PlayAudioClick::OnNextAudioClick() {
    if (AudioManager* a = AudioManager::Instance()) a->PlayClickAudio();
}

} // namespace slowshot
