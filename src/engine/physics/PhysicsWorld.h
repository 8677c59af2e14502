#pragma once
// The 2D physics world of a run, on Box2D. Engine owns one (Engine::physics()).
//
// Stepping: a FixedUpdate system adds each frame's scaled delta to an accumulator and
// runs as many fixed steps (Time::fixedDeltaTime, 0.02 s of game time) as it holds, so
// slow motion slows physics and a time scale of 0 stops it. One step:
//   1. objects moved by code are pushed to their bodies (teleport), layer changes refilter;
//   2. waiting hinge joints connect; Box2D solves;
//   3. simulated, moving bodies write their pose back to their objects (parents first);
//   4. trigger pairs are found for every body type (kinematic and static included) and
//      enter / exit / stay are delivered to ITriggerListener components.
// User code runs only in step 4, when the Box2D world is unlocked: listeners may create,
// disable and destroy colliders and bodies freely.
//
// Queries take a LayerMask (the layer of the collider's object) and include triggers.
// docs/physics.md explains how they treat touching shapes and Box2D's skin.
#include <cstdint>
#include <memory>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsSettings.h"

class b2World;
class b2Body;
class b2Fixture;

namespace engine {

class Collider2D;
class ITriggerListener;
class Rigidbody2D;
class HingeJoint2D;
class GameObject;
class Resources;
class Scene;
namespace physics_detail { struct Pose2D; }

/// One hit of a ray or line cast. The collider reads empty once it is destroyed.
struct RaycastHit2D {
    Ref<Collider2D> collider;
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};
    /// World units from the cast's start to `point`.
    float distance = 0.0f;
    /// `distance` over the cast's length, 0-1.
    float fraction = 0.0f;

    Collider2D* Collider() const;
    GameObject* gameObject() const;
    /// The body the collider is attached to, or nullptr (static collider).
    Rigidbody2D* rigidbody() const;
};

/// The last pose the physics found for a body and the world matrix entries it came from
/// (kept by the world for each body; see physics_detail::PoseOf).
struct BodyPoseMemo {
    float key[6] = {};
    glm::vec2 position{0.0f};
    float angle = 0.0f;
    bool mirrored = false;
    bool valid = false;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Reads "ProjectSettings/Physics" and fills the resources' layer names with it.
    /// A missing or bad file is logged (naming the file) and the defaults stay.
    bool LoadSettings(Resources& resources);
    void ApplySettings(const PhysicsSettings& settings);
    const PhysicsSettings& settings() const { return settings_; }

    /// Runs the fixed steps from the scene's FixedUpdate phase.
    void AttachTo(Scene& scene);
    /// Adds `deltaTime` seconds of game time and runs every whole step of `fixedDeltaTime` it completes.
    /// Returns the number of steps run.
    int Advance(float deltaTime, float fixedDeltaTime);
    /// One fixed step of `dt` seconds (see the header comment).
    void Step(float dt);
    uint64_t stepCount() const { return stepCount_; }

    glm::vec2 gravity() const { return settings_.gravity; }
    void SetGravity(glm::vec2 gravity);
    bool LayersCollide(int a, int b) const { return settings_.LayersCollide(a, b); }
    /// Changes the collision matrix at run time; existing contacts are re-checked at the next step.
    void SetLayersCollide(int a, int b, bool collide);

    // --- queries --------------------------------------------------------------
    /// First collider hit by a ray from `origin` along `direction` (any length) up to `distance`.
    std::optional<RaycastHit2D> Raycast(glm::vec2 origin, glm::vec2 direction, float distance,
                                        LayerMask mask = LayerMask::All());
    /// First collider hit on the segment from `start` to `end`.
    std::optional<RaycastHit2D> Linecast(glm::vec2 start, glm::vec2 end, LayerMask mask = LayerMask::All());
    /// Every collider the segment from `start` to `end` enters, nearest first. Clears `out`;
    /// returns the number of hits. A zero-length segment hits nothing.
    size_t LinecastAll(glm::vec2 start, glm::vec2 end, LayerMask mask, std::vector<RaycastHit2D>& out);
    /// Every collider that overlaps or touches the circle, nearest first. Clears `out`.
    size_t OverlapCircleAll(glm::vec2 center, float radius, LayerMask mask, std::vector<Ref<Collider2D>>& out);
    /// Every collider containing the point. Clears `out`.
    size_t OverlapPointAll(glm::vec2 point, LayerMask mask, std::vector<Ref<Collider2D>>& out);

    size_t bodyCount() const;
    size_t colliderCount() const { return colliders_.size(); }
    /// Trigger pairs touching after the last step.
    size_t triggerPairCount() const { return pairs_.size(); }
    /// Triggers whose surroundings the last step looked through for pairs. A trigger on a static
    /// body is looked at only while a body that moves, of a layer it touches, is near it.
    size_t triggerQueryCount() const { return triggerQueries_; }

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class HingeJoint2D;
    struct Listener;
    struct BodyRecord {
        b2Body* body;
        Component* owner; // the Rigidbody2D, or the Collider2D owning its static body
        glm::vec2 position;
        float angle;
        int depth;        // hierarchy depth of the owner's object: parents write back first
        bool mirrored;
        bool reportedBadPose;
        BodyPoseMemo memo{};
    };
    struct TriggerPair {
        uint64_t key; // lower collider id << 32 | higher id
        Ref<Collider2D> a, b;
        bool operator<(const TriggerPair& o) const { return key < o.key; }
    };

    b2World& native() { return *world_; }
    b2Body* groundBody() const { return ground_; }
    /// `pose`: the owner's pose the body was made at.
    void AddBody(b2Body* body, Component* owner, const physics_detail::Pose2D& pose);
    /// Destroys a body with its fixtures and joints; their components are told first.
    void RemoveBody(b2Body* body);
    /// Pushes the owner's current pose to its body at once (before building shapes on it);
    /// `pose`, when given, is that pose, already read by the caller.
    void SyncBody(b2Body* body, const physics_detail::Pose2D* pose = nullptr);
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void AddJoint(HingeJoint2D* j);
    void RemoveJoint(HingeJoint2D* j);
    uint32_t NextColliderId() { return ++lastColliderId_; }

    void SyncTransformsToBodies();
    void WriteBodiesToTransforms();
    void FindTriggerPairs();
    void DispatchTriggerEvents();
    void Deliver(int kind, Collider2D* self, const Ref<Collider2D>& other);
    bool Touching(Collider2D* a, Collider2D* b) const;
    BodyRecord* FindRecord(b2Body* body);

    PhysicsSettings settings_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    b2Body* ground_ = nullptr; // anchor of hinges without a connected body
    std::vector<BodyRecord> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<HingeJoint2D*> joints_;
    std::vector<TriggerPair> pairs_, current_;
    std::vector<TriggerPair> enters_, stays_, exits_;
    std::vector<uint64_t> unentered_; // pairs whose enter nobody heard: they end without an exit
    // A listener of the event being delivered: the component, looked up again before each call,
    // and its listener side, found once (valid while the component resolves).
    struct ListenerEntry {
        Ref<Component> component;
        ITriggerListener* listener;
    };
    std::vector<ListenerEntry> listenerScratch_;
    // Whether each component type met is a trigger listener, sorted by type: every event asks it
    // of every component of both objects, and a cast that fails searches the whole hierarchy by
    // name. Only a type that listens is cast.
    std::vector<std::pair<const std::type_info*, bool>> listenerTypes_;
    bool Listens(const Component& c);
    std::vector<Ref<Collider2D>> rebuild_; // colliders of bodies whose object flipped
    uint64_t posePass_ = 0;                // numbers the passes that read every body's pose
    // Reused by queries so that a frame of casts allocates nothing once warm.
    std::vector<b2Fixture*> foundScratch_;
    std::vector<std::pair<float, Collider2D*>> nearScratch_;
    std::vector<RaycastHit2D> castScratch_;
    size_t triggerQueries_ = 0;
    double accumulator_ = 0.0;
    uint64_t stepCount_ = 0;
    uint32_t lastColliderId_ = 0;
    bool dispatching_ = false;
};

} // namespace engine
