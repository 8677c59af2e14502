// The week of notifications a player who leaves is sent: scheduled from the local date and
// time of day on the engine's clock (the time zone's own rules, daylight saving included),
// cancelled and cleared when the game comes back, scheduled afresh at every pause and at the
// quit. The device's service is a recording one: what reaches the desktop's bus is the
// business of DesktopNotificationsTest.cpp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "autoplay/GameTypes.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "services/notifications/MobileNotificationManager.h"
#include "services/platform/NotificationService.h"

using namespace slowshot;

namespace {

/// What the manager asked of the device, kept outside the engine so that the quit (sent
/// while the engine ends) is seen too.
struct NotificationJournal {
    std::vector<std::string> calls;
    std::vector<NotificationChannelInfo> channels;
    std::vector<NotificationRequest> pending; ///< scheduled and not cancelled
};

class RecordingNotifications : public NotificationService {
public:
    explicit RecordingNotifications(std::shared_ptr<NotificationJournal> j) : j_(std::move(j)) {}
    bool IsInitialized() const override { return initialized_; }
    void Initialize(const std::vector<NotificationChannelInfo>& channels) override {
        initialized_ = true;
        j_->channels = channels;
        j_->calls.push_back("initialize");
    }
    void CancelAllNotifications() override {
        j_->pending.clear();
        j_->calls.push_back("cancel");
    }
    void DismissAllNotifications() override { j_->calls.push_back("dismiss"); }
    std::optional<int> Schedule(const NotificationRequest& r) override {
        j_->pending.push_back(r);
        j_->calls.push_back("schedule");
        return int(j_->pending.size());
    }

private:
    std::shared_ptr<NotificationJournal> j_;
    bool initialized_ = false;
};

/// Central European time with its daylight saving (last Sunday of March and of October),
/// written out so that the test needs no time-zone files.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

class ZoneScope {
public:
    explicit ZoneScope(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ZoneScope() {
        if (old_) setenv("TZ", old_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> old_;
};

/// A run whose device service records, with the manager of the scene made at `localNow`
/// (a local wall time in the zone) and the times of day given.
class NotificationWorld {
public:
    NotificationWorld(engine::DateTime localNow, std::vector<glm::vec2> times)
        : journal(std::make_shared<NotificationJournal>()) {
        engine::Engine& e = services.e();
        e.clock().SetFixedInLocalZone(e.clock().ToUniversal(localNow));
        services.platform->Use(std::unique_ptr<NotificationService>(new RecordingNotifications(journal)));
        manager = e.scene().CreateObject("MobileNotificationManager")->AddComponent<MobileNotificationManager>();
        manager->hourNotification = std::move(times);
        manager->notificationContents = {{"Come back", "The next level is waiting"}, {"Guns", "New guns & skins"}};
        services.Frames(1); // Start
        journal->calls.clear();
    }
    engine::Engine& e() { return services.e(); }
    void Pause() { e().platform().lifecycle().SetPaused(e().scene(), true); }
    void Resume() { e().platform().lifecycle().SetPaused(e().scene(), false); }
    /// The local wall times of what is pending, as "yyyy-MM-dd HH:mm:ss".
    std::vector<std::string> PendingLocal() {
        std::vector<std::string> out;
        for (const NotificationRequest& r : journal->pending) out.push_back(e().clock().ToLocal(r.deliveryUtc).ToString());
        return out;
    }

    ZoneScope zone{kCentralEurope};
    std::shared_ptr<NotificationJournal> journal;
    ServicesWorld services;
    MobileNotificationManager* manager = nullptr;
};

engine::DateTime Local(int y, int mo, int d, int h, int mi, int s = 0) {
    return engine::DateTime::FromCivil(y, mo, d, h, mi, s, engine::DateTimeKind::Local);
}

TEST(MobileNotifications, StartRegistersTheGamesChannelAndClearsWhatTheLastRunLeft) {
    auto journal = std::make_shared<NotificationJournal>();
    ServicesWorld services;
    services.platform->Use(std::unique_ptr<NotificationService>(new RecordingNotifications(journal)));
    services.e().scene().CreateObject("m")->AddComponent<MobileNotificationManager>();
    services.Frames(1);
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"initialize", "cancel", "dismiss"}));
    ASSERT_EQ(journal->channels.size(), 1u);
    EXPECT_EQ(journal->channels[0].id, "DefaultChannel");
    EXPECT_EQ(journal->channels[0].name, "Slowshot");
    EXPECT_EQ(journal->channels[0].description, "Slowshot notifications");
}

struct LeaveCase {
    const char* name;
    engine::DateTime leaveAt;
    std::vector<glm::vec2> times;
    std::vector<std::string> expected; ///< local wall times, in the order they are scheduled
};

TEST(MobileNotifications, LeavingSchedulesTheWeekAtTheLocalTimesOfDay) {
    const std::vector<LeaveCase> cases = {
        {"at 20:30, both times have passed today", Local(2026, 6, 10, 20, 30), {{12, 0}, {20, 0}},
         {"2026-06-11 12:00:00", "2026-06-11 20:00:00", "2026-06-12 12:00:00", "2026-06-12 20:00:00",
          "2026-06-13 12:00:00", "2026-06-13 20:00:00", "2026-06-14 12:00:00", "2026-06-14 20:00:00",
          "2026-06-15 12:00:00", "2026-06-15 20:00:00", "2026-06-16 12:00:00", "2026-06-16 20:00:00"}},
        {"at 19:59:30, one 30 s later", Local(2026, 6, 10, 19, 59, 30), {{20, 0}},
         {"2026-06-10 20:00:00", "2026-06-11 20:00:00", "2026-06-12 20:00:00", "2026-06-13 20:00:00",
          "2026-06-14 20:00:00", "2026-06-15 20:00:00", "2026-06-16 20:00:00"}},
        {"fractions of hours and minutes are dropped", Local(2026, 6, 10, 8, 0), {{9.9f, 30.7f}},
         {"2026-06-10 09:30:00", "2026-06-11 09:30:00", "2026-06-12 09:30:00", "2026-06-13 09:30:00",
          "2026-06-14 09:30:00", "2026-06-15 09:30:00", "2026-06-16 09:30:00"}},
        // Summer time starts on Sunday 29 March 2026 at 02:00 (to 03:00).
        {"across the start of summer time (today's has passed)", Local(2026, 3, 27, 21, 0), {{12, 0}},
         {"2026-03-28 12:00:00", "2026-03-29 12:00:00", "2026-03-30 12:00:00", "2026-03-31 12:00:00",
          "2026-04-01 12:00:00", "2026-04-02 12:00:00"}},
        // And ends on Sunday 25 October 2026 at 03:00 (back to 02:00).
        {"across the end of summer time (today's has passed)", Local(2026, 10, 23, 23, 0), {{8, 15}},
         {"2026-10-24 08:15:00", "2026-10-25 08:15:00", "2026-10-26 08:15:00", "2026-10-27 08:15:00",
          "2026-10-28 08:15:00", "2026-10-29 08:15:00"}},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationWorld w(c.leaveAt, c.times);
        w.Pause();
        EXPECT_EQ(w.PendingLocal(), c.expected);
    }
}

TEST(MobileNotifications, TheDeliveryInstantFollowsTheZonesOffsetOfThatDay) {
    // Saturday 12:00 is 11:00 UTC (winter), Sunday 12:00 is 10:00 UTC (summer): 23 hours apart.
    NotificationWorld w(Local(2026, 3, 27, 21, 0), {{12, 0}});
    w.Pause();
    ASSERT_GE(w.journal->pending.size(), 2u);
    EXPECT_EQ(w.journal->pending[0].deliveryUtc, engine::DateTime::FromCivil(2026, 3, 28, 11, 0, 0));
    EXPECT_EQ(w.journal->pending[1].deliveryUtc, engine::DateTime::FromCivil(2026, 3, 29, 10, 0, 0));
    EXPECT_DOUBLE_EQ(w.journal->pending[1].deliveryUtc.SecondsSince(w.journal->pending[0].deliveryUtc), 23 * 3600.0);
}

TEST(MobileNotifications, EachCarriesADrawnTextTheChannelAndTheIcons) {
    NotificationWorld w(Local(2026, 6, 10, 8, 0), {{12, 0}});
    w.Pause();
    ASSERT_EQ(w.journal->pending.size(), 7u);
    for (const NotificationRequest& r : w.journal->pending) {
        EXPECT_TRUE((r.title == "Come back" && r.body == "The next level is waiting") ||
                    (r.title == "Guns" && r.body == "New guns & skins"))
            << r.title;
        EXPECT_EQ(r.group, "DefaultChannel");
        EXPECT_EQ(r.smallIcon, "icon_0");
        EXPECT_EQ(r.largeIcon, "icon_1");
        EXPECT_FALSE(r.badgeNumber.has_value());
        EXPECT_FALSE(r.reschedule);
    }
}

TEST(MobileNotifications, ComingBackCancelsEverythingAndLeavingAgainSchedulesAFreshSet) {
    NotificationWorld w(Local(2026, 6, 10, 20, 30), {{12, 0}, {20, 0}});
    w.Pause();
    EXPECT_EQ(w.journal->pending.size(), 12u);
    w.e().clock().Advance(3600); // back an hour later, before any is due
    w.Resume();
    EXPECT_TRUE(w.journal->pending.empty());
    EXPECT_EQ(w.journal->calls.back(), "dismiss");
    w.e().clock().Advance(16 * 3600); // 13:30 the next day
    w.Pause();
    // The next day's 12:00 has passed: its 20:00 and the six days after it.
    const std::vector<std::string> pending = w.PendingLocal();
    ASSERT_EQ(pending.size(), 13u);
    EXPECT_EQ(pending.front(), "2026-06-11 20:00:00");
    EXPECT_EQ(pending.back(), "2026-06-17 20:00:00");
}

TEST(MobileNotifications, FocusGainedCancelsAndDismisses) {
    NotificationWorld w(Local(2026, 6, 10, 20, 30), {{12, 0}});
    w.Pause();
    w.e().platform().lifecycle().SetFocused(w.e().scene(), false);
    EXPECT_EQ(w.journal->pending.size(), 6u) << "losing the focus changes nothing";
    w.e().platform().lifecycle().SetFocused(w.e().scene(), true);
    EXPECT_TRUE(w.journal->pending.empty());
    EXPECT_EQ(w.journal->calls, (std::vector<std::string>{"schedule", "schedule", "schedule", "schedule", "schedule",
                                                          "schedule", "cancel", "dismiss"}));
}

TEST(MobileNotifications, QuittingAfterAPauseCancelsFirstAndSchedulesOnce) {
    std::shared_ptr<NotificationJournal> journal;
    {
        NotificationWorld w(Local(2026, 6, 10, 20, 30), {{12, 0}, {20, 0}});
        journal = w.journal;
        w.Pause();
        journal->calls.clear();
    } // the engine ends: the quit
    ASSERT_FALSE(journal->calls.empty());
    EXPECT_EQ(journal->calls.front(), "cancel");
    EXPECT_EQ(journal->pending.size(), 12u) << "one set, not two";
}

struct BadDataCase {
    const char* name;
    int dayLoop;
    std::vector<glm::vec2> times;
    bool texts;
    size_t scheduled;
    const char* logged; ///< a part of the message, or nullptr for none
};

TEST(MobileNotifications, BadSceneDataSchedulesWhatIsSoundAndSaysWhy) {
    const std::vector<BadDataCase> cases = {
        {"times but no texts: nothing, logged", 7, {{12, 0}}, false, 0, "no texts"},
        {"no times: nothing", 7, {}, true, 0, nullptr},
        {"dayLoop 0: nothing", 0, {{12, 0}}, true, 0, nullptr},
        {"hours and minutes out of range are skipped", 2,
         {{24, 0}, {-1, 30}, {12, 60}, {12, -5}, {std::nanf(""), 0}, {9, 0}}, true, 2, "outside 0:00 to 23:59"},
        {"dayLoop is capped", 100000, {{9, 0}}, true, size_t(MobileNotificationManager::kMaxDayLoop), "capped"},
    };
    for (const BadDataCase& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationWorld w(Local(2026, 6, 10, 8, 0), c.times);
        w.manager->dayLoop = c.dayLoop;
        if (!c.texts) w.manager->notificationContents.clear();
        engine::LogCapture log;
        w.Pause();
        EXPECT_EQ(w.journal->pending.size(), c.scheduled);
        if (c.logged) EXPECT_TRUE(log.Contains(c.logged));
    }
}

TEST(MobileNotifications, TheGameSceneCarriesTimesAndTexts) {
    ServicesWorld services;
    RegisterAllGameTypes(services.e().types(), false);
    engine::GameObject* scene = services.e().Instantiate("Scenes/Game");
    ASSERT_NE(scene, nullptr);
    auto* manager = scene->GetComponentInChildren<MobileNotificationManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->dayLoop, 7);
    EXPECT_FALSE(manager->hourNotification.empty());
    EXPECT_GE(manager->notificationContents.size(), 3u);
    for (const NotificationContent& c : manager->notificationContents) {
        EXPECT_FALSE(c.title.empty());
        EXPECT_FALSE(c.body.empty());
    }
}

} // namespace
