#pragma once
// The root of a checkpoint segment. Copies that designers keep inside a level template for
// editing are not clones and remove themselves at run time; only loaded segments remain.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace slowshot {

class CheckPointMap : public engine::Component {
public:
    void Awake() override;
    static void Reflect(engine::TypeBuilder<CheckPointMap>&) {}
};

} // namespace slowshot
