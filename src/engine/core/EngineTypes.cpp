#include "engine/camera/FollowCamera2D.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ShakeAnimator.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

// One line per engine component type that templates may name.
void RegisterEngineTypes(TypeRegistry& types) {
    types.Add<FollowCamera2D>("FollowCamera2D");
    // Rendering, audio (engine/render, engine/audio).
    types.Add<Camera>("Camera");
    types.Add<ShapeRenderer>("ShapeRenderer");
    types.Add<SpriteRenderer>("SpriteRenderer");
    types.Add<LineRenderer>("LineRenderer");
    types.Add<TrailRenderer>("TrailRenderer");
    types.Add<TextRenderer>("TextRenderer");
    types.Add<ShakeAnimator>("ShakeAnimator");
    types.Add<AudioSource>("AudioSource");
    types.Add<Rigidbody2D>("Rigidbody2D");
    types.Add<BoxCollider2D>("BoxCollider2D");
    types.Add<CircleCollider2D>("CircleCollider2D");
    types.Add<PolygonCollider2D>("PolygonCollider2D");
    types.Add<EdgeCollider2D>("EdgeCollider2D");
    types.Add<HingeJoint2D>("HingeJoint2D");
}

} // namespace engine
