/*
 * Turns a disc to a chosen slot over several frames and then runs a callback. RotateCallBack
 * stores target and callback, RotationNow works out the distance and starts the Turn routine, and
 * SetAngle applies each step. The stored angle carries over, so the next turn starts where the
 * last one ended.
 */
#include "ui/panels/WheelOfFuture.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace slowshot {

namespace {
glm::quat AboutViewAxis(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)); }
} // namespace

void WheelOfFuture::Awake() {
    if (std::optional<engine::Ease> e = engine::ParseEase(curve)) ease_ = *e;
    else engine::Log::Warning("WheelOfFuture: unknown curve \"" + curve + "\", OutQuart used");
}

void WheelOfFuture::Start() {
    if (numberGift <= 0) {
        engine::Log::Error("WheelOfFuture: numberGift is " + std::to_string(numberGift));
        numberGift = 1;
    }
    // With 8 gifts a slot takes 45 degrees: child 2 is set to -90, and a disc turned by 90 brings
    // it back to 0.
    angleOfOneGift = CIRCLE / float(numberGift);
    if (engine::Transform* parent = parrentDataReward.Get())
        for (size_t k = 0; k < parent->childCount(); ++k)
            parent->GetChild(k)->localRotation = AboutViewAxis(-angleOfOneGift * float(k));
}

void WheelOfFuture::OnDisable() {
    // A turn cut short (the panel closed) ends where the prize is: it was paid before it began.
    if (turning_) SetAngle(std::fmod(angleOfOneGift * float(indexGiftWant), CIRCLE));
    turning_ = false;
    turn_ = {};
}

void WheelOfFuture::RotateCallBack(int index, std::function<void()> callback) {
    indexGiftWant = index;
    eventFuture = std::move(callback);
    RotationNow();
}

void WheelOfFuture::RotationNow() {
    if (turn_) StopRoutine(turn_);
    angleOfOneGift = CIRCLE / float(numberGift > 0 ? numberGift : 1);
    const float a0 = angle_;
    currentTime = 0.0f;
    // Subtracting the start angle makes the end independent of it: slot 3 of 8 from 90 degrees
    // with 5 circles gives 135 + 1800 - 90 = 1845, ending at 1935, which is 135 after whole turns.
    angleWant = angleOfOneGift * float(indexGiftWant) + float(numberRotateCircle) * CIRCLE - a0;
    turning_ = true;
    turn_ = StartRoutine(Turn(a0));
}

engine::Routine WheelOfFuture::Turn(float from) {
    while (true) {
        co_await engine::EndOfFrame();
        currentTime += time().deltaTime;
        const float t = timeRotate > 0.0f ? currentTime / timeRotate : 1.0f;
        SetAngle(from + angleWant * engine::Evaluate(ease_, t));
        if (t >= 1.0f) break;
    }
    turning_ = false;
    // Cleared before the callback, so a turn started from it does not try to stop this routine.
    turn_ = {};
    // Moved out first: the callback may start the next turn.
    std::function<void()> done = std::move(eventFuture);
    eventFuture = nullptr;
    if (done) done();
}

void WheelOfFuture::SetAngle(float degrees) {
    angle_ = std::fmod(degrees, CIRCLE);
    // fmod keeps the sign of its input, so -30 becomes 330 here.
    if (angle_ < 0.0f) angle_ += CIRCLE;
    transform()->localRotation = AboutViewAxis(angle_);
}

} // namespace slowshot
