/*
 * Fills a TypeRegistry with the engine's components, pairing each C++ type with the text name a
 * template uses for it. The Engine constructor runs this on its own registry before it builds
 * Resources, which receives a pointer to that same registry, so the names are in place before a
 * template can be read. Components added in code through GameObject::AddComponent<T> are built
 * straight from their C++ type and do not look up a name here.
 */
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
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FrameStatsOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"

namespace engine {

// One line per engine component type that templates may name.
void RegisterEngineTypes(TypeRegistry& types) {
    // The string is separate from the C++ identifier, so renaming a class must leave its string
    // alone, or templates that use the old name no longer match.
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
    // User interface (engine/ui).
    types.Add<ui::Canvas>("Canvas");
    types.Add<ui::RectTransform>("RectTransform");
    types.Add<ui::Image>("Image");
    // Names omit the ui:: qualifier, so UI and non-UI types share one flat set of names and each
    // string must be unique across the whole list: "Text" means ui::Text, while "TextRenderer" is
    // a different component.
    types.Add<ui::Text>("Text");
    types.Add<ui::Button>("Button");
    types.Add<ui::ScrollView>("ScrollView");
    types.Add<ui::RectMask>("RectMask");
    types.Add<ui::HorizontalLayout>("HorizontalLayout");
    types.Add<ui::VerticalLayout>("VerticalLayout");
    types.Add<ui::GridLayout>("GridLayout");
    types.Add<ui::InputField>("InputField");
    types.Add<ui::CanvasGroup>("CanvasGroup");
    types.Add<ui::UiAnimator>("UiAnimator");
    types.Add<ui::SkeletonGraphic>("SkeletonGraphic");
    types.Add<ui::FrameStatsOverlay>("FrameStatsOverlay");
    // Skeletal animation (engine/anim).
    types.Add<SkeletonAnimation>("SkeletonAnimation");
    types.Add<SkeletonBone>("SkeletonBone");
    types.Add<SkeletonRenderer>("SkeletonRenderer");
}

} // namespace engine
