/*
 * Checks how long message subscriptions last when components own them, and how a two-level
 * dictionary creates its inner level. One listener subscribes when it awakes and stays until it is
 * destroyed; the other follows enabling and disabling. The streams are reached as static members
 * of RxManager, not through an engine object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "foundation/MultiKeyDictionary.h"
#include "foundation/RxManager.h"

using namespace slowshot;

using namespace engine;

namespace {

// A panel that hears notices for as long as it exists, hidden or not.
struct NoticeListener : Component {
    std::vector<std::string> heard;
    void Awake() override {
        // The callback captures this, so AddTo has to end the subscription together with the
        // component.
        RxManager::ActionNotice.Subscribe([this](const std::string& m) { heard.push_back(m); }).AddTo(this);
    }
};

// Listens only while enabled, like the character preview listening for the gun.
struct GunListener : Component {
    std::vector<int> heard;
    Subscription sub;
    void OnEnable() override { sub = RxManager::SetCurrentGun.Subscribe([this](const int& id) { heard.push_back(id); }); }
    void OnDisable() override { sub.Dispose(); }
};

TEST(RxManagerTest, SubscriptionsFollowTheirOwnersLifetime) {
    Engine engine;
    RxManager::ActionNotice.Publish("before anyone listens"); // lost
    GameObject* panel = engine.scene().CreateObject("Notice");
    auto* notice = panel->AddComponent<NoticeListener>();
    GameObject* preview = engine.scene().CreateObject("PlayerUI");
    auto* gun = preview->AddComponent<GunListener>();

    panel->SetActive(false); // hidden, still subscribed
    preview->SetActive(false); // disabled, unsubscribed
    RxManager::ActionNotice.Publish("Coming Soon!");
    RxManager::SetCurrentGun.Publish(4);
    EXPECT_EQ(notice->heard, std::vector<std::string>{"Coming Soon!"});
    EXPECT_TRUE(gun->heard.empty());

    preview->SetActive(true);
    RxManager::SetCurrentGun.Publish(7);
    // Exactly one entry: the 4 published while disabled is not replayed on enabling.
    EXPECT_EQ(gun->heard, std::vector<int>{7});

    // Compared relative to an earlier count, so the check holds whatever other subscribers the
    // static stream has.
    size_t before = RxManager::ActionNotice.SubscriberCount();
    engine.scene().DestroyImmediate(panel);
    EXPECT_EQ(RxManager::ActionNotice.SubscriberCount(), before - 1);
    RxManager::ActionNotice.Publish("nobody hears this"); // and nothing touches the dead panel
}

TEST(MultiKeyDictionaryTest, IndexingCreatesTheInnerDictionary) {
    MultiKeyDictionary<std::string, int, float> d;
    EXPECT_FALSE(d.ContainsKey("a", 1));
    EXPECT_EQ(d.size(), 0u);
    d["a"][1] = 2.5f;
    EXPECT_TRUE(d.ContainsKey("a", 1));
    EXPECT_FALSE(d.ContainsKey("a", 2));
    // Indexing alone inserts "b" with an empty inner dictionary, which is why the size becomes 2;
    // ContainsKey adds nothing.
    EXPECT_TRUE(d["b"].empty());
    EXPECT_EQ(d.size(), 2u);
}

} // namespace
