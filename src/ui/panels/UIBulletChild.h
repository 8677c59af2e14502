/*
 * Keeps the fired flag and the filled image in step: both public setters go through Set, which
 * stores the flag even when imageOn is empty.
 */
#pragma once
// One bullet of the HUD's magazine row: filled until fired.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace slowshot {

class UIBulletChild : public engine::Component {
public:
    engine::Ref<engine::GameObject> imageOn;
    // Starts as not fired; no image is switched until the first Set.
    bool isOut = false;

    static void Reflect(engine::TypeBuilder<UIBulletChild>& t) { t.Field("imageOn", &UIBulletChild::imageOn); }
    void BulletOff() { Set(true); }
    void ResetBulletUI() { Set(false); }
    bool CheckOutBullet() const { return isOut; }

private:
    void Set(bool out) {
        isOut = out;
        if (engine::GameObject* g = imageOn.Get()) g->SetActive(!out);
    }
};

} // namespace slowshot
