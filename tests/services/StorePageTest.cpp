// The desktop's store page: the opener (a stand-in xdg-open first on PATH) gets the address
// as its one argument, exactly; its exit status is the answer; an address that is not a plain
// https address never reaches it.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Time.h"
#include "services/local/DesktopStorePage.h"
#include "support/StandInOpener.h"

using namespace slowshot;

namespace {

constexpr const char* kPage = "https://play.google.com/store/apps/details?id=com.slowshot.game";

/// Polls until the opener's answer came (or five seconds passed).
std::optional<bool> Answer(DesktopStorePage& store, std::optional<bool>& answer) {
    engine::Time time;
    for (int i = 0; i < 500 && !answer; ++i) {
        store.Poll(time);
        if (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return answer;
}

TEST(StorePage, TheOpenerGetsTheAddressAsItsOneArgument) {
    StandInOpener opener(0);
    DesktopStorePage store;
    EXPECT_TRUE(store.CanOpen());
    std::optional<bool> answer;
    ASSERT_TRUE(store.Open(kPage, [&](bool ok) { answer = ok; }));
    EXPECT_EQ(Answer(store, answer), std::optional<bool>(true));
    EXPECT_EQ(opener.Arguments(), std::vector<std::string>{kPage});
}

TEST(StorePage, AnOpenerThatFailsIsReportedAsNotOpened) {
    StandInOpener opener(3);
    DesktopStorePage store;
    std::optional<bool> answer;
    ASSERT_TRUE(store.Open(kPage, [&](bool ok) { answer = ok; }));
    EXPECT_EQ(Answer(store, answer), std::optional<bool>(false));
}

TEST(StorePage, WithoutAnOpenerNothingCanOpen) {
    NoOpenerOnPath none;
    DesktopStorePage store;
    EXPECT_FALSE(store.CanOpen());
    bool called = false;
    EXPECT_FALSE(store.Open(kPage, [&](bool) { called = true; }));
    engine::Time time;
    store.Poll(time);
    EXPECT_FALSE(called);
}

TEST(StorePage, AnAddressThatIsNotPlainHttpsNeverReachesTheOpener) {
    StandInOpener opener(0);
    DesktopStorePage store;
    const std::vector<std::string> refused = {
        "http://play.google.com/store/apps/details?id=a",  "file:///etc/passwd",
        "https://x/details?id=a b",                        "https://x/details?id=a\"b",
        "https://x/details?id=a'b",                        "https://x/details?id=$(touch x)",
        "https://x/details?id=a\nb",                       "--help",
        "https://x/details?id=`id`",                       "",
    };
    for (const std::string& url : refused) {
        EXPECT_FALSE(DesktopStorePage::IsSafeUrl(url)) << url;
        EXPECT_FALSE(store.Open(url, {})) << url;
    }
    EXPECT_FALSE(opener.Ran());
}

} // namespace
