#pragma once
// The three-frame star at a gun's muzzle. Enabling the object restarts it (the gun
// disables and re-enables it on every shot): a large star, a smaller turned one, a small
// core, each for `frameTime` seconds of game time, then nothing until the next shot.
#include "engine/render/Drawable.h"

namespace slowshot {

class MuzzleFlash : public engine::Drawable {
public:
    static constexpr int kFrames = 3;
    float frameTime = 0.03f;
    /// Tip radius of the first frame, world units.
    float radius = 0.22f;
    engine::Color color = engine::Color::Hex(0xFFE066);
    engine::Color coreColor = engine::Color::Hex(0xFFFFFF);

    static void Reflect(engine::TypeBuilder<MuzzleFlash>& t) {
        t.Base<engine::Drawable>()
            .Field("frameTime", &MuzzleFlash::frameTime)
            .Field("radius", &MuzzleFlash::radius)
            .Field("color", &MuzzleFlash::color)
            .Field("coreColor", &MuzzleFlash::coreColor);
    }
    /// The frame showing now (0-2), or -1 once the flash is over.
    int frame() const;

    void OnEnable() override;
    void Update() override;
    void Draw(engine::DrawContext& ctx) override;

private:
    float age_ = 0.0f;
    glm::vec2 points_[10]{};
};

} // namespace slowshot
