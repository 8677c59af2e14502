#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TriggerListener.h"

namespace engine {

using namespace physics_detail;

namespace {

// Shapes closer than this count as touching in trigger and overlap tests (float noise of GJK).
constexpr float kTouchTolerance = 1e-4f;
// A static trigger is looked at when a moving shape's box comes this near its own (well over
// kTouchTolerance: boxes hold their shapes, so shapes that touch have boxes this near).
constexpr float kReachMargin = 0.01f;
// A frame never runs more steps than this; the rest of a long frame is dropped.
constexpr int kMaxStepsPerFrame = 20;

enum EventKind { kEnter, kStay, kExit };

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// The radius a shape really has (circles); polygons' and edges' skin is not part of the shape.
float TrueRadius(const b2Shape* s) { return s->GetType() == b2Shape::e_circle ? s->m_radius : 0.0f; }

// Distance between two shapes' true outlines (0 when they overlap).
float Gap(const b2Shape* a, const b2Transform& xa, const b2Shape* b, const b2Transform& xb) {
    b2DistanceInput in;
    in.proxyA.Set(a, 0);
    in.proxyB.Set(b, 0);
    in.transformA = xa;
    in.transformB = xb;
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return out.distance - TrueRadius(a) - TrueRadius(b);
}

// A kinematic body at rest that holds only triggers and no joint (a hit box on a bone): Box2D
// makes no contacts for it (the contact filter refuses triggers) and its step cannot move it, so
// waking it when its object moves would only have Box2D solve an island of one body that stays
// where the teleport put it. Its triggers are found by the world's own pass, awake or not.
bool StillTriggersOnly(const b2Body& body) {
    if (body.GetType() != b2_kinematicBody || body.GetJointList()) return false;
    const b2Vec2 v = body.GetLinearVelocity();
    if (v.x != 0.0f || v.y != 0.0f || body.GetAngularVelocity() != 0.0f) return false;
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        if (!f->IsSensor()) return false;
    return true;
}

} // namespace

// Box2D's callbacks: the contact filter applies the layer matrix to solid pairs (trigger
// pairs are found by the world's own pass), the destruction listener tells components
// that a body took their fixture or joint with it.
struct PhysicsWorld::Listener final : b2ContactFilter, b2DestructionListener {
    PhysicsWorld* world = nullptr;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (a->IsSensor() || b->IsSensor()) return false;
        Collider2D* ca = ColliderOf(a);
        Collider2D* cb = ColliderOf(b);
        return ca && cb && world->LayersCollide(ca->layer_, cb->layer_);
    }
    void SayGoodbye(b2Fixture* f) override {
        if (Collider2D* c = ColliderOf(f)) c->ForgetFixture();
    }
    void SayGoodbye(b2Joint* j) override {
        if (auto* h = reinterpret_cast<HingeJoint2D*>(j->GetUserData().pointer)) h->joint_ = nullptr;
    }
};

Collider2D* RaycastHit2D::Collider() const { return collider.Get(); }
GameObject* RaycastHit2D::gameObject() const {
    Collider2D* c = collider.Get();
    return c ? c->gameObject() : nullptr;
}
Rigidbody2D* RaycastHit2D::rigidbody() const {
    Collider2D* c = collider.Get();
    return c ? c->attachedRigidbody() : nullptr;
}

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings)
    : settings_(settings), world_(std::make_unique<b2World>(ToB2(settings.gravity))),
      listener_(std::make_unique<Listener>()) {
    listener_->world = this;
    world_->SetContactFilter(listener_.get());
    world_->SetDestructionListener(listener_.get());
    b2BodyDef def;
    def.type = b2_staticBody;
    ground_ = world_->CreateBody(&def);
    bodies_.reserve(512);
    colliders_.reserve(1024);
    joints_.reserve(1024); // a dying soldier's ragdoll hinges join in a level's frame (and stay)
    pairs_.reserve(256);
    current_.reserve(256);
    enters_.reserve(64);
    stays_.reserve(256);
    unentered_.reserve(16);
    exits_.reserve(64);
    listenerScratch_.reserve(16);
    listenerTypes_.reserve(64);
    rebuild_.reserve(128); // the bodies of every ragdoll turning round in one step
    foundScratch_.reserve(256);
    nearScratch_.reserve(64);
    castScratch_.reserve(16);
}

PhysicsWorld::~PhysicsWorld() {
    // Components still in the world (a scene outliving it) forget their Box2D objects.
    for (Collider2D* c : colliders_) { c->fixture_ = nullptr; c->ownBody_ = nullptr; }
    for (HingeJoint2D* j : joints_) j->joint_ = nullptr;
    for (BodyRecord& r : bodies_)
        if (auto* rb = dynamic_cast<Rigidbody2D*>(r.owner)) rb->body_ = nullptr;
    world_->SetDestructionListener(nullptr);
}

bool PhysicsWorld::LoadSettings(Resources& resources) {
    auto file = resources.Locate(PhysicsSettings::kResourcePath, ResourceKind::Json);
    if (!file) {
        Log::Warning(std::string("Physics settings \"") + PhysicsSettings::kResourcePath + "\" not found under " +
                     resources.root().string() + "; every layer touches every layer");
        resources.layers() = settings_.layers;
        return false;
    }
    auto doc = resources.LoadJson(PhysicsSettings::kResourcePath);
    std::string error;
    std::optional<PhysicsSettings> s = doc ? PhysicsSettings::Parse(*doc, file->string(), error) : std::nullopt;
    if (!s) {
        if (!error.empty()) Log::Error(error + "; physics keeps its defaults");
        resources.layers() = settings_.layers;
        return false;
    }
    ApplySettings(*s);
    resources.layers() = settings_.layers;
    return true;
}

void PhysicsWorld::ApplySettings(const PhysicsSettings& settings) {
    settings_ = settings;
    world_->SetGravity(ToB2(settings_.gravity));
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

void PhysicsWorld::AttachTo(Scene& scene) {
    scene.AddSystem(FramePhase::FixedUpdate, 0, [this, &scene] {
        Advance(scene.time().deltaTime, scene.time().fixedDeltaTime);
    });
}

int PhysicsWorld::Advance(float deltaTime, float fixedDeltaTime) {
    if (!(fixedDeltaTime > 0.0f) || !std::isfinite(deltaTime) || deltaTime <= 0.0f) return 0;
    accumulator_ += deltaTime;
    int steps = 0;
    // The small slack keeps 0.02 + 0.02 + ... from missing a step by rounding.
    while (accumulator_ + 1e-7 >= fixedDeltaTime && steps < kMaxStepsPerFrame) {
        Step(fixedDeltaTime);
        accumulator_ -= fixedDeltaTime;
        ++steps;
    }
    if (steps == kMaxStepsPerFrame && accumulator_ >= fixedDeltaTime) accumulator_ = 0.0;
    if (accumulator_ < 0.0) accumulator_ = 0.0;
    return steps;
}

void PhysicsWorld::Step(float dt) {
    if (dispatching_) {
        Log::Error("PhysicsWorld::Step called from a trigger callback; ignored");
        return;
    }
    ++stepCount_;
    SyncTransformsToBodies();
    for (HingeJoint2D* j : joints_)
        if (!j->joint_) j->TryConnect();
    world_->Step(dt, settings_.velocityIterations, settings_.positionIterations);
    WriteBodiesToTransforms();
    FindTriggerPairs();
    DispatchTriggerEvents();
}

void PhysicsWorld::SetGravity(glm::vec2 gravity) {
    if (!Finite(gravity)) { Log::Error("Physics gravity " + Format(gravity) + " is not finite; ignored"); return; }
    settings_.gravity = gravity;
    world_->SetGravity(ToB2(gravity));
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("SetLayersCollide: layers must be 0-31 (got " + std::to_string(a) + ", " + std::to_string(b) + ")");
        return;
    }
    settings_.SetLayersCollide(a, b, collide);
    for (Collider2D* c : colliders_)
        if (c->layer_ == a || c->layer_ == b) c->fixture_->Refilter();
}

size_t PhysicsWorld::bodyCount() const { return bodies_.size(); }

// --- bodies and colliders ----------------------------------------------------------

void PhysicsWorld::AddBody(b2Body* body, Component* owner, const Pose2D& pose) {
    BodyRecord r{body, owner, pose.position, pose.angle, DepthOf(owner->gameObject()), pose.mirrored, false};
    auto it = std::upper_bound(bodies_.begin(), bodies_.end(), r.depth,
                               [](int d, const BodyRecord& x) { return d < x.depth; });
    bodies_.insert(it, r);
}

PhysicsWorld::BodyRecord* PhysicsWorld::FindRecord(b2Body* body) {
    // The records are sorted by their owners' depth when added: a level holds a thousand bodies
    // or more, and a wake looks one up for every collider it attaches. Looked for among those of
    // the owner's depth first, then among all (an owner moved in the hierarchy since).
    if (auto* owner = reinterpret_cast<Component*>(body->GetUserData().pointer)) {
        const int depth = DepthOf(owner->gameObject());
        auto lo = std::lower_bound(bodies_.begin(), bodies_.end(), depth,
                                   [](const BodyRecord& x, int d) { return x.depth < d; });
        for (auto it = lo; it != bodies_.end() && it->depth == depth; ++it)
            if (it->body == body) return &*it;
    }
    for (BodyRecord& r : bodies_)
        if (r.body == body) return &r;
    return nullptr;
}

void PhysicsWorld::RemoveBody(b2Body* body) {
    if (!body) return;
    if (BodyRecord* r = FindRecord(body)) bodies_.erase(bodies_.begin() + (r - bodies_.data()));
    world_->DestroyBody(body); // the listener tells the fixtures' colliders and the joints' hinges
}

void PhysicsWorld::SyncBody(b2Body* body, const Pose2D* known) {
    BodyRecord* r = FindRecord(body);
    if (!r) return;
    Pose2D pose = known ? *known : PoseOf(*r->owner->transform());
    if (!Finite(pose.position) || !Finite(pose.angle)) return;
    r->position = pose.position;
    r->angle = pose.angle;
    body->SetTransform(ToB2(pose.position), pose.angle);
}

void PhysicsWorld::AddCollider(Collider2D* c) {
    c->worldIndex_ = colliders_.size();
    colliders_.push_back(c);
}

void PhysicsWorld::RemoveCollider(Collider2D* c) {
    size_t i = c->worldIndex_;
    if (i >= colliders_.size() || colliders_[i] != c) return;
    colliders_[i] = colliders_.back();
    colliders_[i]->worldIndex_ = i;
    colliders_.pop_back();
}

void PhysicsWorld::AddJoint(HingeJoint2D* j) {
    if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
}

void PhysicsWorld::RemoveJoint(HingeJoint2D* j) {
    joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end());
}

// --- the step -------------------------------------------------------------------------

void PhysicsWorld::SyncTransformsToBodies() {
    rebuild_.clear();
    // Nothing moves a transform while the poses are read: bones shared up the rigs' chains are
    // found once for the whole pass.
    const uint64_t pass = ++posePass_;
    for (BodyRecord& r : bodies_) {
        if (!r.body->IsEnabled()) continue;
        Pose2D pose = PoseOf(*r.owner->transform(), pass, r.memo);
        if (pose.mirrored != r.mirrored) {
            // A character turned round: its shapes are mirrored copies now (see Pose2D).
            r.mirrored = pose.mirrored;
            for (b2Fixture* f = r.body->GetFixtureList(); f; f = f->GetNext())
                if (Collider2D* c = ColliderOf(f)) rebuild_.emplace_back(c);
        }
        if (pose.position == r.position && pose.angle == r.angle) continue;
        if (!Finite(pose.position) || !Finite(pose.angle)) {
            if (!r.reportedBadPose)
                Log::Error("'" + PathOf(r.owner->gameObject()) + "' has a non-finite position " +
                           Format(pose.position) + "; its body stays where it was");
            r.reportedBadPose = true;
            continue;
        }
        r.reportedBadPose = false;
        r.position = pose.position;
        r.angle = pose.angle;
        r.body->SetTransform(ToB2(pose.position), pose.angle);
        if (!StillTriggersOnly(*r.body)) r.body->SetAwake(true);
    }
    for (Ref<Collider2D>& c : rebuild_)
        if (Collider2D* live = c.Get()) live->Refresh();
    for (Collider2D* c : colliders_) {
        int layer = c->gameObject()->layer();
        if (layer != c->layer_) {
            c->layer_ = layer;
            c->fixture_->Refilter();
        }
    }
}

void PhysicsWorld::WriteBodiesToTransforms() {
    // bodies_ is sorted by depth, so a parent's write never moves a child written before it;
    // and a transform's world matrix is first needed by the pass only after every body above it
    // has been written, so the pass can keep the matrices it finds (LocalToWorldInPass).
    const uint64_t pass = ++posePass_;
    for (BodyRecord& r : bodies_) {
        b2Body* b = r.body;
        if (b->GetType() == b2_staticBody || !b->IsEnabled() || !b->IsAwake()) continue;
        glm::vec2 p = ToGlm(b->GetPosition());
        float angle = b->GetAngle();
        if (p == r.position && angle == r.angle) continue;
        if (!Finite(p) || !Finite(angle)) continue;
        Transform* t = r.owner->transform();
        if (Transform* parent = t->parent()) {
            glm::mat4 toWorld = parent->LocalToWorldInPass(pass);
            float z = (toWorld * glm::vec4(t->localPosition, 1.0f)).z;
            t->localPosition = glm::vec3(glm::inverse(toWorld) * glm::vec4(p, z, 1.0f));
        } else {
            t->localPosition = glm::vec3(p, t->localPosition.z);
        }
        if (angle != r.angle) {
            // SetRotation(turn * rotation()), with the parent's rotation found once for the pass.
            const glm::quat turn = glm::angleAxis(angle - r.angle, glm::vec3(0, 0, 1));
            if (Transform* parent = t->parent()) {
                const glm::quat up = parent->RotationInPass(pass);
                t->localRotation = glm::normalize(glm::inverse(up) * (turn * (up * t->localRotation)));
            } else {
                t->localRotation = turn * t->localRotation;
            }
        }
        // Keep what the transform now reads, so the next step sees no move by code.
        Pose2D now = PoseOf(*t, pass, r.memo);
        r.position = now.position;
        r.angle = now.angle;
    }
}

namespace {
struct FixtureQuery final : b2QueryCallback {
    std::vector<b2Fixture*>* found = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        found->push_back(f);
        return true;
    }
};
} // namespace

bool PhysicsWorld::Touching(Collider2D* a, Collider2D* b) const {
    const b2Fixture* fa = a->fixture_;
    const b2Fixture* fb = b->fixture_;
    return Gap(fa->GetShape(), fa->GetBody()->GetTransform(), fb->GetShape(), fb->GetBody()->GetTransform()) <=
           kTouchTolerance;
}

void PhysicsWorld::FindTriggerPairs() {
    current_.clear();
    // Where the shapes of bodies that can move are, one box per layer. A trigger on a static body
    // pairs only with those (two static bodies never pair), and only with a shape whose box comes
    // within the touch tolerance of its own: a trigger far from every one of its layers has no pair
    // to find, and its query is left out. The pairs are the same; only the looking is saved.
    b2AABB reach[32];
    uint32_t reached = 0;
    for (Collider2D* c : colliders_) {
        const b2Fixture* f = c->fixture_;
        const b2Body* b = f->GetBody();
        if (b->GetType() == b2_staticBody || !b->IsEnabled() || c->layer_ < 0 || c->layer_ > 31) continue;
        const uint32_t bit = 1u << c->layer_;
        if (reached & bit) reach[c->layer_].Combine(f->GetAABB(0));
        else reach[c->layer_] = f->GetAABB(0);
        reached |= bit;
    }
    auto nearAMover = [&](const Collider2D* c) {
        b2AABB box = c->fixture_->GetAABB(0);
        const b2Vec2 margin(kReachMargin, kReachMargin);
        box.lowerBound -= margin;
        box.upperBound += margin;
        for (uint32_t rest = reached; rest; rest &= rest - 1) {
            const int layer = std::countr_zero(rest);
            if (LayersCollide(c->layer_, layer) && b2TestOverlap(box, reach[layer])) return true;
        }
        return false;
    };
    triggerQueries_ = 0;
    std::vector<b2Fixture*>& found = foundScratch_;
    FixtureQuery q;
    q.found = &found;
    for (Collider2D* c : colliders_) {
        if (!c->isTrigger_) continue;
        b2Fixture* f = c->fixture_;
        b2Body* body = f->GetBody();
        if (!body->IsEnabled()) continue;
        if (body->GetType() == b2_staticBody && !nearAMover(c)) continue;
        ++triggerQueries_;
        found.clear();
        world_->QueryAABB(&q, f->GetAABB(0));
        for (b2Fixture* of : found) {
            Collider2D* o = ColliderOf(of);
            if (!o || o == c) continue;
            b2Body* ob = of->GetBody();
            if (ob == body) continue;
            if (ob->GetType() == b2_staticBody && body->GetType() == b2_staticBody) continue;
            if (!LayersCollide(c->layer_, o->layer_)) continue;
            if (!Touching(c, o)) continue;
            Collider2D* lo = c->id_ < o->id_ ? c : o;
            Collider2D* hi = lo == c ? o : c;
            current_.push_back({uint64_t(lo->id_) << 32 | hi->id_, Ref<Collider2D>(lo), Ref<Collider2D>(hi)});
        }
    }
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const TriggerPair& x, const TriggerPair& y) { return x.key == y.key; }),
                   current_.end());
    // Merge the sorted lists: new pairs enter, kept pairs stay, missing pairs exit.
    enters_.clear();
    stays_.clear();
    exits_.clear();
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < current_.size()) {
        if (j == current_.size() || (i < pairs_.size() && pairs_[i].key < current_[j].key)) {
            exits_.push_back(pairs_[i++]);
        } else if (i == pairs_.size() || current_[j].key < pairs_[i].key) {
            enters_.push_back(current_[j++]);
        } else {
            stays_.push_back(current_[j]);
            ++i;
            ++j;
        }
    }
    pairs_.swap(current_);
}

void PhysicsWorld::DispatchTriggerEvents() {
    dispatching_ = true;
    for (const TriggerPair& p : exits_) {
        // A destroyed side is told nothing; the survivor hears of it with a null `other`.
        if (Collider2D* a = p.a.Get()) Deliver(kExit, a, p.b);
        if (Collider2D* b = p.b.Get()) Deliver(kExit, b, p.a);
    }
    unentered_.clear();
    for (const TriggerPair& p : enters_) {
        // An earlier listener destroyed one side: neither hears of this pair, now or later.
        if (!p.a || !p.b) { unentered_.push_back(p.key); continue; }
        Deliver(kEnter, p.a.Get(), p.b);
        if (Collider2D* b = p.b.Get(); b && p.a) Deliver(kEnter, b, p.a);
    }
    for (const TriggerPair& p : stays_) {
        if (!p.a || !p.b) continue;
        Deliver(kStay, p.a.Get(), p.b);
        if (Collider2D* b = p.b.Get(); b && p.a) Deliver(kStay, b, p.a);
    }
    for (uint64_t key : unentered_) {
        auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                                   [](const TriggerPair& x, uint64_t k) { return x.key < k; });
        if (it != pairs_.end() && it->key == key) pairs_.erase(it);
    }
    dispatching_ = false;
}

bool PhysicsWorld::Listens(const Component& c) {
    const std::type_info* type = &typeid(c);
    auto it = std::lower_bound(listenerTypes_.begin(), listenerTypes_.end(), type,
                               [](const auto& entry, const std::type_info* t) { return std::less<>()(entry.first, t); });
    if (it != listenerTypes_.end() && it->first == type) return it->second;
    const bool listens = dynamic_cast<const ITriggerListener*>(&c) != nullptr;
    listenerTypes_.insert(it, {type, listens});
    return listens;
}

void PhysicsWorld::Deliver(int kind, Collider2D* self, const Ref<Collider2D>& other) {
    listenerScratch_.clear();
    GameObject* own = self->gameObject();
    Rigidbody2D* rb = self->attachedRigidbody();
    GameObject* bodyObject = rb ? rb->gameObject() : nullptr;
    for (GameObject* g : {own, bodyObject == own ? nullptr : bodyObject}) {
        if (!g) continue;
        for (const auto& comp : g->components())
            if (Listens(*comp))
                if (auto* l = dynamic_cast<ITriggerListener*>(comp.get())) listenerScratch_.push_back({Ref<Component>(comp.get()), l});
    }
    // Resolve again before each call: an earlier listener may have destroyed anything.
    for (size_t i = 0; i < listenerScratch_.size(); ++i) {
        Component* comp = listenerScratch_[i].component.Get();
        if (!comp || !comp->IsActiveAndEnabled()) continue;
        ITriggerListener* l = listenerScratch_[i].listener;
        Collider2D* o = other.Get();
        if (kind == kEnter) { if (o) l->OnTriggerEnter2D(o); }
        else if (kind == kStay) { if (o) l->OnTriggerStay2D(o); }
        else l->OnTriggerExit2D(o);
    }
}

// --- queries --------------------------------------------------------------------------

namespace {

struct CastCollector final : b2RayCastCallback {
    LayerMask mask;
    bool closest = false;
    std::vector<RaycastHit2D>* hits = nullptr;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = ColliderOf(f);
        if (!c || !mask.Contains(c->gameObject()->layer())) return -1.0f; // skip, go on
        RaycastHit2D h;
        h.collider = c;
        h.point = ToGlm(point);
        h.normal = ToGlm(normal);
        h.fraction = fraction;
        if (closest) {
            if (hits->empty()) hits->push_back(h);
            else if (fraction < hits->front().fraction) hits->front() = h;
            return fraction; // clip the ray to this hit
        }
        hits->push_back(h);
        return 1.0f;
    }
};

bool CheckCast(glm::vec2 a, glm::vec2 b, const char* what) {
    if (Finite(a) && Finite(b)) return true;
    Log::Error(std::string(what) + " from " + Format(a) + " to " + Format(b) + " is not finite; no hits");
    return false;
}

} // namespace

size_t PhysicsWorld::LinecastAll(glm::vec2 start, glm::vec2 end, LayerMask mask, std::vector<RaycastHit2D>& out) {
    out.clear();
    if (!CheckCast(start, end, "Line cast")) return 0;
    glm::vec2 d = end - start;
    float length = glm::length(d);
    if (!(length > 0.0f)) return 0; // Box2D cannot cast a zero-length ray
    CastCollector cb;
    cb.mask = mask;
    cb.hits = &out;
    world_->RayCast(&cb, ToB2(start), ToB2(end));
    for (RaycastHit2D& h : out) h.distance = h.fraction * length;
    std::sort(out.begin(), out.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
        if (x.fraction != y.fraction) return x.fraction < y.fraction;
        return x.collider.Get()->id_ < y.collider.Get()->id_;
    });
    return out.size();
}

std::optional<RaycastHit2D> PhysicsWorld::Linecast(glm::vec2 start, glm::vec2 end, LayerMask mask) {
    if (!CheckCast(start, end, "Line cast")) return std::nullopt;
    glm::vec2 d = end - start;
    float length = glm::length(d);
    if (!(length > 0.0f)) return std::nullopt;
    std::vector<RaycastHit2D>& hits = castScratch_;
    hits.clear();
    CastCollector cb;
    cb.mask = mask;
    cb.closest = true;
    cb.hits = &hits;
    world_->RayCast(&cb, ToB2(start), ToB2(end));
    if (hits.empty()) return std::nullopt;
    RaycastHit2D h = hits.front();
    h.distance = h.fraction * length;
    return h;
}

std::optional<RaycastHit2D> PhysicsWorld::Raycast(glm::vec2 origin, glm::vec2 direction, float distance,
                                                  LayerMask mask) {
    if (!Finite(origin) || !Finite(direction) || !Finite(distance)) {
        Log::Error("Ray cast from " + Format(origin) + " along " + Format(direction) + " is not finite; no hit");
        return std::nullopt;
    }
    float len = glm::length(direction);
    if (!(len > 0.0f) || !(distance > 0.0f)) return std::nullopt;
    return Linecast(origin, origin + direction / len * distance, mask);
}

size_t PhysicsWorld::OverlapCircleAll(glm::vec2 center, float radius, LayerMask mask,
                                      std::vector<Ref<Collider2D>>& out) {
    out.clear();
    if (!Finite(center) || !Finite(radius) || radius < 0.0f) {
        Log::Error("Circle overlap at " + Format(center) + " with radius " + std::to_string(radius) +
                   " is not valid; no hits");
        return 0;
    }
    std::vector<b2Fixture*>& found = foundScratch_;
    std::vector<std::pair<float, Collider2D*>>& near = nearScratch_;
    found.clear();
    near.clear();
    FixtureQuery q;
    q.found = &found;
    b2AABB box;
    box.lowerBound = ToB2(center - glm::vec2(radius));
    box.upperBound = ToB2(center + glm::vec2(radius));
    world_->QueryAABB(&q, box);
    b2CircleShape probe;
    probe.m_radius = 0.0f; // a point; the radius is added below so circles and polygons are treated alike
    b2Transform at(ToB2(center), b2Rot(0.0f));
    for (b2Fixture* f : found) {
        Collider2D* c = ColliderOf(f);
        if (!c || !mask.Contains(c->gameObject()->layer())) continue;
        float gap = Gap(&probe, at, f->GetShape(), f->GetBody()->GetTransform());
        if (gap <= radius + kTouchTolerance) near.emplace_back(gap, c);
    }
    std::sort(near.begin(), near.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second->id_ < y.second->id_;
    });
    for (auto& [gap, c] : near) out.emplace_back(c);
    return out.size();
}

size_t PhysicsWorld::OverlapPointAll(glm::vec2 point, LayerMask mask, std::vector<Ref<Collider2D>>& out) {
    return OverlapCircleAll(point, 0.0f, mask, out);
}

} // namespace engine
