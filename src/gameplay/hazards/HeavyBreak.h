#pragma once
// A heavy object on a holder (a chandelier on its chain): anything touching the holder's
// relay breaks it, and the parts fall. Parts meant to crush carry the tag "Break".
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
class Rigidbody2D;
}

namespace slowshot {

class HeavyBreak : public engine::Component {
public:
    std::vector<engine::Ref<engine::Rigidbody2D>> rigid;

    void Start() override;

    static void Reflect(engine::TypeBuilder<HeavyBreak>& t) { t.Field("rigid", &HeavyBreak::rigid); }

private:
    void Break();
    bool broken_ = false;
};

} // namespace slowshot
