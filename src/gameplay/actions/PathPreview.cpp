/*
 * Draws the actions of an instantiated template as a still picture without playing them. Build
 * queries each active action at chosen timeline positions and collects strokes and marks in world
 * units, together with their bounds. Render fits those bounds into the image and paints grid,
 * strokes and marks in that order. RunPathPreview chains loading, instantiating, building,
 * rendering and saving. Sampling a position can move a carried target, so Build alters the objects
 * it reads and puts such targets back at the path start.
 */
#include "gameplay/actions/PathPreview.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "gameplay/actions/JumpAction.h"
#include "gameplay/actions/MoveTargetAction.h"
#include "gameplay/actions/RunAction.h"
#include "gameplay/actions/SlideAction.h"
#include "gameplay/actions/SwingAction.h"

namespace slowshot {

namespace {

// Palette on a dark slate background: path kinds in cool colours, slow motion red, aim yellow.
const engine::Color kBackground{0.09f, 0.10f, 0.13f, 1.0f};
const engine::Color kGridMinor{1.0f, 1.0f, 1.0f, 0.05f};
const engine::Color kGridMajor{1.0f, 1.0f, 1.0f, 0.12f};
const engine::Color kRun{0.92f, 0.92f, 0.92f, 1.0f};
const engine::Color kSlide{0.35f, 0.80f, 1.0f, 1.0f};
const engine::Color kJump{0.45f, 0.95f, 0.50f, 1.0f};
const engine::Color kSwing{1.0f, 0.62f, 0.20f, 1.0f};
const engine::Color kMove{0.80f, 0.55f, 1.0f, 1.0f};
const engine::Color kPointWindow{0.95f, 0.20f, 0.25f, 0.55f};
const engine::Color kRangeWindow{1.0f, 0.35f, 0.70f, 0.45f};
const engine::Color kEnemy{0.95f, 0.20f, 0.25f, 1.0f};
const engine::Color kAim{1.0f, 0.85f, 0.15f, 1.0f};
const engine::Color kAimRay{1.0f, 0.85f, 0.15f, 0.35f};
const engine::Color kStart{1.0f, 1.0f, 1.0f, 0.9f};

constexpr int kLineSamples = 48;

engine::Color PathColor(const ActionBase& a) {
    // The first match wins, so an object that is both a SlideAction and a RunAction takes the
    // slide colour.
    if (dynamic_cast<const SlideAction*>(&a)) return kSlide;
    if (dynamic_cast<const RunAction*>(&a)) return kRun;
    if (dynamic_cast<const JumpAction*>(&a)) return kJump;
    if (dynamic_cast<const SwingAction*>(&a)) return kSwing;
    if (dynamic_cast<const MoveTargetAction*>(&a)) return kMove;
    return kRun;
}

// The path between timeline positions `from` and `to`; jumps are sampled per 0.1 s of flight.
std::vector<glm::vec2> SamplePath(ActionBase& a, float from, float to) {
    int n = kLineSamples;
    // The count follows flight time, so points are evenly spaced in seconds: a full 0.95 s jump
    // gives 10 segments and 11 points. At least one segment is kept, which also keeps the division
    // by n valid.
    if (dynamic_cast<JumpAction*>(&a) && a.timeTotal > 0.0f)
        n = std::max(1, int(std::ceil((to - from) * a.timeTotal / PathPreview::kJumpSampleSeconds)));
    std::vector<glm::vec2> points;
    points.reserve(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) points.push_back(a.GetPositionByTimeLine(from + (to - from) * float(i) / float(n)));
    return points;
}

void Grow(PathDrawing& d, glm::vec2 p, bool& first) {
    // The first point seeds both corners; otherwise the box would also take in whatever the
    // corners held before, such as the origin.
    if (first) {
        d.min = d.max = p;
        first = false;
    }
    d.min = glm::min(d.min, p);
    d.max = glm::max(d.max, p);
}

} // namespace

PathDrawing PathPreview::Build(engine::GameObject& root) {
    PathDrawing d;
    std::vector<PathStroke> windows, paths, aims;
    for (ActionBase* a : root.GetComponentsInChildren<ActionBase>()) {
        // The point-window width is derived on enable, so the drawing relies on enabled actions.
        if (!a->IsActiveAndEnabled()) continue;
        float half = a->deltaTimeLifeSlow() * 0.5f;
        for (const SlowMotionData& s : a->slowMotionPoints) {
            bool point = s.time > 0.0f;
            // A point window is centred on its time: with timeTotal 2 the width is 0.8 / 2 = 0.4,
            // so time 0.5 covers 0.3 to 0.7. After clamping to the timeline, time 0.1 covers 0 to
            // 0.3.
            float from = point ? s.time - half : s.curveByDeltaTimeLine.startTime;
            float to = point ? s.time + half : s.curveByDeltaTimeLine.endTime;
            from = std::max(from, 0.0f);
            to = std::min(to, 1.0f);
            // An entry with nothing left inside 0..1 is dropped together with its enemy links.
            if (!(to > from)) continue;
            windows.push_back({SamplePath(*a, from, to), point ? kPointWindow : kRangeWindow, 12.0f});
            glm::vec2 centre = a->GetPositionByTimeLine(point ? s.time : (from + to) * 0.5f);
            if (point) d.marks.push_back({centre, 6.0f, kEnemy, true});
            for (const auto& enemy : s.enemyTarget) {
                const EnemyBase* e = enemy.Get();
                // Slots that name no live enemy have no position to link to.
                if (!e) continue;
                glm::vec3 at = e->transform()->position();
                windows.push_back({{centre, {at.x, at.y}}, kPointWindow, 1.5f});
                d.marks.push_back({{at.x, at.y}, 9.0f, kEnemy, false});
            }
        }
        for (const TargetGun& g : a->targetGun) {
            float from = std::clamp(g.startTime, 0.0f, 1.0f);
            float to = std::clamp(g.endTime, 0.0f, 1.0f);
            std::vector<glm::vec2> sweep;
            sweep.reserve(kLineSamples + 1);
            for (int i = 0; i <= kLineSamples; ++i) sweep.push_back(a->GetTargetPosByTime(g, from + (to - from) * float(i) / kLineSamples));
            // The two rays join the character's position to the aim point at the start and at the
            // end of the window, showing the line of fire at both moments.
            aims.push_back({{a->GetPositionByTimeLine(from), sweep.front()}, kAimRay, 1.5f});
            aims.push_back({{a->GetPositionByTimeLine(to), sweep.back()}, kAimRay, 1.5f});
            d.marks.push_back({sweep.back(), 4.0f, kAim, true});
            // The sweep is moved away here, so the reads of its front and back have to come
            // earlier.
            aims.push_back({std::move(sweep), kAim, 2.5f});
        }
        paths.push_back({SamplePath(*a, 0.0f, 1.0f), PathColor(*a), 3.0f});
        d.marks.push_back({a->WorldPosition(), 7.0f, kStart, false});
        a->GetPositionByTimeLine(0.0f); // carried targets back at the start
    }
    // List order is paint order: the wide window bands go underneath, paths over them and aim
    // lines on top.
    for (auto* list : {&windows, &paths, &aims})
        for (PathStroke& s : *list) d.strokes.push_back(std::move(s));
    bool first = true;
    for (const PathStroke& s : d.strokes)
        for (glm::vec2 p : s.points) Grow(d, p, first);
    for (const PathMark& m : d.marks) Grow(d, m.at, first);
    return d;
}

PreviewImage PathPreview::Render(const PathDrawing& d, int width, int height) {
    PreviewImage image(width, height, kBackground);
    const float margin = 40.0f;
    // A minimum extent of one unit keeps the scale finite when the drawing is a single point or a
    // flat line.
    glm::vec2 size = glm::max(d.max - d.min, glm::vec2(1.0f));
    // The tighter axis decides, so the picture keeps its proportions. At 1280 by 720, a drawing of
    // 30 by 5 units gets min(1200 / 30, 640 / 5) = 40 pixels per unit.
    float scale = std::min((float(width) - 2 * margin) / size.x, (float(height) - 2 * margin) / size.y);
    glm::vec2 centre = (d.min + d.max) * 0.5f;
    auto toPixel = [&](glm::vec2 w) {
        // World y grows upwards and image y downwards, hence the minus sign on the vertical term.
        return glm::vec2(float(width) * 0.5f + (w.x - centre.x) * scale, float(height) * 0.5f - (w.y - centre.y) * scale);
    };
    // One-unit grid, every fifth line stronger, so distances can be read off.
    glm::vec2 lo = centre - glm::vec2(float(width), float(height)) * 0.5f / scale;
    glm::vec2 hi = centre + glm::vec2(float(width), float(height)) * 0.5f / scale;
    // Below 4 pixels per unit the lines would crowd into a haze, so the grid is left out.
    if (scale >= 4.0f) {
        for (float x = std::floor(lo.x); x <= hi.x; x += 1.0f)
            image.Line(toPixel({x, lo.y}), toPixel({x, hi.y}), 1.0f, std::fmod(std::fabs(x), 5.0f) == 0.0f ? kGridMajor : kGridMinor);
        for (float y = std::floor(lo.y); y <= hi.y; y += 1.0f)
            image.Line(toPixel({lo.x, y}), toPixel({hi.x, y}), 1.0f, std::fmod(std::fabs(y), 5.0f) == 0.0f ? kGridMajor : kGridMinor);
    }
    std::vector<glm::vec2> pixels;
    for (const PathStroke& s : d.strokes) {
        pixels.clear();
        for (glm::vec2 p : s.points) pixels.push_back(toPixel(p));
        // Points are scaled but widths are not: stroke widths and mark radii are pixel sizes and
        // look the same at any zoom.
        image.Polyline(pixels, s.width, s.color);
    }
    for (const PathMark& m : d.marks) {
        if (m.filled) image.Disc(toPixel(m.at), m.radius, m.color);
        else image.Ring(toPixel(m.at), m.radius, 2.0f, m.color);
    }
    return image;
}

int RunPathPreview(engine::Engine& engine, std::string_view templatePath, const std::string& outFile, int width,
                   int height) {
    auto tpl = engine.resources().LoadTemplate(templatePath);
    if (!tpl) {
        engine::Log::Error("preview: cannot load template \"" + std::string(templatePath) + "\"");
        return 1;
    }
    engine::GameObject* root = engine.Instantiate(*tpl);
    if (!root) return 1;
    PathDrawing drawing = PathPreview::Build(*root);
    // Build adds a path stroke for each active action, so an empty list means that none was found.
    if (drawing.strokes.empty()) {
        engine::Log::Error("preview: template \"" + std::string(templatePath) + "\" holds no actions");
        return 1;
    }
    std::string error;
    if (!PathPreview::Render(drawing, width, height).SavePng(outFile, error)) {
        engine::Log::Error("preview: " + error);
        return 1;
    }
    engine::Log::Info("preview: wrote \"" + outFile + "\"");
    return 0;
}

} // namespace slowshot
