#pragma once
// The prize wheel's disc: slot visual k (child k of parrentDataReward) sits at
// -k * 360 / numberGift degrees, so turning the disc to index * 360 / numberGift (plus whole
// turns) brings slot `index` under the pointer at twelve o'clock, whatever the angle it
// started from. A turn lasts timeRotate seconds of game time, eased by `curve`.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"

namespace slowshot {

class WheelOfFuture : public engine::Component {
public:
    static constexpr float CIRCLE = 360.0f;

    int numberGift = 8;
    float timeRotate = 4.0f;
    int numberRotateCircle = 5;
    /// The ease's name ("OutQuart"); an unknown name is logged and OutQuart used.
    std::string curve = "OutQuart";
    engine::Ref<engine::Transform> parrentDataReward;

    int indexGiftWant = 0;
    float angleOfOneGift = 45.0f;
    float currentTime = 0.0f;
    float angleWant = 0.0f;
    std::function<void()> eventFuture;

    static void Reflect(engine::TypeBuilder<WheelOfFuture>& t) {
        t.Field("numberGift", &WheelOfFuture::numberGift)
            .Field("timeRotate", &WheelOfFuture::timeRotate)
            .Field("numberRotateCircle", &WheelOfFuture::numberRotateCircle)
            .Field("curve", &WheelOfFuture::curve)
            .Field("parrentDataReward", &WheelOfFuture::parrentDataReward);
    }

    /// Turns the disc so that slot `index` ends under the pointer, then calls `callback` once.
    void RotateCallBack(int index, std::function<void()> callback);
    /// The same turn towards the last target.
    void RotationNow();
    /// The disc's angle in degrees, counter-clockwise, in [0, 360).
    float Angle() const { return angle_; }
    bool IsTurning() const { return turning_; }

    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine Turn(float from);
    void SetAngle(float degrees);
    engine::Ease ease_ = engine::Ease::OutQuart;
    engine::RoutineHandle turn_{};
    float angle_ = 0.0f;
    bool turning_ = false;
};

} // namespace slowshot
