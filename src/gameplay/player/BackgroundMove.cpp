/*
 * Start lays out the tiles and records the followed x. Each Update then shifts the strip in
 * proportion to the x travelled since the last one, and moves tiles that ended up too far to one
 * side over to the other.
 */
#include "gameplay/player/BackgroundMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace slowshot {

void BackgroundMove::Start() {
    if (!cameraPos) cameraPos = transform()->parent();
    if (!cameraPos) engine::Log::Warning("BackgroundMove on \"" + gameObject()->name() + "\" follows nothing");
    if (child.size() < 3)
        engine::Log::Warning("BackgroundMove on \"" + gameObject()->name() + "\" has " + std::to_string(child.size()) +
                             " tiles; three are needed to cover the screen");
    lastCameraPos_ = cameraPos ? cameraPos->position().x : 0.0f;
    transform()->localPosition.x = 0.0f;
    // The first three tiles go to -distance, 0 and +distance, so the middle one sits at the
    // strip's origin.
    for (size_t i = 0; i < child.size() && i < 3; ++i)
        if (engine::Transform* t = child[i].Get()) t->localPosition.x = (float(i) - 1.0f) * distance;
}

void BackgroundMove::Update() {
    engine::Transform* followed = cameraPos.Get();
    if (!followed) return;
    float x = followed->position().x;
    transform()->localPosition.x += (x - lastCameraPos_) * speed;
    lastCameraPos_ = x;
    float span = distance * float(child.size());
    for (const auto& ref : child) {
        engine::Transform* t = ref.Get();
        if (!t) continue;
        glm::vec3 p = t->position();
        // With distance 10 and three tiles, span is 30: a tile 16 ahead lands 14 behind, inside
        // the limit of 15 on both sides.
        if (p.x - x > 1.5f * distance) p.x -= span;
        if (p.x - x < -1.5f * distance) p.x += span;
        if (p != t->position()) t->SetPosition(p);
    }
}

} // namespace slowshot
