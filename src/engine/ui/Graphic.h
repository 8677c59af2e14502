#pragma once
// Base of the UI's drawn elements (images, text): a colour, whether presses stop at it,
// and the geometry it adds to the canvas each frame.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Tessellator.h"
#include "engine/tween/Colored.h"
#include "engine/ui/UiGeometry.h"

namespace engine {
class Renderer;
}

namespace engine::ui {

class RectTransform;
class Canvas;

/// What a graphic gets while its canvas builds the frame.
class GraphicContext {
public:
    Renderer& renderer;
    Tessellator& tess;      // writes into the canvas's scratch list; Begin / End around it
    Affine2 toScreen;       // the element's canvas units -> screen pixels
    UiRect rect;            // the element's local rectangle
    float alpha = 1.0f;     // opacity of the groups above, to multiply into colours
    float canvasScale = 1.0f; // screen pixels per canvas unit
    ClipRegion clip;        // masks above; a graphic may add planes of its own (fills)

    /// Opens a batch of triangles with one texture (0: flat colour).
    void Begin(TextureId texture = 0);
    /// Closes the batch: its triangles, cut to `clip`, join the frame in drawing order.
    void End();

private:
    friend class Canvas;
    GraphicContext(Canvas& c, Renderer& r, Tessellator& t) : renderer(r), tess(t), canvas_(c) {}
    Canvas& canvas_;
    TextureId texture_ = 0;
};

class Graphic : public Component, public Colored {
public:
    /// Presses that land on this graphic stop here (and never reach gameplay).
    bool raycastTarget = true;

    static void Reflect(TypeBuilder<Graphic>& t) {
        t.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget);
    }

    Color color() const override { return color_; }
    void SetColor(const Color& c) override { color_ = c; }
    void SetAlpha(float a) { color_.a = a; }
    RectTransform* rectTransform() const;

    /// Adds this graphic's triangles for the frame.
    virtual void Populate(GraphicContext& g) = 0;

protected:
    Color color_ = Color::White();
};

/// A colour with the context's opacity multiplied in.
inline Color Faded(const Color& c, float alpha) { return c.WithAlpha(c.a * alpha); }

} // namespace engine::ui
