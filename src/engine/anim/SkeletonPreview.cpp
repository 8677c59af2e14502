/*
 * Draws a grid of posed figures from one skeleton into a single image. A first engine, alive only
 * inside its own block, loads the data to check the animation, list the skins and find the figure
 * scale, because these fix the sheet's size. A second, deterministic engine with software video
 * then builds one cell per frame or skin, each with its own figure stepped to its time and
 * optionally aimed and armed. Nothing is drawn until the end, when a single tick renders all the
 * cells together into the requested screenshot.
 */
#include "engine/anim/SkeletonPreview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextRenderer.h"

namespace engine {

namespace {

// Cell size in world units: at scale 1 a cell is 2.4 by 3 units, or 240 by 300 pixels.
constexpr float kBaseCellW = 2.4f, kBaseCellH = 3.0f, kPixelsPerUnit = 100.0f;

// A name that is not an alias is returned unchanged and so is taken as a resource path.
std::string ResolvePath(const std::string& name) {
    static const std::map<std::string, std::string> aliases = {
        {"player", "CharacterAnimation/Anim 0/bike_00_SkeletonData"},
        {"enemy", "CharacterAnimation/Enemy/enemy_SkeletonData"},
        {"boss", "CharacterAnimation/Boss/boss_SkeletonData"},
        {"hostage", "CharacterAnimation/Hostage/hostage_SkeletonData"},
    };
    auto it = aliases.find(name);
    return it == aliases.end() ? name : it->second;
}

// The centre is in the parent's space. The negative orders passed in stack the backdrop (-1000),
// the ground line (-999) and the bars (-998) beneath the label (-997).
GameObject* AddRect(Scene& scene, Transform* parent, glm::vec2 center, glm::vec2 size, Color color, int order) {
    GameObject* g = scene.CreateObject("Rect", parent);
    g->transform()->localPosition = {center.x, center.y, 0.0f};
    auto* r = g->AddComponent<ShapeRenderer>();
    r->shape.kind = ShapeKind::Rect;
    r->shape.size = size;
    r->shape.color = color;
    r->sortingOrder = order;
    return g;
}

// A gun silhouette under a gun anchor (x along the barrel), as the rig's gun objects sit.
void AddGun(Scene& scene, SkeletonBone* anchor, bool rifle, int order) {
    // A skeleton without this anchor simply gets no gun; it does not count as a failure.
    if (!anchor) return;
    // Each part is a child of the anchor, with its points in the anchor's space, so the gun takes
    // the bone's position and rotation without further code.
    auto part = [&](std::vector<glm::vec2> pts, Color c) {
        GameObject* g = scene.CreateObject("Gun", anchor->transform());
        auto* r = g->AddComponent<ShapeRenderer>();
        r->shape.kind = ShapeKind::Polygon;
        r->shape.points = std::move(pts);
        r->shape.color = c;
        r->shape.outlineWidth = 0.012f;
        r->shape.outlineColor = Color::Black();
        r->sortingOrder = order;
    };
    const Color body = Color::Hex(0x3A3F47), grip = Color::Hex(0x2A2D33);
    if (rifle) {
        part({{-0.28f, 0.02f}, {0.55f, 0.02f}, {0.55f, 0.09f}, {-0.28f, 0.11f}}, body);
        part({{-0.28f, 0.02f}, {-0.12f, 0.02f}, {-0.16f, -0.09f}, {-0.3f, -0.07f}}, grip);
        part({{0.1f, 0.02f}, {0.18f, 0.02f}, {0.14f, -0.12f}, {0.07f, -0.12f}}, grip);
    } else {
        part({{-0.04f, 0.02f}, {0.22f, 0.02f}, {0.22f, 0.08f}, {-0.04f, 0.08f}}, body);
        part({{-0.04f, 0.02f}, {0.05f, 0.02f}, {0.02f, -0.09f}, {-0.06f, -0.08f}}, grip);
    }
}

// Holds the arms on the aim line at `degrees`, as the aim code of the player does.
void Aim(SkeletonAnimation& sa, float degrees) {
    // The first pass may copy reference poses from before the handles turned. Its Step applies the
    // new handle angles, so the second pass copies the settled references. Stepping by zero
    // re-poses the figure without moving its animation time.
    for (int pass = 0; pass < 2; ++pass) { // the references move with the handles, then the arms follow
        for (const char* side : {"Right", "Left"}) {
            std::string s(side);
            SkeletonBone* handle = sa.FindBone(s == "Right" ? "handleR" : "handleL");
            SkeletonBone* ref = sa.FindBone("aim" + s);
            SkeletonBone* ik = sa.FindBone("ik" + s);
            // If one of these bones is missing on either side, the whole aim ends here, before
            // this pass's Step.
            if (!handle || !ref || !ik) return;
            handle->transform()->SetLocalEulerAngles({0, 0, degrees});
            ik->transform()->SetPosition(ref->transform()->position());
            ik->transform()->SetRotation(ref->transform()->rotation());
            // Full weight makes the bone hold the position and rotation just set instead of
            // following the animation.
            ik->overrideAlpha = 1.0f;
        }
        sa.Step(0.0f);
    }
}

} // namespace

int RunSkeletonPreview(SkeletonPreviewOptions o) {
    // Both values are used as divisors below, so neither may be zero.
    o.frames = std::max(1, o.frames);
    o.columns = std::max(1, o.columns);
    const std::string path = ResolvePath(o.skeleton);

    // The sheet's size is known once the skin count is: read the data first.
    std::vector<std::string> skins;
    float figureScale = 1.0f; // a larger skeleton (the boss) gets larger cells
    {
        EngineConfig probeConfig;
        if (!o.resourceRoot.empty()) probeConfig.resourceRoot = o.resourceRoot;
        Engine probe(probeConfig);
        auto data = SkeletonData::Load(probe.resources(), path);
        if (!data) return 1;
        // Bones are stored parent first, so bone 0 is a root. Small skeletons keep the base cell;
        // a root scale of 2 gives cells of 4.8 by 6 units.
        figureScale = std::max(1.0f, std::max(data->bones()[0].scaleX, data->bones()[0].scaleY));
        // Checked once here, before any cell is built. The overlay animation is not checked until
        // its track is set in each cell.
        if (!data->FindAnimation(o.animation)) {
            Log::Error("Skeleton \"" + data->name() + "\" has no animation \"" + o.animation + "\"");
            return 1;
        }
        if (o.skins) {
            for (const Skin& s : data->skins())
                if (s.name != "default") skins.push_back(s.name);
            // Numbered skins in number order (pk_2 before pk_10).
            std::stable_sort(skins.begin(), skins.end(), [](const std::string& a, const std::string& b) {
                // Length stands in for the number of digits, which works while the names share a
                // prefix and have no leading zeros.
                return a.size() != b.size() ? a.size() < b.size() : a < b;
            });
            o.frames = std::max<int>(1, int(skins.size()));
        }
    }
    // Columns are capped so that a short sheet has no empty ones, and rows round up: 14 frames in
    // 6 columns give (14 + 5) / 6 = 3 rows.
    const int cols = std::min(o.columns, o.frames), rows = (o.frames + cols - 1) / cols;
    const float kCellW = kBaseCellW * figureScale, kCellH = kBaseCellH * figureScale;

    EngineConfig config;
    if (!o.resourceRoot.empty()) config.resourceRoot = o.resourceRoot;
    config.deterministic = true;
    config.platform.video = VideoMode::Software;
    // With the default 12 frames in 6 columns at scale 1, the sheet is 1440 by 600 pixels.
    config.platform.size = {int(float(cols) * kCellW * kPixelsPerUnit), int(float(rows) * kCellH * kPixelsPerUnit)};
    Engine engine(config);
    Scene& scene = engine.scene();

    GameObject* cam = scene.CreateObject("Camera");
    auto* camera = cam->AddComponent<Camera>();
    // Half the sheet's height, paired with a camera at the sheet's centre, frames all the rows.
    // The sheet's top left corner is the origin and rows run towards negative y.
    camera->orthographicSize = float(rows) * kCellH * 0.5f;
    camera->backgroundColor = Color::Hex(0xE9ECEF);
    cam->transform()->localPosition = {float(cols) * kCellW * 0.5f, -float(rows) * kCellH * 0.5f, 0.0f};

    // A skin or overlay that cannot be set is only counted: the sheet is still written, but the
    // exit code becomes 1.
    int failures = 0;
    for (int f = 0; f < o.frames; ++f) {
        // Frame 7 in 6 columns falls in column 1, row 1: at base size cx is 3.6 and top is -3,
        // which puts the ground at -5.6.
        const float cx = (float(f % cols) + 0.5f) * kCellW, top = -float(f / cols) * kCellH;
        const float groundY = top - kCellH + 0.4f;
        AddRect(scene, nullptr, {cx, top - kCellH * 0.5f}, {kCellW - 0.04f, kCellH - 0.04f},
                Color::Hex(f % 2 ? 0xF4F6F8 : 0xF8F9FA), -1000);
        AddRect(scene, nullptr, {cx, groundY - 0.01f}, {kCellW - 0.2f, 0.02f}, Color::Hex(0x9AA3AD), -999);

        GameObject* g = scene.CreateObject("Figure");
        g->transform()->localPosition = {cx, groundY, 0.0f};
        auto* sa = g->AddComponent<SkeletonAnimation>();
        if (!sa->Initialize(path)) return 1;
        g->AddComponent<SkeletonRenderer>();
        if (o.flip) sa->Face(true);
        if (o.skins) sa->SetSkin(skins[size_t(f)]);
        else if (!o.skin.empty() && !sa->SetSkin(o.skin)) ++failures;
        // The base animation loops on track 0, while the overlay plays once on the higher track 5.
        TrackEntry* e = sa->SetAnimation(0, o.animation, true);
        TrackEntry* over = o.over.empty() ? nullptr : sa->SetAnimation(5, o.over, false);
        if (!o.over.empty() && !over) ++failures;
        // Frames span the animation on top when there is one (a shot, a reload, the aim raise).
        const TrackEntry* shown = over ? over : e;
        const float duration = shown ? shown->animation()->duration : 0.0f;
        // Dividing by the frame count leaves out the end time, which in a loop would repeat the
        // first frame: 1.2 s over 12 frames gives 0, 0.1 and so on up to 1.1. Skin sheets and
        // single frames stay at time 0.
        const float t = o.skins || o.frames <= 1 ? 0.0f : duration * float(f) / float(o.frames);
        const float before = f > 0 && !o.skins ? duration * float(f - 1) / float(o.frames) : 0.0f;
        // Going to the previous cell's time before subscribing keeps earlier events out, so the
        // red bar reports only what fired between that cell and this one.
        sa->Step(before);
        bool grounded = false;
        auto sub = sa->state()->events.Subscribe([&grounded](const SkeletonEvent& ev) {
            grounded |= ev.event->name == "grounded";
        });
        sa->Step(t - before);
        // The handler holds a reference to a local of this loop pass, so it must be gone before
        // the pass ends. Dropping it here also keeps the aim's extra steps from setting the flag.
        sub.Dispose();
        if (o.aimDegrees) Aim(*sa, *o.aimDegrees);
        if (!o.gun.empty()) {
            // A pistol goes on both anchors; any other non-empty value puts one gun on gunR,
            // rifle-shaped only for "rifle".
            if (o.gun == "pistol") AddGun(scene, sa->FindBone("gunL"), false, sa->sortingOrder + 2);
            AddGun(scene, sa->FindBone("gunR"), o.gun == "rifle", sa->sortingOrder + 7);
        }

        // The progress bar grows from the left edge, hence a centre of left edge plus half its
        // width. Frame 6 of 12 fills 1.1 of 2.2 units; frame 0 keeps a 1% sliver so that it stays
        // visible.
        const float frac = o.skins || o.frames <= 1 ? 1.0f : float(f) / float(o.frames);
        const float barW = (kCellW - 0.2f) * std::max(frac, 0.01f);
        AddRect(scene, nullptr, {cx - (kCellW - 0.2f) * 0.5f + barW * 0.5f, top - kCellH + 0.12f}, {barW, 0.06f},
                Color::Hex(0x4C6EF5), -998);
        if (grounded)
            AddRect(scene, nullptr, {cx, top - kCellH + 0.24f}, {kCellW - 0.2f, 0.06f}, Color::Hex(0xE03131), -998);
        GameObject* label = scene.CreateObject("Label");
        label->transform()->localPosition = {cx, top - 0.22f, 0.0f};
        auto* text = label->AddComponent<TextRenderer>();
        // snprintf cuts a long name to fit the buffer.
        char buf[64];
        if (o.skins) std::snprintf(buf, sizeof buf, "%s", skins[size_t(f)].c_str());
        else std::snprintf(buf, sizeof buf, "%s  %.2f s", (over ? o.over : o.animation).c_str(), double(t));
        text->text = buf;
        text->fontSize = 0.2f;
        text->color = Color::Hex(0x495057);
        text->sortingOrder = -997;
    }

    // One frame with game time frozen, so every figure keeps the time it was posed at.
    engine.time().timeScale = 0.0f;
    // The request has to come before the tick that draws the frame, and its result can be read
    // only after it.
    engine.platform().renderer().RequestScreenshot(o.out);
    engine.Tick(1.0f / 60.0f);
    if (!engine.platform().renderer().lastScreenshotOk()) {
        Log::Error("Skeleton preview: cannot write " + o.out);
        return 1;
    }
    Log::Info("Skeleton preview: wrote " + o.out);
    return failures ? 1 : 0;
}

} // namespace engine
