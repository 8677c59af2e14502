#pragma once
// The look of a blast: a hot disc that swells and fades, and a thin shock ring that runs
// out to the blast's radius. Restarts every time its object is enabled (blasts are pooled).
#include "engine/core/Color.h"
#include "engine/render/Drawable.h"

namespace slowshot {

class BlastFlash : public engine::Drawable {
public:
    /// Seconds of game time the flash lasts.
    float life = 0.45f;
    /// Final radius of the shock ring (the disc reaches 60 % of it).
    float radius = 3.0f;
    engine::Color discColor = engine::Color::White();
    engine::Color discEndColor = engine::Color::White().WithAlpha(0.0f);
    engine::Color ringColor = engine::Color::White();

    /// Seconds since the blast went off.
    float age() const { return age_; }

    void OnEnable() override;
    void Update() override;
    void Draw(engine::DrawContext& ctx) override;

    static void Reflect(engine::TypeBuilder<BlastFlash>& t) {
        t.Base<engine::Drawable>()
            .Field("life", &BlastFlash::life)
            .Field("radius", &BlastFlash::radius)
            .Field("discColor", &BlastFlash::discColor)
            .Field("discEndColor", &BlastFlash::discEndColor)
            .Field("ringColor", &BlastFlash::ringColor);
    }

private:
    float age_ = 0.0f;
};

} // namespace slowshot
