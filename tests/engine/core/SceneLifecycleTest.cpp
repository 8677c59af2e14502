/*
 * Runs small object trees through an engine and compares what the scene did with an exact expected
 * result. In the hook tests, probe components append their label and hook name to one shared
 * journal. Frames are ticked by hand and the journal is compared as a whole, so an extra, missing
 * or reordered call fails. The destruction tests hold references across a frame, because a plain
 * destroy lands at the end of the frame and not at the call. The transform tests read the same
 * pose by different routes, mostly bit for bit, and count rebuilds to see how far a move reaches.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Records every hook it receives into a shared journal.
struct Probe : Component {
    // The constructor below suppresses the implicit default one, so it is asked for again. A probe
    // made this way has no journal and records nothing.
    Probe() = default;
    Probe(std::vector<std::string>* j, std::string l) : journal(j), label(std::move(l)) {}
    std::vector<std::string>* journal = nullptr;
    std::string label;
    // The entry is label, dot, hook: a probe labelled "a" that wakes writes "a.Awake". With a null
    // journal the call does nothing.
    void Note(const char* hook) { if (journal) journal->push_back(label + "." + hook); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Journal and label go in through the constructor because Awake and OnEnable can run inside
// AddComponent; set afterwards, they would miss those first entries. The component keeps the
// journal's address, so the vector must outlive it.
Probe* AddProbe(GameObject* g, std::vector<std::string>& journal, std::string label) {
    return g->AddComponent<Probe>(&journal, std::move(label));
}

class SceneTest : public ::testing::Test {
protected:
    std::vector<std::string> journal; // outlives the engine: teardown hooks still write to it
    Engine engine;
    // Members are initialised in declaration order, so this must stay below engine: placed above
    // it, scene() would be called on an engine not yet constructed.
    Scene& scene = engine.scene();
    // Passes a fixed step of a sixtieth of a second instead of reading a clock.
    void Frame() { engine.Tick(1.0f / 60.0f); }
};

// Walks one component through its whole life and checks the full sequence once at the end, so a
// hook that fires in the wrong phase shows up as a shifted entry.
TEST_F(SceneTest, HooksRunInPhaseOrder) {
    GameObject* g = scene.CreateObject("A");
    // Hooks of a component added to an active object: Awake and OnEnable at once.
    AddProbe(g, journal, "a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    // The first frame runs Start ahead of Update. The second adds just Update and LateUpdate,
    // since Start runs once.
    Frame();
    Frame();
    // Going off and on between two frames gives one OnDisable and one OnEnable, and no second
    // Start.
    g->SetActive(false);
    g->SetActive(true);
    scene.Destroy(g);
    EXPECT_TRUE(g->activeInHierarchy()); // deferred: still alive until the end of the frame
    Frame();
    // The first row covers the add and two frames. The second is the toggle followed by the frame
    // after the destroy call, in which the object still gets Update and LateUpdate. The last is
    // the destroy itself, landing after LateUpdate with OnDisable ahead of OnDestroy.
    std::vector<std::string> expected = {"a.Awake", "a.OnEnable", "a.Start",  "a.Update",  "a.LateUpdate", "a.Update", "a.LateUpdate",
                                         "a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate",
                                         "a.OnDisable", "a.OnDestroy"};
    EXPECT_EQ(journal, expected);
}

TEST_F(SceneTest, InactiveObjectDefersAwakeUntilActivated) {
    GameObject* g = scene.CreateObject("A");
    // Must come before the probe is added: on an active object Awake and OnEnable would already
    // fire inside AddProbe.
    g->SetActive(false);
    AddProbe(g, journal, "a");
    Frame();
    EXPECT_TRUE(journal.empty());
    g->SetActive(true);
    Frame();
    std::vector<std::string> expected = {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"};
    EXPECT_EQ(journal, expected);
}

// A hidden tree made ready ahead of its showing (a panel): Awaken wakes it, parent first,
// and enables nothing; showing it later enables it without waking it again.
TEST_F(SceneTest, AwakenWakesAHiddenTreeOnceAndEnablesNothing) {
    GameObject* g = scene.CreateObject("Panel");
    g->SetActive(false);
    // The button's own active flag is untouched; it is hidden just because its parent is.
    GameObject* child = scene.CreateObject("Button", g->transform());
    AddProbe(g, journal, "panel");
    AddProbe(child, journal, "button");
    scene.Awaken(g);
    Frame();
    // The frame in between adds nothing: woken components in a hidden tree get neither Start nor
    // Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"panel.Awake", "button.Awake"}));
    EXPECT_FALSE(g->activeInHierarchy());
    journal.clear();
    scene.Awaken(g); // already awake: nothing
    g->SetActive(true);
    Frame();
    // Each phase finishes for the whole tree before the next begins, so both Starts come before
    // either Update, and the parent goes first within each phase.
    EXPECT_EQ(journal, (std::vector<std::string>{"panel.OnEnable", "button.OnEnable", "panel.Start", "button.Start",
                                                 "panel.Update", "button.Update", "panel.LateUpdate", "button.LateUpdate"}));
}

TEST_F(SceneTest, DisabledComponentGetsAwakeButNoEnableOrUpdate) {
    GameObject* g = scene.CreateObject("A");
    g->SetActive(false);
    Probe* p = AddProbe(g, journal, "a");
    // Switched off while the object is still inactive, so the later activation finds the component
    // disabled and has no OnEnable to send.
    p->SetEnabled(false);
    g->SetActive(true);
    Frame();
    // Awake depends on the object becoming active, not on the component's enabled flag. OnEnable,
    // Start and the frame hooks wait for both.
    EXPECT_EQ(journal, std::vector<std::string>{"a.Awake"});
    // Start was held back, not lost: it runs in the first frame that finds the component enabled.
    p->SetEnabled(true);
    Frame();
    std::vector<std::string> expected = {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"};
    EXPECT_EQ(journal, expected);
}

TEST_F(SceneTest, DeactivatingAParentDisablesChildrenParentFirst) {
    GameObject* parent = scene.CreateObject("P");
    GameObject* child = scene.CreateObject("C", parent->transform());
    AddProbe(parent, journal, "p");
    AddProbe(child, journal, "c");
    // Drops the Awake and OnEnable entries from the two adds, so the comparison below sees just
    // the toggles.
    journal.clear();
    parent->SetActive(false);
    // The child's own flag stays true while its state in the hierarchy follows the parent. That
    // difference is what brings the child back when the parent is activated again.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    // No frame has run, so these four entries come straight from the SetActive calls. Enabling
    // keeps the parent-first order; it does not reverse the order of disabling.
    std::vector<std::string> expected = {"p.OnDisable", "c.OnDisable", "p.OnEnable", "c.OnEnable"};
    EXPECT_EQ(journal, expected);
}

TEST_F(SceneTest, ComponentsAddedDuringUpdateStartNextFrame) {
    struct Spawner : Component {
        std::vector<std::string>* journal = nullptr;
        bool done = false;
        void Update() override {
            // Without this guard each frame would add one more probe and the expected journal
            // could not match.
            if (done) return;
            done = true;
            AddProbe(gameObject(), *journal, "late");
        }
    };
    GameObject* g = scene.CreateObject("A");
    // Setting the journal after AddComponent is early enough here, because it is first read in
    // Update, which waits for a frame.
    g->AddComponent<Spawner>()->journal = &journal;
    Frame();
    // The probe is added in the Update phase, yet it gets no LateUpdate in that same frame. Its
    // frame hooks wait until it has had Start.
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    Frame();
    std::vector<std::string> expected = {"late.Awake", "late.OnEnable", "late.Start", "late.Update",
                                         "late.LateUpdate"};
    EXPECT_EQ(journal, expected);
}

// Types for the hooks a component's type overrides (the scene calls only those).
struct UpdatesOnly : Component {
    std::vector<std::string>* journal = nullptr;
    std::string label;
    // There is no null check here, so the journal must be set before the first frame that reaches
    // this component.
    void Update() override { journal->push_back(label + ".Update"); }
};
// Has no Update, so it must take no part in that phase even when it was added before components
// that do.
struct LateUpdatesOnly : Component {
    std::vector<std::string>* journal = nullptr;
    std::string label;
    void LateUpdate() override { journal->push_back(label + ".LateUpdate"); }
};
// Overrides nothing itself; the hook has to be found through its base.
struct InheritsUpdate : UpdatesOnly {};
// Its override is protected, so code outside the class cannot name it, and finding the hook must
// not depend on doing so. The journal may be null because the registry creates the component
// without one.
struct HidesItsUpdate : Component {
    std::vector<std::string>* journal = nullptr;
protected:
    void Update() override { if (journal) journal->push_back("hidden.Update"); }
};
// Overrides a hook that does not run per frame, so its mask must stay 0, the same as for a bare
// Component.
struct NoFrameHooks : Component {
    void Awake() override {}
};

TEST(ComponentHooksTest, ATypeHasTheFrameHooksItOrABaseOverrides) {
    constexpr uint8_t U = Component::kUpdateHook, L = Component::kLateUpdateHook;
    EXPECT_EQ(Component::HooksOf<Component>(), 0);
    EXPECT_EQ(Component::HooksOf<NoFrameHooks>(), 0);
    EXPECT_EQ(Component::HooksOf<UpdatesOnly>(), U);
    EXPECT_EQ(Component::HooksOf<LateUpdatesOnly>(), L);
    EXPECT_EQ(Component::HooksOf<InheritsUpdate>(), U);
    EXPECT_EQ(Component::HooksOf<HidesItsUpdate>(), U); // a protected override still counts
    // Probe also overrides Awake, Start, OnEnable and others, yet just the two frame hooks show in
    // the mask.
    EXPECT_EQ(Component::HooksOf<Probe>(), U | L);
}

TEST_F(SceneTest, EachFrameHookRunsOnItsTypesInTheOrderTheyWereAddedThroughDestroysAndRegistry) {
    engine.types().Add<HidesItsUpdate>("HidesItsUpdate");
    GameObject* g = scene.CreateObject("A");
    // Many added and most destroyed: the scene's lists drop their holes and keep the order.
    std::vector<Component*> doomed;
    // Fills the scene with 100 components to be destroyed: 34 without frame hooks, 33 probes and
    // 33 with Update alone. The ones that leave therefore sit in different hook lists, or in none.
    for (int i = 0; i < 100; ++i) {
        if (i % 3 == 0) doomed.push_back(g->AddComponent<NoFrameHooks>());
        else if (i % 3 == 1) doomed.push_back(AddProbe(g, journal, "x"));
        else { auto* u = g->AddComponent<UpdatesOnly>(); u->journal = &journal; u->label = "x"; doomed.push_back(u); }
        // The survivors go in after 41 doomed components (i from 0 to 40) and before the other 59,
        // so entries vanish on both sides of them. A compaction that swapped the last entry into a
        // hole would break the order.
        if (i == 40) {
            auto* late = g->AddComponent<LateUpdatesOnly>();
            late->journal = &journal;
            late->label = "late";
            AddProbe(g, journal, "probe");
            // The registry returns an owning pointer to the base type, hence the cast. The journal
            // is set before the move below, which gives that pointer away.
            auto hidden = engine.types().Find("HidesItsUpdate")->create();
            static_cast<HidesItsUpdate*>(hidden.get())->journal = &journal;
            g->AddComponent(std::move(hidden), nullptr);
            auto* first = g->AddComponent<InheritsUpdate>();
            first->journal = &journal;
            first->label = "inherits";
        }
    }
    for (Component* c : doomed) scene.Destroy(c);
    Frame(); // the destroys land at the end of this frame
    // The frame above still ran the doomed components, so its entries go, along with the Awake
    // entries from the adds. What follows comes from the survivors alone.
    journal.clear();
    Frame();
    // Within each phase the order is that of adding. "late" was added first of the four but has no
    // Update, so it first appears at the head of the LateUpdate phase.
    EXPECT_EQ(journal, (std::vector<std::string>{"probe.Update", "hidden.Update", "inherits.Update", "late.LateUpdate",
                                                 "probe.LateUpdate"}));
}

TEST_F(SceneTest, DestroyTakesChildrenAndInvalidatesReferences) {
    GameObject* parent = scene.CreateObject("P");
    GameObject* child = scene.CreateObject("C", parent->transform());
    Probe* childProbe = AddProbe(child, journal, "c");
    // References to the objects, a component and a transform are taken before the destroy, so each
    // must notice that its target has gone.
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Probe> probeRef(childProbe);
    Ref<Transform> transformRef(child->transform());
    scene.Destroy(parent);
    // Just the parent was named in the destroy. The child goes with it, but not before the frame
    // ends.
    EXPECT_TRUE(childRef);
    Frame();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(probeRef.Get(), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    // Reused handle slots never revive an old reference.
    GameObject* fresh = scene.CreateObject("Fresh");
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(Ref<GameObject>(fresh));
}

TEST_F(SceneTest, DestroyingAComponentKeepsTheObject) {
    GameObject* g = scene.CreateObject("A");
    Probe* p = AddProbe(g, journal, "a");
    Ref<Probe> ref(p);
    scene.Destroy(p);
    // Destroying a component is deferred in the same way as destroying an object.
    EXPECT_TRUE(ref);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(g->GetComponent<Probe>(), nullptr);
    EXPECT_NE(g->transform(), nullptr);
}

TEST_F(SceneTest, DestroyImmediateDuringUpdateIsSafe) {
    struct Killer : Component {
        Ref<GameObject> victim;
        void Update() override {
            // Removes another object while this frame's Updates are still running. The reference
            // goes empty with its target, so Get returns null in the second frame and nothing is
            // destroyed twice.
            if (GameObject* v = victim.Get()) scene().DestroyImmediate(v);
        }
    };
    GameObject* a = scene.CreateObject("A");
    GameObject* b = scene.CreateObject("B");
    AddProbe(b, journal, "b");
    a->AddComponent<Killer>()->victim = b;
    Frame();
    Frame();
    EXPECT_EQ(scene.Find("B"), nullptr);
    // The immediate route still sends OnDestroy to the victim's components.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "b.OnDestroy"), journal.end());
}

TEST_F(SceneTest, ParentingKeepsOrResetsWorldPose) {
    GameObject* parent = scene.CreateObject("P");
    parent->transform()->localPosition = {10, 0, 0};
    parent->transform()->SetLocalEulerAngles({0, 0, 90});
    GameObject* kept = scene.CreateObject("K");
    kept->transform()->localPosition = {1, 2, 0};
    // True keeps the world pose and works out a new local one. The parent sits at (10, 0) turned
    // 90 degrees, so world (1, 2) becomes local (2, 9).
    kept->transform()->SetParent(parent->transform(), true);
    EXPECT_NEAR(kept->transform()->position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(kept->transform()->position().y, 2.0f, 1e-5f);
    GameObject* local = scene.CreateObject("L");
    local->transform()->localPosition = {1, 0, 0};
    // False keeps the local values. Local (1, 0) turned by the parent's 90 degrees is (0, 1), and
    // the parent's offset puts it at world (10, 1).
    local->transform()->SetParent(parent->transform(), false);
    EXPECT_NEAR(local->transform()->position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(local->transform()->position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(local->transform()->eulerAngles().z, 90.0f, 1e-3f);
    // "K" was attached first and holds index 0. Moving "L" to the front changes the order of the
    // children, but finding "K" by name still works.
    EXPECT_EQ(local->transform()->GetSiblingIndex(), 1);
    local->transform()->SetAsFirstSibling();
    EXPECT_EQ(parent->transform()->GetChild(0), local->transform());
    EXPECT_EQ(parent->transform()->Find("K"), kept->transform());
}

TEST_F(SceneTest, ComponentsInChildrenAreDepthFirstParentFirst) {
    GameObject* root = scene.CreateObject("R");
    GameObject* a = scene.CreateObject("A", root->transform());
    GameObject* a1 = scene.CreateObject("A1", a->transform());
    GameObject* b = scene.CreateObject("B", root->transform());
    for (GameObject* g : {root, a, a1, b}) AddProbe(g, journal, g->name());
    // Switched off after its probe was added, so the component exists and differs from the others
    // just in being inactive.
    b->SetActive(false);
    std::vector<std::string> order;
    for (Probe* p : root->GetComponentsInChildren<Probe>(false)) order.push_back(p->label);
    EXPECT_EQ(order, (std::vector<std::string>{"R", "A", "A1"}));
    order.clear();
    for (Probe* p : root->GetComponentsInChildren<Probe>(true)) order.push_back(p->label);
    EXPECT_EQ(order, (std::vector<std::string>{"R", "A", "A1", "B"}));
    // The search by type gives the root's probe, and the count of 4 includes the one on the
    // inactive object.
    EXPECT_EQ(scene.FindObjectOfType<Probe>()->label, "R");
    EXPECT_EQ(scene.CountObjectsOfType<Probe>(), 4u);
}

TEST_F(SceneTest, ApplicationHooksReachActiveComponents) {
    struct AppProbe : Component {
        // True adds 1 and false takes 1 away, so after a single call the value shows which
        // argument arrived, and 0 means that no call came.
        int focus = 0, pause = 0, quit = 0;
        void OnApplicationFocus(bool f) override { focus += f ? 1 : -1; }
        void OnApplicationPause(bool p) override { pause += p ? 1 : -1; }
        void OnApplicationQuit() override { ++quit; }
    };
    auto* p = scene.CreateObject("A")->AddComponent<AppProbe>();
    // No frame has run since the component was added: the three hooks are delivered inside the
    // Send calls and do not wait for Start.
    scene.SendApplicationFocus(false);
    scene.SendApplicationPause(true);
    scene.SendApplicationQuit();
    EXPECT_EQ(p->focus, -1);
    EXPECT_EQ(p->pause, 1);
    EXPECT_EQ(p->quit, 1);
}

} // namespace

namespace {

TEST(TransformEulerTest, TurnsReadBackAsTheAnglesThatMadeThem) {
    // A figure turned round (yaw 180) and tilted reads back as yaw 180, never as pitch + roll 180.
    const glm::vec3 cases[] = {{0, 180, 0}, {0, 180, 30}, {0, 0, 350}, {20, 90, 10}, {0, 270, 45}, {300, 0, 0}};
    // Angles must come back in the 0 to 360 form they went in with: 350 returned as -10, or 300 as
    // -60, would fail although the rotation is the same.
    for (const glm::vec3& e : cases) {
        glm::vec3 back = Transform::ToEuler(Transform::FromEuler(e));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], e[i], 1e-3f) << e.x << "," << e.y << "," << e.z;
    }
    // z rolls first, then y turns: a 90 degree roll of a figure turned round tips its up axis to +x.
    glm::vec3 up = Transform::FromEuler({0, 180, 90}) * glm::vec3(0, 1, 0);
    // Rolling +y by 90 degrees about z gives -x, and the half turn about y takes that to +x. In
    // the other order the half turn leaves +y alone and the roll ends at -x.
    EXPECT_NEAR(up.x, 1.0f, 1e-5f);
    EXPECT_NEAR(up.y, 0.0f, 1e-5f);
}

} // namespace

namespace {

// A chain of `links` transforms, each the child of the one before, moved `step` along x and
// `rise` up and turned `turn` degrees more than the last; the links `flipped` says are turned
// half round about y as well (a mirrored limb).
template <class Flipped>
std::vector<Transform*> TurnedChain(Scene& scene, int links, float step, float rise, float turn, Flipped flipped) {
    // Filled root first, so an index is also the depth of the link and back() is the leaf. The
    // scene owns the objects; these pointers are good while they live.
    std::vector<Transform*> chain;
    Transform* parent = nullptr;
    for (int i = 0; i < links; ++i) {
        GameObject* g = scene.CreateObject("link" + std::to_string(i));
        if (parent) g->transform()->SetParent(parent, false);
        g->transform()->localPosition = {step * float(i), rise, 0.0f};
        // The turn is local, so it adds up along the chain. With 7.5 the first link turns 7.5
        // degrees against its parent and the twelfth 90.
        g->transform()->localRotation = Transform::FromEuler({0.0f, flipped(i) ? 180.0f : 0.0f, turn * float(i + 1)});
        chain.push_back(g->transform());
        parent = g->transform();
    }
    return chain;
}

TEST(TransformPassTest, APassFindsTheSameWorldPoseBitForBitAndANewPassSeesMoves) {
    Engine engine;
    Scene& scene = engine.scene();
    // A chain as deep as a rig's arm, each link turned and moved a little.
    std::vector<Transform*> chain = TurnedChain(scene, 12, 0.3f, 0.1f, 7.5f, [](int i) { return i % 4 == 0; });
    // Exact comparison with no tolerance. It treats 0 and -0 as equal, unlike the byte comparison
    // in the rebuild test below.
    auto same = [](const glm::quat& a, const glm::quat& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; };
    // Pass 0 is tried on transforms not yet read in any pass, so a fresh transform must not count
    // as one already worked out for pass 0.
    for (uint64_t pass : {uint64_t(0), uint64_t(1)})
        for (Transform* t : chain) {
            EXPECT_TRUE(same(t->RotationInPass(pass), t->rotation())) << t->gameObject()->name() << " pass " << pass;
            EXPECT_EQ(t->LocalToWorldInPass(pass), t->LocalToWorld()) << t->gameObject()->name() << " pass " << pass;
        }
    // Moves a link in the middle after pass 1 has read the whole chain, so the leaf's kept pose
    // and its true one now differ.
    chain[3]->localRotation = Transform::FromEuler({0.0f, 0.0f, 40.0f});
    const glm::quat kept = chain.back()->RotationInPass(1); // the pass kept what it found
    EXPECT_FALSE(same(kept, chain.back()->rotation()));
    // A number not used before makes the pose be worked out again. A caller that moves something
    // must therefore go on to a new pass to see it.
    EXPECT_TRUE(same(chain.back()->RotationInPass(2), chain.back()->rotation()));
}

TEST(TransformPassTest, APoseBelowAKnownAncestorIsTheWorldPoseBitForBit) {
    Engine engine;
    Scene& scene = engine.scene();
    std::vector<Transform*> chain;
    Transform* parent = nullptr;
    for (int i = 0; i < 10; ++i) {
        GameObject* g = scene.CreateObject("link" + std::to_string(i));
        if (parent) g->transform()->SetParent(parent, false);
        g->transform()->localPosition = {0.7f * float(i), -0.2f, 0.01f * float(i)};
        g->transform()->localRotation = Transform::FromEuler({0.0f, i % 3 == 0 ? 180.0f : 0.0f, 11.0f * float(i + 1)});
        // Odd links are scaled 1.1 in x and the others 1.0, with 0.9 in y throughout. Unequal
        // scale under rotation makes the matrix product sensitive to its order.
        g->transform()->localScale = {1.0f + 0.1f * float(i % 2), 0.9f, 1.0f};
        chain.push_back(g->transform());
        parent = g->transform();
    }
    Transform* stranger = scene.CreateObject("stranger")->transform();
    stranger->localPosition = {5.0f, 5.0f, 0.0f};
    auto same = [](const glm::quat& a, const glm::quat& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; };
    // Every ancestor (the object itself included), and one that is not above it at all.
    for (size_t a = 0; a < chain.size(); ++a)
        for (size_t i = a; i < chain.size(); ++i) {
            const Transform& ancestor = *chain[a];
            // Given the ancestor's true pose, the shorter walk must do the same arithmetic as the
            // full one. When i equals a, the pose passed in is itself the answer.
            EXPECT_EQ(chain[i]->LocalToWorldBelow(ancestor, ancestor.LocalToWorld()), chain[i]->LocalToWorld())
                << "link " << i << " below " << a;
            EXPECT_TRUE(same(chain[i]->RotationBelow(ancestor, ancestor.rotation()), chain[i]->rotation()))
                << "link " << i << " below " << a;
        }
    // The matrix passed here is not the stranger's pose. The result would be wrong if it were
    // used, so a match shows that the walk went to the root and ignored it.
    EXPECT_EQ(chain.back()->LocalToWorldBelow(*stranger, glm::mat4(2.0f)), chain.back()->LocalToWorld());
    EXPECT_TRUE(same(chain.back()->RotationBelow(*stranger, glm::quat(0, 1, 0, 0)), chain.back()->rotation()));
    // The ancestor's pose is taken as given, not read again: the chain below it is built on it.
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), glm::vec3(100.0f, 0.0f, 0.0f)) * chain[4]->LocalToWorld();
    // A shift applied in world space on the left of link 4's pose reaches the leaf unchanged, so
    // the x values differ by 100. The tolerance covers rounding at that larger size.
    EXPECT_NEAR(chain.back()->LocalToWorldBelow(*chain[4], moved)[3].x, chain.back()->LocalToWorld()[3].x + 100.0f, 1e-3f);
}

} // namespace

namespace {

// The world pose each transform keeps: worked out again for what moved and everything below it,
// nothing above, and always what a walk from the root reads, bit for bit.
TEST(TransformWorldTest, AMoveRebuildsTheMovedLinkAndBelowOnlyAndReadsAsAWalkFromTheRoot) {
    Engine engine;
    Scene& scene = engine.scene();
    std::vector<Transform*> chain = TurnedChain(scene, 8, 0.4f, 0.2f, 9.0f, [](int i) { return i == 2; });
    Transform* stranger = scene.CreateObject("stranger")->transform();
    stranger->localPosition = {3.0f, -1.0f, 0.0f};
    // Compares bytes, so 0 and -0 differ for rotations. The matrices below are compared with ==,
    // which takes the two as equal.
    auto same = [](const glm::quat& a, const glm::quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    // A walk from the root that keeps nothing: LocalToWorldBelow an ancestor that is not above.
    auto checkAgainstWalk = [&](const char* what) {
        for (Transform* t : chain) {
            // The stranger is not above the chain and the matrix given for it is not its pose, so
            // this side comes from the links' local values alone.
            EXPECT_EQ(t->LocalToWorld(), t->LocalToWorldBelow(*stranger, glm::mat4(3.0f))) << what << " " << t->gameObject()->name();
            EXPECT_TRUE(same(t->rotation(), t->RotationBelow(*stranger, glm::quat(0, 1, 0, 0)))) << what << " " << t->gameObject()->name();
        }
    };
    // Builds each link's world pose once before the counters are read, so the first case does not
    // count that initial work as its own.
    checkAgainstWalk("first read");
    struct Case {
        const char* what;
        size_t moved; // the first link whose pose changes; chain.size() for none
        std::function<void()> move;
    };
    // The cases run in order on one chain and their changes stay. Setting a value to itself, or
    // moving and restoring it, must cost no rebuild, so writing alone does not count as a change.
    // Turning 0 into -0 must cost one, although == calls them equal. Changing parent and returning
    // also rebuilds from that link down.
    const Case cases[] = {
        {"nothing moves", chain.size(), [] {}},
        {"the root moves", 0, [&] { chain[0]->localPosition.x += 1.0f; }},
        {"a middle link turns", 3, [&] { chain[3]->localRotation = Transform::FromEuler({0.0f, 0.0f, 40.0f}); }},
        {"a link is scaled", 5, [&] { chain[5]->localScale = {1.0f, -1.0f, 1.0f}; }},
        {"a zero turns negative", 4, [&] { chain[4]->localPosition.z = -0.0f; }},
        {"the leaf moves", 7, [&] { chain[7]->localPosition.y = 2.5f; }},
        {"a link is set to what it holds", chain.size(), [&] { chain[6]->localRotation = glm::quat(chain[6]->localRotation); }},
        {"a link changes parent", 2, [&] { chain[2]->SetParent(stranger, false); chain[2]->SetParent(chain[1], false); }},
        {"a move and back", chain.size(), [&] {
             // The old value is saved and put back because adding 1 and subtracting it again may
             // not give the same bits, which would count as a move.
             const glm::vec3 was = chain[1]->localPosition;
             chain[1]->localPosition.x += 1.0f;
             chain[1]->localPosition = was;
         }},
    };
    for (const Case& c : cases) {
        std::vector<uint64_t> before;
        for (Transform* t : chain) before.push_back(t->worldBuilds());
        c.move();
        // The first read may rebuild; the two after it must find the pose still good, or the count
        // below would exceed one.
        for (int read = 0; read < 3; ++read) checkAgainstWalk(c.what);
        // The counters keep growing, so differences are compared. When link 3 turns, links 0 to 2
        // must show 0 and links 3 to 7 must show 1. A moved index of 8 lies past the end, so 0 is
        // expected for the whole chain.
        for (size_t i = 0; i < chain.size(); ++i)
            EXPECT_EQ(chain[i]->worldBuilds() - before[i], i >= c.moved ? 1u : 0u) << c.what << ", link " << i;
    }
}

} // namespace
