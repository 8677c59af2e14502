#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// One line per engine component type that templates may name.
void RegisterEngineTypes(TypeRegistry& types) {
    types.Add<Rigidbody2D>("Rigidbody2D");
    types.Add<BoxCollider2D>("BoxCollider2D");
    types.Add<CircleCollider2D>("CircleCollider2D");
    types.Add<PolygonCollider2D>("PolygonCollider2D");
    types.Add<EdgeCollider2D>("EdgeCollider2D");
    types.Add<HingeJoint2D>("HingeJoint2D");
}

} // namespace engine
