/*
 * Runs two looping attention effects, a rocking badge and a pulsing button, for as long as their
 * objects are enabled. Each tween is tagged with the transform it moves, which is how OnDisable
 * finds and stops it.
 */
#include "ui/panels/AttentionAnims.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace slowshot {

namespace {
engine::Tween RotateZ(engine::TweenSystem& tweens, engine::Transform* t, float from, float to) {
    engine::Ref<engine::Transform> ref(t);
    return tweens
        .Float(from, to, 0.9f, [ref](float a) {
            if (engine::Transform* tr = ref.Get()) tr->SetLocalEulerAngles({0.0f, 0.0f, a});
        })
        .SetEase(engine::Ease::OutQuad)
        .SetTarget(t);
}
} // namespace

void IconNoticationAnim::OnEnable() {
    // From wherever the badge stands to 10 degrees, then between -10 and 10 for as long as it shows.
    engine::TweenSystem& tweens = engine().tweens();
    float start = transform()->localEulerAngles().z;
    // Brings the angle into -180 to 180, so the badge takes the short way: 350 becomes -10 and
    // turns 20 degrees to reach 10, not 340 back.
    if (start > 180.0f) start -= 360.0f;
    engine::Ref<engine::Transform> t(transform());
    RotateZ(tweens, transform(), start, 10.0f).OnComplete([t] {
        engine::Transform* tr = t.Get();
        if (!tr) return;
        engine::TweenSystem& tw = tr->engine().tweens();
        // The loop starts and ends at 10 degrees, where the opening turn stops, so neither the
        // handover nor a repeat jumps.
        engine::Sequence rock = tw.CreateSequence();
        rock.Append(RotateZ(tw, tr, 10.0f, -10.0f)).Append(RotateZ(tw, tr, -10.0f, 10.0f)).SetLoops(-1);
        rock.SetTarget(tr);
    });
}

void IconNoticationAnim::OnDisable() { engine().tweens().KillTarget(transform()); }

void AnimationTargetButton::OnEnable() {
    engine::TweenSystem& tweens = engine().tweens();
    // Ignores the time scale, so the button keeps pulsing while game time is slowed or stopped.
    engine::Sequence s = tweens.CreateSequence();
    s.Append(tweens.Scale(transform(), {1.1f, 1.1f, 1.0f}, 0.5f))
        .Append(tweens.Scale(transform(), {1.0f, 1.0f, 1.0f}, 0.5f))
        .SetLoops(-1)
        .SetIgnoreTimeScale();
    s.SetTarget(transform());
}

void AnimationTargetButton::OnDisable() { engine().tweens().KillTarget(transform()); }

} // namespace slowshot
