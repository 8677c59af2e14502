#pragma once
// The root of a UI tree: scales the reference resolution to the screen, lays the tree out
// and draws it after the game world.
//
// The scaler keeps a 1080 x 1920 layout readable on every screen: the scale factor is
// 2^lerp(log2(screen.w / ref.w), log2(screen.h / ref.h), matchWidthOrHeight), so 0 fits the
// width exactly, 1 fits the height, and the canvas rectangle is screen / scale. Canvases draw
// above every camera, in ascending `sortingOrder`, and the highest one takes a press first.
// An object with a Canvas of its own inside another canvas's tree is laid out by its own canvas.
#include <vector>

#include "engine/render/Drawable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"

namespace engine {
class TextCache;
}

namespace engine::ui {

class Canvas : public Drawable {
public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    /// 0 = match width, 1 = match height, in between blends the two.
    float matchWidthOrHeight = 0.0f;

    Canvas() { sortingLayerName = "UI"; }
    static void Reflect(TypeBuilder<Canvas>& t) {
        t.Base<Drawable>()
            .Field("referenceResolution", &Canvas::referenceResolution)
            .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    }

    /// Screen pixels per canvas unit for a screen of `screen` pixels.
    float ScaleFactorFor(glm::ivec2 screen) const;
    /// As of the last layout.
    float scaleFactor() const { return scale_; }
    /// The canvas rectangle in canvas units (screen / scale), as of the last layout.
    glm::vec2 size() const { return size_; }
    RectTransform* rectTransform() const { return root_.Get(); }

    /// Lays the tree out for a screen of `screen` pixels (the UI system does this every frame).
    void Layout(glm::ivec2 screen, uint64_t frame);
    /// Makes the layout's records of a hidden part of the tree (what each element holds, its
    /// children), room for all of its graphics and its labels' layouts (the text they hold
    /// now, at the present screen's scale), so that the frame that first shows it lays it out
    /// without allocating.
    void Prepare(RectTransform& hidden);
    /// The topmost graphic under a screen point that takes presses, or nullptr.
    Graphic* Raycast(glm::vec2 screen) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Draw(DrawContext& ctx) override;

private:
    friend class GraphicContext;
    struct Node {
        Affine2 toScreen;
        UiRect rect;
        float alpha = 1.0f;
        bool interactable = true, raycastable = true;
        bool clipped = false;
        UiRect clip;
    };
    void LayoutChildren(RectTransform& parent, const Node& node, uint64_t frame);
    void LayoutElement(RectTransform& rt, const Node& parent, uint64_t frame);
    /// The element's layout roles and graphics, found again when its components changed.
    static void RefreshRoles(RectTransform& rt);
    /// The element's children as the layout keeps them, found again when they changed.
    static void RefreshChildren(RectTransform& rt);
    /// Graphics under `rt`, hidden ones too, with their records made (Prepare).
    struct TextPreparation {
        TextCache* cache = nullptr; // none without a screen: the labels wait for their showing
        float scale = 1.0f;
        bool pictures = false;      // rasterise them too (a renderer that draws)
    };
    /// `fills`: the element takes `parentRect` itself (the canvas's root).
    static size_t PrepareTree(RectTransform& rt, const UiRect& parentRect, const TextPreparation& text, bool fills = false);
    void ReserveGraphics(size_t graphics);
    void Emit(TextureId texture, const ClipRegion& clip);

    Ref<RectTransform> root_;
    float scale_ = 1.0f;
    glm::vec2 size_{0.0f};
    std::vector<Ref<Graphic>> order_; // graphics in drawing order, as of the last layout
    size_t graphicsRoom_ = 0;         // graphics the tree may show at once, as made ready
    bool prepared_ = false;           // the whole tree made ready (by the first layout)
    std::vector<Component*> components_; // scratch
    // Drawing: each graphic tessellates here, then its triangles are cut and copied into the frame.
    DrawList scratch_;
    Tessellator tess_{scratch_};
    TriangleClipper clipper_;
    DrawContext* frame_ = nullptr;
};

} // namespace engine::ui
