#pragma once
// The end panels in a fresh profile: the local ad network and analytics (videos answer at once
// unless the flags say otherwise), the panel manager with its panels, and a stand-in for the
// level lifecycle's hooks that records what the panels asked of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/GameTypes.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/RxManager.h"
#include "services/ServicesTestSupport.h"
#include "services/ads/MaxAds.h"
#include "services/analytics/FirebaseManager.h"
#include "ui/UiTypes.h"
#include "ui/panels/UIManager.h"

using namespace slowshot;

namespace endpanels {

class EndPanels {
public:
    explicit EndPanels(std::initializer_list<std::string_view> flags = {"--ads-latency=0", "--headless"}) : w(flags) {
        RegisterGameTypes(w.e().types());
        RegisterUiTypes(w.e().types(), true);
        FirebaseManager::Instance();
        MaxAds::Instance();
        gm = GameManager::Instance();
        w.e().Instantiate("UI/AudioManager");
        w.e().Instantiate("UI/UIManager");
        ui = UIManager::Instance();
        ui->destroyMapCurrent = [this] { calls.push_back("DestroyMapCurrent"); };
        ui->restartGame = [this] { calls.push_back("RestartGame"); };
        ui->playerReSpawn = [this] { calls.push_back("PlayerReSpawn"); };
        ui->actionEndMap = [this] {
            calls.push_back(std::string("ActionEndMap") + (gm->gameObject()->activeSelf() ? "" : " (game manager disabled)"));
        };
        ui->countDeath = [this] { return ++numberDie; };
        notice = RxManager::ActionNotice.Subscribe([this](const std::string& m) { notices.push_back(m); });
        Frames(4);
    }
    ~EndPanels() { notice.Dispose(); }

    void Frames(int n) { w.Frames(n); }
    void Seconds(float s) { Frames(int(s * 60.0f + 0.5f)); }
    engine::SettingsStore& store() { return w.e().settings(); }
    /// Stored coins; the counters have counted up to them once the count-up is over.
    int Coins() const { return gm->GetMoneyCurrent(); }
    bool Shown(engine::GameObject* panel) const { return panel && panel->activeInHierarchy(); }
    /// Whether the object at `path` under `panel` is shown.
    bool Shown(engine::GameObject* panel, const std::string& path) const {
        engine::Transform* t = panel->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t && t->gameObject()->activeInHierarchy();
    }
    std::string Text(engine::GameObject* panel, const std::string& path) const {
        engine::Transform* t = panel->transform()->Find(path);
        auto* text = t ? t->gameObject()->GetComponent<engine::ui::Text>() : nullptr;
        EXPECT_NE(text, nullptr) << path;
        return text ? text->text : std::string();
    }
    /// Presses the shown button at `path`; a hidden one cannot be pressed.
    void Press(engine::GameObject* panel, const std::string& path) {
        engine::Transform* t = panel->transform()->Find(path);
        auto* b = t ? t->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
        ASSERT_NE(b, nullptr) << path;
        ASSERT_TRUE(b->gameObject()->activeInHierarchy()) << path << " is hidden";
        b->Click();
    }

    ServicesWorld w;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    int numberDie = 0;
    std::vector<std::string> calls;
    std::vector<std::string> notices;
    engine::Subscription notice;
};

} // namespace endpanels
