// Subjects: synchronous delivery to the subscribers of the moment.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/reactive/Subject.h"

using namespace engine;

namespace {

// Pins down how a subject delivers values and when a subscription ends. Publish runs the handlers
// before it returns, and Subscribe gives back a handle that can end the subscription, tell whether
// it is active, or tie it to a scene object or component. Most tests let handlers append to a
// local log and compare all of it, which checks order and count together. The lifetime tests add
// an engine, since there the end of a subscription follows from destroying something in the scene.
TEST(Subject, DeliversEachValueToEverySubscriberInSubscriptionOrder) {
    Subject<int> subject;
    std::vector<std::string> log;
    // The name is captured by value because the loop variable is gone by the time a handler runs.
    for (const char* name : {"a", "b", "c"})
        subject.Subscribe([&log, name](int v) { log.push_back(name + std::to_string(v)); });
    subject.Publish(1);
    subject.Publish(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "c1", "a2", "b2", "c2"}));
    EXPECT_EQ(subject.SubscriberCount(), 3u);
}

TEST(Subject, ValuesPublishedBeforeSubscribingAreLost) {
    Subject<std::string> notice;
    notice.Publish("Coming Soon!"); // nobody listening yet
    std::vector<std::string> shown;
    notice.Subscribe([&](const std::string& s) { shown.push_back(s); });
    EXPECT_TRUE(shown.empty());
    notice.Publish("Video Ads are unavailable at the moment");
    EXPECT_EQ(shown, (std::vector<std::string>{"Video Ads are unavailable at the moment"}));
}

TEST(Subject, DisposingDuringDeliveryStopsOnlyThoseDisposed) {
    Subject<int> subject;
    std::vector<std::string> log;
    // Declared ahead of the subscriptions because the first handler captures them by reference and
    // reads them only when a value arrives, after all three are assigned.
    Subscription self, second, third;
    self = subject.Subscribe([&](int v) {
        log.push_back("first" + std::to_string(v));
        self.Dispose();   // itself, while running
        second.Dispose(); // and a later one, before it is reached
    });
    second = subject.Subscribe([&](int v) { log.push_back("second" + std::to_string(v)); });
    third = subject.Subscribe([&](int v) { log.push_back("third" + std::to_string(v)); });
    subject.Publish(1);
    subject.Publish(2);
    // Publish(1) logs "first1", which ends the first two, so "third1" comes next; Publish(2) finds
    // only the third.
    EXPECT_EQ(log, (std::vector<std::string>{"first1", "third1", "third2"}));
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_TRUE(third.IsActive());
    EXPECT_EQ(subject.SubscriberCount(), 1u);
}

TEST(Subject, SubscribingDuringDeliveryHearsFromTheNextValueOn) {
    Subject<int> subject;
    std::vector<std::string> log;
    // Limits the new subscriptions to the first delivery; without it Publish(2) would add another
    // 64.
    bool added = false;
    subject.Subscribe([&](int v) {
        log.push_back("outer" + std::to_string(v));
        if (!added) {
            added = true;
            // Enough subscribers to move the subject's storage while it delivers.
            for (int i = 0; i < 64; ++i) subject.Subscribe([&log, i](int w) {
                // Only one of the 64 logs, which keeps the expected list short. It comes last for
                // value 2 because it subscribed after the "after" handler.
                if (i == 0) log.push_back("late" + std::to_string(w));
            });
        }
    });
    subject.Subscribe([&](int v) { log.push_back("after" + std::to_string(v)); });
    subject.Publish(1);
    subject.Publish(2);
    EXPECT_EQ(log, (std::vector<std::string>{"outer1", "after1", "outer2", "after2", "late2"}));
}

TEST(Subject, APublishFromAHandlerIsDeliveredInsideTheFirst) {
    Subject<int> subject;
    std::vector<std::string> log;
    subject.Subscribe([&](int v) {
        log.push_back("a" + std::to_string(v));
        // The condition ends the recursion: the nested value 2 publishes nothing further. The
        // second handler therefore hears 2 before 1, as the outer delivery resumes only once the
        // inner one is done.
        if (v == 1) subject.Publish(2);
    });
    subject.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    subject.Publish(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "b2", "b1"}));
}

TEST(Subject, DroppingTheHandleKeepsTheSubscription) {
    Subject<int> subject;
    // The returned handle is a temporary that dies at the semicolon, so its destructor must not
    // end the subscription; only Dispose or a tied lifetime does.
    int heard = 0;
    { subject.Subscribe([&](int) { ++heard; }); }
    subject.Publish(0);
    EXPECT_EQ(heard, 1);
}

TEST(Subject, AnEmptyHandlerSubscribesNothing) {
    Subject<int> subject;
    Subscription s = subject.Subscribe(nullptr);
    EXPECT_FALSE(s.IsActive());
    subject.Publish(1); // must not call an empty function
    EXPECT_EQ(subject.SubscriberCount(), 0u);
}

TEST(Subject, EndedSubscriptionsAreReleasedWithoutWaitingForAPublish) {
    // A panel that subscribes on enable and disposes on disable, on a subject that never publishes.
    Subject<int> subject;
    // Each stored handler holds a copy, so the use count is one plus the handlers still kept.
    // Keeping all of them would give 1001; the limit of 100 leaves room for clearing them in
    // batches.
    auto token = std::make_shared<int>(0);
    for (int i = 0; i < 1000; ++i) subject.Subscribe([token](int) {}).Dispose();
    EXPECT_LT(token.use_count(), 100); // handlers of ended subscriptions do not pile up
}

TEST(Subject, AThrowingHandlerDoesNotJamTheSubject) {
    Subject<int> subject;
    auto token = std::make_shared<int>(0);
    Subscription thrower = subject.Subscribe([](int v) {
        if (v == 1) throw std::runtime_error("bad value");
    });
    Subscription holder = subject.Subscribe([token](int) {});
    EXPECT_THROW(subject.Publish(1), std::runtime_error);
    holder.Dispose();
    subject.Publish(2); // ends a delivery, so ended subscriptions are dropped
    // A count of 1 means the holder's handler, with its copy of the token, is gone. If the
    // exception had left the subject in the middle of a delivery, that copy could remain and the
    // count would be 2.
    EXPECT_EQ(token.use_count(), 1);
}

// --- lifetime ------------------------------------------------------------------

class Listener : public Component {
public:
    std::vector<int> heard;
};

TEST(SubjectLifetime, ASubscriptionTiedToAnObjectEndsWhenItIsDestroyedNotWhenHidden) {
    Engine engine;
    Subject<int> subject;
    GameObject* panel = engine.scene().CreateObject("Panel");
    auto* listener = panel->AddComponent<Listener>();
    Ref<Listener> ref(listener);
    Subscription s = subject.Subscribe([ref](int v) { ref->heard.push_back(v); }).AddTo(panel);

    panel->SetActive(false); // a hidden panel still hears
    subject.Publish(1);
    EXPECT_EQ(listener->heard, (std::vector<int>{1}));
    EXPECT_TRUE(s.IsActive());

    engine.scene().Destroy(panel);
    subject.Publish(2); // still alive until the end of the frame
    EXPECT_EQ(listener->heard, (std::vector<int>{1, 2}));
    // The tick carries out the deferred destruction. From here the listener pointer dangles, so
    // the checks that follow use only the handle and the subject.
    engine.Tick(1.0f / 60.0f);
    EXPECT_FALSE(s.IsActive());
    subject.Publish(3); // would touch a destroyed component if it were delivered
    EXPECT_EQ(subject.SubscriberCount(), 0u);
}

TEST(SubjectLifetime, TiedToAComponent) {
    Engine engine;
    Subject<int> subject;
    GameObject* g = engine.scene().CreateObject("Holder");
    auto* listener = g->AddComponent<Listener>();
    // A local counter rather than the component's own list, because it is read after the component
    // is destroyed.
    int heard = 0;
    subject.Subscribe([&](int) { ++heard; }).AddTo(listener);
    subject.Publish(0);
    // Takes effect at once, without a tick. The holder object stays in the scene, so the
    // component's end alone must end the subscription.
    engine.scene().DestroyImmediate(listener);
    subject.Publish(0);
    EXPECT_EQ(heard, 1);
    EXPECT_NE(engine.scene().Find("Holder"), nullptr);
}

TEST(SubjectLifetime, AHandleOutlivingItsSubjectIsHarmless) {
    // Declared outside the block so that it is still there when the subject is gone; both IsActive
    // and Dispose must then work without it.
    Subscription s;
    {
        Subject<int> subject;
        s = subject.Subscribe([](int) {});
        EXPECT_TRUE(s.IsActive());
    }
    EXPECT_FALSE(s.IsActive());
    s.Dispose();
}

} // namespace
