// Contact sheets of skeleton animations, rendered without a window:
//
//   skeleton_preview --preview-skeleton player --animation run --out run.png
//       [--skin pk_3] [--frames 12] [--columns 6] [--aim 20] [--over aim_target]
//       [--flip] [--skins] [--gun pistol|rifle]
//   --skins: one frame per skin instead of frames; --gun: a stand-in gun silhouette on
//   the gun anchors (both hands for pistols, the right hand for a rifle), drawn at the
//   orders the rig gives guns (left + 2, right + 7).
//
// NAME is a resource path ("CharacterAnimation/Enemy/enemy_SkeletonData") or one of
// player, enemy, boss, hostage. Frames are evenly spaced over the animation; a red
// bar under a frame marks a "grounded" event fired since the previous frame.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "PreviewRaster.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

struct Options {
    std::string skeleton = "player", animation = "idle", out = "preview.png", skin, over, gun;
    int frames = 12, columns = 6;
    bool aim = false, flip = false, skins = false;
    float aimDegrees = 0.0f;
};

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

void Usage() {
    std::fprintf(stderr, "usage: skeleton_preview --preview-skeleton NAME --animation ANIM --out FILE.png "
                         "[--skin S] [--frames N] [--columns N] [--aim DEG] [--over ANIM] [--flip] [--skins]\n");
}

// A gun silhouette in the anchor's space (x along the barrel), appended as polygons.
void AddGun(SkeletonDrawList& list, const SkeletonBone* anchor, bool rifle, int order) {
    if (!anchor) return;
    const glm::mat4 m = anchor->transform()->LocalToWorld();
    auto add = [&](std::initializer_list<glm::vec2> pts, Color c) {
        SkeletonPrimitive p;
        p.kind = PrimitiveKind::Polygon;
        p.firstPoint = uint32_t(list.points.size());
        p.pointCount = uint32_t(pts.size());
        for (glm::vec2 v : pts) {
            glm::vec4 w = m * glm::vec4(v, 0, 1);
            list.points.push_back({w.x, w.y});
        }
        p.fill = c;
        p.outline = Color::Black();
        p.outlineWidth = 0.015f;
        p.order = order;
        list.primitives.push_back(p);
    };
    const Color body = Color::Hex(0x3A3F47), grip = Color::Hex(0x2A2D33);
    if (rifle) {
        add({{-0.28f, 0.02f}, {0.55f, 0.02f}, {0.55f, 0.09f}, {-0.28f, 0.11f}}, body);
        add({{-0.28f, 0.02f}, {-0.12f, 0.02f}, {-0.16f, -0.09f}, {-0.3f, -0.07f}}, grip);
        add({{0.1f, 0.02f}, {0.18f, 0.02f}, {0.14f, -0.12f}, {0.07f, -0.12f}}, grip);
    } else {
        add({{-0.04f, 0.02f}, {0.22f, 0.02f}, {0.22f, 0.08f}, {-0.04f, 0.08f}}, body);
        add({{-0.04f, 0.02f}, {0.05f, 0.02f}, {0.02f, -0.09f}, {-0.06f, -0.08f}}, grip);
    }
}

// Holds the arms on the aim line at `degrees`, as the player's aim code does.
void Aim(SkeletonAnimation& sa, float degrees) {
    for (const char* side : {"R", "L"}) {
        std::string s(side);
        SkeletonBone* handle = sa.FindBone("handle" + s);
        SkeletonBone* aimRef = sa.FindBone(s == "R" ? "aimRight" : "aimLeft");
        SkeletonBone* ik = sa.FindBone(s == "R" ? "ikRight" : "ikLeft");
        if (!handle || !aimRef || !ik) return;
        handle->transform()->SetLocalEulerAngles({0, 0, degrees});
        ik->transform()->SetPosition(aimRef->transform()->position());
        ik->transform()->SetRotation(aimRef->transform()->rotation());
        ik->overrideAlpha = 1.0f;
    }
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) { Usage(); std::exit(2); }
            return argv[++i];
        };
        if (a == "--preview-skeleton") o.skeleton = next();
        else if (a == "--animation") o.animation = next();
        else if (a == "--out") o.out = next();
        else if (a == "--skin") o.skin = next();
        else if (a == "--over") o.over = next();
        else if (a == "--frames") o.frames = std::max(1, std::atoi(next().c_str()));
        else if (a == "--columns") o.columns = std::max(1, std::atoi(next().c_str()));
        else if (a == "--aim") { o.aim = true; o.aimDegrees = float(std::atof(next().c_str())); }
        else if (a == "--flip") o.flip = true;
        else if (a == "--skins") o.skins = true;
        else if (a == "--gun") o.gun = next();
        else { Usage(); return 2; }
    }

    Engine engine;
    GameObject* g = engine.scene().CreateObject("Preview");
    auto* sa = g->AddComponent<SkeletonAnimation>();
    if (!sa->Initialize(ResolvePath(o.skeleton))) return 1;
    if (o.flip) sa->Face(true);
    const SkeletonData& data = sa->skeleton()->data();

    std::vector<std::string> skins;
    if (o.skins) {
        for (const Skin& s : data.skins())
            if (s.name != "default") skins.push_back(s.name);
        o.frames = int(skins.size());
    } else if (!o.skin.empty() && !sa->SetSkin(o.skin)) {
        return 1;
    }
    const Animation* anim = data.FindAnimation(o.animation);
    if (!anim) {
        Log::Error("Skeleton \"" + data.name() + "\" has no animation \"" + o.animation + "\"");
        return 1;
    }
    sa->SetAnimation(0, o.animation, true);
    if (!o.over.empty()) sa->SetAnimation(5, o.over, false);
    bool grounded = false;
    sa->state()->events.Subscribe([&grounded](const SkeletonEvent& e) { grounded |= e.event->name == "grounded"; });

    const float ppu = 100.0f;
    const int cellW = 240, cellH = 300, cols = std::min(o.columns, o.frames);
    const int rows = (o.frames + cols - 1) / cols;
    tools::PreviewImage image(cols * cellW, rows * cellH, Color::Hex(0xE9ECEF));
    const float duration = anim->duration;
    float t = 0.0f;
    for (int f = 0; f < o.frames; ++f) {
        grounded = false;
        if (o.skins) {
            sa->SetSkin(skins[size_t(f)]);
            sa->Step(0.0f);
        } else {
            float target = o.frames > 1 ? duration * float(f) / float(o.frames) : 0.0f;
            sa->Step(target - t);
            t = target;
        }
        if (o.aim) {
            Aim(*sa, o.aimDegrees);
            sa->Step(0.0f);
        }
        sa->BuildDrawList();
        SkeletonDrawList list = sa->drawList();
        if (!o.gun.empty()) {
            const int base = sa->sortingOrder;
            if (o.gun == "pistol") AddGun(list, sa->FindBone("gunL"), false, base + 2);
            AddGun(list, sa->FindBone("gunR"), o.gun == "rifle", base + 7);
        }
        int cx = (f % cols) * cellW, cy = (f / cols) * cellH;
        image.FillRect(cx + 2, cy + 2, cellW - 4, cellH - 4, Color::Hex(f % 2 ? 0xF4F6F8 : 0xF8F9FA));
        const int groundY = cy + cellH - 40;
        image.FillRect(cx + 10, groundY, cellW - 20, 2, Color::Hex(0x9AA3AD));
        // Time bar: how far through the animation this frame is.
        float frac = o.skins || o.frames <= 1 ? 1.0f : float(f) / float(o.frames);
        image.FillRect(cx + 10, cy + cellH - 18, int(float(cellW - 20) * frac), 6, Color::Hex(0x4C6EF5));
        if (grounded) image.FillRect(cx + 10, cy + cellH - 30, cellW - 20, 6, Color::Hex(0xE03131));
        image.Draw(list, {0.0f, 0.0f}, {float(cx + cellW / 2), float(groundY)}, ppu);
    }
    if (!image.SavePng(o.out)) {
        Log::Error("Cannot write " + o.out);
        return 1;
    }
    Log::Info("Wrote " + o.out);
    return 0;
}
