#pragma once
// The shell on a fresh profile with the real ad stack on the local ad network: videos load at
// once and complete at once (or never fill, for the no-video cases).
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "../ShellFixture.h"
#include "foundation/RxManager.h"
#include "services/ads/MaxAds.h"
#include "services/platform/PlatformServices.h"

using namespace slowshot;

namespace shoptest {

class ShopWorld {
public:
    explicit ShopWorld(std::initializer_list<std::string_view> adFlags = {"--ads-latency=0", "--headless"}) {
        const std::vector<std::string_view> args(adFlags);
        slowshot::PlatformServices::Instance()->ApplyArguments(args);
        FirebaseManager::Instance();
        MaxAds::Instance();
        shell.Frame(4);
        notice = RxManager::ActionNotice.Subscribe([this](const std::string& m) { notices.push_back(m); });
        blocker = RxManager::ActiveInvisiblePanel.Subscribe([this](float s) { blocks.push_back(s); });
    }
    ~ShopWorld() {
        notice.Dispose();
        blocker.Dispose();
    }
    UIManager& ui() { return *shell.manager; }
    GameManager& gm() { return *GameManager::Instance(); }
    void Frames(int n) { shell.Frame(n); }
    void Seconds(float s) { shell.Frame(int(s * 60.0f + 0.5f)); }
    /// Spends every coin, then pays `coins` (stored at once).
    void SetCoins(int coins) {
        gm().UseMoneyFor([] {}, gm().GetMoneyCurrent());
        if (coins > 0) gm().AddMoneyTween(coins);
    }
    static bool Shown(const engine::Ref<engine::GameObject>& g) { return g.Get() && g->activeInHierarchy(); }
    template <class T> static bool Shown(const engine::Ref<T>& c) { return c.Get() && c->gameObject()->activeInHierarchy(); }

    TempDirectory dir;
    shelltest::Shell shell{dir.path()};
    std::vector<std::string> notices;
    std::vector<float> blocks;

private:
    engine::Subscription notice, blocker;
};

} // namespace shoptest
