/*
 * Gives a draw component its place in the sort and its link to the renderer. Enabling registers it
 * and disabling unregisters it; when it draws, DrawContext::Begin combines the camera rank, the
 * component's layer and order, and a running sequence number into the key of the command it opens.
 */
#include "engine/render/Drawable.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

namespace engine {

void DrawContext::Begin(const Drawable& d, TextureId texture) {
    list.Begin(DrawList::MakeKey(cameraRank, d.SortingLayerIndex(), d.sortingOrder, (*sequence)++), texture);
}

Affine2 DrawContext::ObjectToScreen(const Transform& t) const {
    glm::mat4 m = t.LocalToWorld();
    // Takes the x axis, y axis and translation columns of the 4x4 matrix; z plays no part.
    return worldToScreen * Affine2{{m[0][0], m[0][1]}, {m[1][0], m[1][1]}, {m[3][0], m[3][1]}};
}

int Drawable::SortingLayerIndex() const {
    if (resolvedIndex_ >= 0 && sortingLayerName == resolvedName_) return resolvedIndex_;
    resolvedName_ = sortingLayerName;
    resolvedIndex_ = 0;
    if (Engine* e = scene().engine()) {
        Renderer& r = e->platform().renderer();
        int i = r.FindSortingLayer(sortingLayerName);
        if (i < 0) {
            i = r.FindSortingLayer("Default");
            Log::Warning("Renderer: unknown sorting layer \"" + sortingLayerName + "\" on \"" + gameObject()->name() +
                         "\"; drawing it in \"Default\"");
        }
        // A negative index means unresolved, so a missing "Default" layer is stored as 0.
        resolvedIndex_ = std::max(i, 0);
    }
    return resolvedIndex_;
}

void Drawable::OnEnable() {
    if (Engine* e = scene().engine()) e->platform().renderer().Register(this);
}

void Drawable::OnDisable() {
    if (Engine* e = scene().engine()) e->platform().renderer().Unregister(this);
}

} // namespace engine
