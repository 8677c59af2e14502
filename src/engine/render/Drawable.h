#pragma once
// Base of every draw component: a sorting layer (by name, from "Render/SortingLayers")
// and an order within it. The renderer sorts by camera, layer, order, then by the order
// in which the components were enabled.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/DrawList.h"
#include "engine/render/Tessellator.h"

namespace engine {

class Renderer;
class Drawable;

/// What a draw component gets while the frame's draw list is built.
struct DrawContext {
    Renderer& renderer;
    DrawList& list;
    Tessellator& tess;
    Affine2 worldToScreen;
    float pixelsPerUnit = 1.0f;
    int cameraRank = 0;
    uint32_t* sequence = nullptr;

    /// Opens this drawable's command; close it with End().
    void Begin(const Drawable& d, TextureId texture = 0);
    void End() { list.End(); }
    /// The object's local space -> screen pixels.
    Affine2 ObjectToScreen(const Transform& t) const;
};

class Drawable : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    static void Reflect(TypeBuilder<Drawable>& t) {
        t.Field("sortingLayerName", &Drawable::sortingLayerName).Field("sortingOrder", &Drawable::sortingOrder);
    }

    /// Index of the sorting layer (0 when the name is unknown; a warning names it once).
    int SortingLayerIndex() const;
    /// Appends this component's triangles for one camera.
    virtual void Draw(DrawContext& ctx) = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    mutable std::string resolvedName_;
    mutable int resolvedIndex_ = -1;
};

} // namespace engine
