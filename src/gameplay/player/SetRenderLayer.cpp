/*
 * Copies the two authored sorting values once, in Awake, so later changes to these fields do not
 * reach the drawable; without one it only logs a warning.
 */
#include "gameplay/player/SetRenderLayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Drawable.h"

namespace slowshot {

void SetRenderLayer::Awake() {
    engine::Drawable* d = gameObject()->GetComponent<engine::Drawable>();
    if (!d) {
        engine::Log::Warning("SetRenderLayer on \"" + gameObject()->name() + "\" found no draw component");
        return;
    }
    d->sortingLayerName = sortingLayerName;
    d->sortingOrder = sortingOrder;
}

} // namespace slowshot
