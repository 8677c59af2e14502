/*
 * Lays out a tree of rectangles for a screen size, then hit-tests and draws the graphics it
 * collected. Layout walks down from the root, handing transform, opacity, input flags and clip
 * from parent to child in a Node and storing the results in each RectTransform, while order_
 * gathers the enabled graphics in paint order. Raycast reads that list backwards and Draw reads it
 * forwards, so both work from the last Layout. Draw gives the graphics a GraphicContext, whose
 * Begin and End pass geometry through scratch_ to Emit and on into the frame's draw list.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

float Canvas::ScaleFactorFor(glm::ivec2 screen) const {
    // Sizes of zero or less have no usable logarithm, and Layout divides by the result, so they
    // give a plain 1.
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    float w = std::log2(float(screen.x) / referenceResolution.x);
    float h = std::log2(float(screen.y) / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending the logarithms makes opposite ratios cancel: a screen twice as wide and half as
    // high as the reference gives w = 1 and h = -1, so a match of 0.5 yields a scale of 1, where
    // averaging the ratios would give 1.25.
    return std::exp2(w + (h - w) * m);
}

void Canvas::Awake() {
    RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    root_ = rt;
    scratch_.Reserve(4096, 8192, 4);
}

void Canvas::OnEnable() {
    Drawable::OnEnable();
    if (Engine* e = scene().engine()) e->ui().Register(this);
}

void Canvas::OnDisable() {
    Drawable::OnDisable();
    if (Engine* e = scene().engine()) e->ui().Unregister(this);
}

void Canvas::Layout(glm::ivec2 screen, uint64_t frame) {
    RectTransform* rt = root_.Get();
    if (!rt) return;
    scale_ = ScaleFactorFor(screen);
    size_ = glm::vec2(screen) / scale_;
    order_.clear();
    // The canvas rectangle covers the screen; canvas units are y up, screen pixels y down.
    Node parent;
    // For a 1000 x 500 screen, scale 2 and a centred pivot, the rectangle runs from (-250, -125)
    // to (250, 125), and its top right corner maps to pixel (1000, 0).
    parent.toScreen = {{scale_, 0.0f}, {0.0f, -scale_}, {rt->pivot.x * float(screen.x), (1.0f - rt->pivot.y) * float(screen.y)}};
    parent.rect = {-size_ * rt->pivot, size_ * (glm::vec2(1.0f) - rt->pivot)};
    // The first layout makes the whole tree ready, hidden parts too (the HUD's hints and
    // counters that show later, panels closed for now), as Prepare does for a part built later.
    if (!prepared_) {
        prepared_ = true;
        TextPreparation text;
        if (Engine* e = scene().engine())
            text = {&e->platform().renderer().text(), scale_, e->platform().renderer().BuildsDrawList()};
        ReserveGraphics(PrepareTree(*rt, parent.rect, text, /*fills=*/true));
    }
    LayoutElement(*rt, parent, frame);
}

namespace {
enum Role { kLayout, kGroup, kButton, kAnimator, kMask };
} // namespace

// Sorts an element's components by role once, so that the layout of each frame needs no
// dynamic_cast; the component count tells when to sort again. LayoutElement's static_casts rely on
// the tags set here.
void Canvas::RefreshRoles(RectTransform& rt) {
    GameObject* g = rt.gameObject();
    RectTransform::LayoutRoles& cache = rt.roles_;
    if (cache.seen == g->components().size()) return;
    cache.seen = g->components().size();
    cache.roles.clear();
    cache.graphics.clear();
    for (const auto& c : g->components()) {
        Component* p = c.get();
        if (dynamic_cast<LayoutGroup*>(p)) cache.roles.emplace_back(p, kLayout);
        else if (dynamic_cast<CanvasGroup*>(p)) cache.roles.emplace_back(p, kGroup);
        else if (dynamic_cast<Button*>(p)) cache.roles.emplace_back(p, kButton);
        else if (dynamic_cast<UiAnimator*>(p)) cache.roles.emplace_back(p, kAnimator);
        else if (dynamic_cast<RectMask*>(p)) cache.roles.emplace_back(p, kMask);
        // Tested apart from the chain above, so a component that has a role can be listed as a
        // graphic too.
        if (dynamic_cast<Graphic*>(p)) cache.graphics.push_back(p);
    }
}

// Brings the cached child list in step with the transform's children, index for index, which
// LayoutChildren relies on. The comparison goes by position, so reordering siblings also rebuilds
// it.
void Canvas::RefreshChildren(RectTransform& parentRect) {
    const std::vector<Transform*>& list = parentRect.transform()->children();
    std::vector<RectTransform::LayoutRoles::Child>& kids = parentRect.roles_.children;
    bool same = kids.size() == list.size();
    for (size_t i = 0; same && i < list.size(); ++i) {
        // An unset rect is a valid answer, a child without a RectTransform; one that was set but
        // no longer resolves means the component has gone, and forces a rebuild.
        const auto& k = kids[i];
        same = k.transform == list[i] && k.components == list[i]->gameObject()->components().size() &&
               (k.rect.IsUnset() || k.rect.Get());
    }
    if (same) return;
    kids.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        GameObject* cg = list[i]->gameObject();
        kids[i].transform = list[i];
        kids[i].components = cg->components().size();
        kids[i].canvas = cg->GetComponent<Canvas>() != nullptr;
        RectTransform* rt = cg->GetComponent<RectTransform>();
        kids[i].rect = rt ? Ref<RectTransform>(rt) : Ref<RectTransform>();
    }
}

// Fills the caches and prepares labels for a whole subtree, inactive children included, and
// returns how many graphics it holds. Nested canvases are left out, and no layout result is stored
// on the elements.
size_t Canvas::PrepareTree(RectTransform& rt, const UiRect& parentRect, const TextPreparation& text, bool fills) {
    RefreshRoles(rt);
    RefreshChildren(rt);
    const glm::vec2 size = rt.SizeIn(parentRect);
    // Rectangles are local, with the pivot at the origin: a 100 x 40 element with pivot (0, 1)
    // spans x 0 to 100 and y -40 to 0. The root instead takes the given rectangle whole.
    const UiRect rect = fills ? parentRect : UiRect{-size * rt.pivot, size * (glm::vec2(1.0f) - rt.pivot)};
    size_t graphics = rt.roles_.graphics.size();
    // Each label laid out as the element's anchors size it (a layout group may size it
    // otherwise when shown): its fonts opened and its strings made now, not as it first shows.
    if (text.cache)
        for (Component* c : rt.roles_.graphics)
            if (Text* label = dynamic_cast<Text*>(c)) {
                label->PrepareLayout(*text.cache, text.scale, rect);
                if (text.pictures) label->PreparePictures(*text.cache);
            }
    for (const RectTransform::LayoutRoles::Child& k : rt.roles_.children)
        if (RectTransform* child = k.rect.Get(); child && !k.canvas) graphics += PrepareTree(*child, rect, text);
    return graphics;
}

void Canvas::Prepare(RectTransform& hidden) {
    // The rectangle the hidden part sits in: its parent's as last laid out, else the canvas's
    // for the present screen.
    TextPreparation text;
    UiRect parentRect{};
    if (Engine* e = scene().engine()) {
        const glm::ivec2 screen = e->platform().renderer().screenSize();
        if (screen.x > 0 && screen.y > 0) {
            text.cache = &e->platform().renderer().text();
            text.scale = ScaleFactorFor(screen);
            text.pictures = e->platform().renderer().BuildsDrawList();
            const RectTransform* root = root_.Get();
            const glm::vec2 pivot = root ? root->pivot : glm::vec2(0.5f);
            const glm::vec2 size = glm::vec2(screen) / text.scale;
            parentRect = {-size * pivot, size * (glm::vec2(1.0f) - pivot)};
        }
    }
    // A direct child of the root keeps the rectangle worked out above, because the root's stored
    // one dates from its last layout and the screen may have changed since. A layoutFrame_ of 0
    // marks a parent with no stored rectangle to use.
    Transform* up = hidden.transform()->parent();
    if (RectTransform* parent = up ? up->gameObject()->GetComponent<RectTransform>() : nullptr;
        parent && parent != root_.Get() && parent->layoutFrame_ > 0)
        parentRect = parent->rect_;
    ReserveGraphics(PrepareTree(hidden, parentRect, text, &hidden == root_.Get()));
}

// The room adds up over calls: with room for 40, 50 graphics in order_ and a part of 12 it becomes
// 62, and a further part of 8 makes it 70, whether or not the first has been shown yet.
void Canvas::ReserveGraphics(size_t graphics) {
    // Room for everything shown at once: what the last layout drew and each part made ready
    // (two panels may open together, over the HUD).
    graphicsRoom_ = std::max(graphicsRoom_, order_.size()) + graphics;
    if (order_.capacity() < graphicsRoom_) order_.reserve(graphicsRoom_);
}

// Places one element from its parent's Node, stores the result on it, then recurses through
// LayoutChildren. Parents must come first, since transform, opacity and clip all build on the
// parent's values.
void Canvas::LayoutElement(RectTransform& rt, const Node& parent, uint64_t frame) {
    RefreshRoles(rt);
    RectTransform::LayoutRoles& cache = rt.roles_;
    LayoutGroup* layout = nullptr;
    CanvasGroup* group = nullptr;
    Button* button = nullptr;
    UiAnimator* animator = nullptr;
    bool mask = false;
    // Disabled components have no effect here; of several enabled ones with the same role, the
    // last in component order is used.
    for (const auto& [p, role] : cache.roles) {
        if (!p->enabled()) continue;
        switch (role) {
        case kLayout: layout = static_cast<LayoutGroup*>(p); break;
        case kGroup: group = static_cast<CanvasGroup*>(p); break;
        case kButton: button = static_cast<Button*>(p); break;
        case kAnimator: animator = static_cast<UiAnimator*>(p); break;
        case kMask: mask = true; break;
        }
    }
    // Runs before SizeIn below, so that a size it sets counts in this same pass.
    if (layout && layout->fitContent) layout->FitContent(rt);

    Node n;
    // The root takes the screen mapping as it stands: its own position, rotation and scale are not
    // applied, nor is an animator's offset or scale, though an animator's alpha still counts.
    if (&rt == root_.Get()) {
        n.toScreen = parent.toScreen;
        n.rect = parent.rect;
    } else {
        glm::vec2 size = rt.SizeIn(parent.rect);
        glm::vec2 at = rt.PivotIn(parent.rect);
        Transform* t = rt.transform();
        t->localPosition.x = at.x;
        t->localPosition.y = at.y;
        // The feedback goes into the matrix and not into localScale, so it cannot build up from
        // frame to frame: an animator at 1.1 and a button at 0.95 give 1.045 each time. Children
        // inherit it through toScreen.
        float s = (animator ? animator->scale() : 1.0f) * (button ? button->visualScale() : 1.0f);
        glm::mat3 r = glm::mat3_cast(t->localRotation);
        // Only the x and y parts of the rotated axes are kept. A quarter turn about z with scale 2
        // gives the columns (0, 2) and (-2, 0).
        Affine2 local{glm::vec2(r[0][0], r[0][1]) * (t->localScale.x * s), glm::vec2(r[1][0], r[1][1]) * (t->localScale.y * s),
                      at + (animator ? animator->offset() : glm::vec2(0.0f))};
        n.toScreen = parent.toScreen * local;
        n.rect = {-size * rt.pivot, size * (glm::vec2(1.0f) - rt.pivot)};
    }
    // Under a parent alpha of 0.5, a group of 0.8 gives 0.4, or 0.8 if it ignores parent groups.
    // Ignoring them also drops fades from animators and disabled buttons above, which are already
    // folded into parent.alpha; the clip is inherited all the same.
    bool fresh = group && group->ignoreParentGroups;
    n.alpha = (fresh ? 1.0f : parent.alpha) * (group ? group->alpha : 1.0f);
    n.interactable = (fresh || parent.interactable) && (!group || group->interactable);
    n.raycastable = (fresh || parent.raycastable) && (!group || group->blocksRaycasts);
    if (animator) n.alpha *= animator->alpha();
    if (button && !button->interactable) n.alpha *= button->disabledAlpha;
    n.clipped = parent.clipped;
    n.clip = parent.clip;
    if (mask) {
        // The clip is kept in screen pixels so that nested masks can be intersected whatever their
        // transforms. It is stored on this element too, so a mask also clips its own graphics.
        UiRect own = n.rect.Transformed(n.toScreen);
        n.clip = parent.clipped ? parent.clip.Intersect(own) : own;
        n.clipped = true;
    }

    rt.rect_ = n.rect;
    rt.toScreen_ = n.toScreen;
    rt.alpha_ = n.alpha;
    rt.interactable_ = n.interactable;
    rt.raycastable_ = n.raycastable;
    rt.clip_ = n.clip;
    rt.clipped_ = n.clipped;
    rt.canvas_ = this;
    rt.layoutFrame_ = frame;

    // The order matters: Arrange needs this element's final rectangle and must run before the
    // children are laid out, so that they pick up what it sets. The element's own graphics go into
    // order_ ahead of its children's, which therefore paint over them.
    if (layout) layout->Arrange(rt, n.rect);
    for (Component* c : cache.graphics)
        if (c->enabled()) order_.push_back(static_cast<Graphic*>(c));
    LayoutChildren(rt, n, frame);
}

void Canvas::LayoutChildren(RectTransform& parentRect, const Node& node, uint64_t frame) {
    RefreshChildren(parentRect);
    const std::vector<Transform*>& list = parentRect.transform()->children();
    std::vector<RectTransform::LayoutRoles::Child>& kids = parentRect.roles_.children;
    for (size_t i = 0; i < list.size(); ++i) {
        GameObject* cg = list[i]->gameObject();
        // An inactive child is passed over with its whole subtree, so the values stored there stay
        // as they were at its last layout.
        if (!cg->activeSelf() || cg->IsBeingDestroyed()) continue;
        if (kids[i].canvas) continue; // laid out by its own canvas
        if (RectTransform* rt = kids[i].rect.Get()) LayoutElement(*rt, node, frame);
    }
}

// Goes from the last painted graphic to the first, so the topmost hit wins; elements that do not
// take raycasts let the point through to what lies beneath. The canvas_ test rejects an element
// that another canvas has laid out since.
Graphic* Canvas::Raycast(glm::vec2 screen) const {
    for (size_t i = order_.size(); i-- > 0;) {
        Graphic* g = order_[i].Get();
        if (!g || !g->raycastTarget || !g->IsActiveAndEnabled()) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt || !rt->raycastable_ || rt->canvas_.Get() != this) continue;
        if (rt->ContainsScreenPoint(screen)) return g;
    }
    return nullptr;
}

void Canvas::Draw(DrawContext& ctx) {
    // Drawn once per frame, with the last camera that sees the canvas's layer: above the world.
    const auto& cams = ctx.renderer.cameras();
    int last = -1;
    for (size_t i = 0; i < cams.size(); ++i)
        if (cams[i]->Sees(gameObject()->layer())) last = int(i);
    // With three cameras of which 0 and 2 see the layer, last is 2 and the calls for the other
    // ranks end here.
    if (ctx.cameraRank != last) return;
    // Emit works only while this is set, so geometry can reach the draw list only from within the
    // Populate calls below.
    frame_ = &ctx;
    GraphicContext gc(*this, ctx.renderer, tess_);
    gc.canvasScale = scale_;
    UiRect screen{{0.0f, 0.0f}, glm::vec2(ctx.renderer.screenSize())};
    for (const Ref<Graphic>& ref : order_) {
        Graphic* g = ref.Get();
        if (!g || !g->IsActiveAndEnabled()) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt || rt->canvas_.Get() != this || rt->alpha_ <= 0.002f) continue;
        UiRect bounds = rt->screenRect();
        // Elements wholly off screen or outside their mask are dropped before they build any
        // geometry.
        if (!bounds.Overlaps(screen) || (rt->clipped_ && !bounds.Overlaps(rt->clip_))) continue;
        gc.toScreen = rt->toScreen_;
        gc.rect = rt->rect_;
        gc.alpha = rt->alpha_;
        // The context is shared by all the graphics, so the clip is emptied first, or a mask would
        // carry over to the next element.
        gc.clip = {};
        if (rt->clipped_) gc.clip.AddRect(rt->clip_);
        g->Populate(gc);
    }
    frame_ = nullptr;
}

void Canvas::Emit(TextureId texture, const ClipRegion& clip) {
    if (!frame_) return;
    DrawContext& ctx = *frame_;
    for (const DrawCommand& c : scratch_.commands()) {
        // Each command takes the next number from a counter shared through the context, which
        // gives commands of the same camera, layer and order distinct keys in the order they were
        // emitted.
        ctx.list.Begin(DrawList::MakeKey(ctx.cameraRank, SortingLayerIndex(), sortingOrder, (*ctx.sequence)++), texture);
        clipper_.Copy(std::span(scratch_.vertices()).subspan(c.firstVertex, c.vertexCount),
                      std::span(scratch_.indices()).subspan(c.firstIndex, c.indexCount), ctx.list, clip);
        ctx.list.End();
    }
    scratch_.Clear();
}

// --- GraphicContext, Graphic ------------------------------------------------------

void GraphicContext::Begin(TextureId texture) {
    texture_ = texture;
    // Emit returns without clearing when no draw is under way, so leftovers are dropped here
    // before new geometry starts.
    canvas_.scratch_.Clear();
    canvas_.scratch_.Begin(0, texture);
}

// Sends what was built since Begin, with the clip as it stands now: a change to clip before End
// applies to the whole batch.
void GraphicContext::End() {
    canvas_.scratch_.End();
    canvas_.Emit(texture_, clip);
}

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

} // namespace engine::ui
