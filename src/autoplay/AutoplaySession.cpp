/*
 * Runs the game unattended on a headless engine and plays its levels one by one through run_.
 * Begin has to succeed first: it stores the limits, starts the scene and puts the bot in.
 * PlayLevel then works in two phases, first RunToEnd until the level counter passes the level,
 * then its own stepping until the end panels are gone. Both phases feed recorder_, which closes
 * the level's record at the end.
 */
#include "autoplay/AutoplaySession.h"

#include <chrono>

#include "autoplay/AutoplayRewards.h"
#include "autoplay/GameTypes.h"
#include "core/GameManager.h"
#include "core/Map.h"
#include "engine/core/GameObject.h"
#include "services/ServiceStartup.h"
#include "ui/panels/UIManager.h"

namespace slowshot {

engine::EngineConfig AutoplaySession::MakeConfig(const std::filesystem::path& profile, std::optional<uint64_t> seed) {
    engine::EngineConfig config;
    config.deterministic = true;
    config.dataDirectory = profile;
    if (seed) config.seed = *seed;
    config.platform.video = engine::VideoMode::Null;
    config.platform.audio = engine::AudioMode::Dummy;
    return config;
}

void AutoplaySession::RegisterTypes(engine::TypeRegistry& types) {
    RegisterAllGameTypes(types, /*debugTools=*/false);
}

AutoplaySession::AutoplaySession(engine::Engine& engine) : engine_(engine), run_(engine), recorder_(engine) {
    run_.shell = true;
}

bool AutoplaySession::Begin(const AutoplaySettings& settings, std::string& error) {
    settings_ = settings;
    if (std::string bad = settings.bot.Check(); !bad.empty()) {
        error = bad;
        return false;
    }
    // A first level of 0 is refused because MapRun::Begin would take it as "keep the level the
    // profile holds".
    if (settings.firstLevel < 1 || settings.lastLevel < settings.firstLevel) {
        error = "the levels to play must run from a first level (1 or more) to a last one not before it";
        return false;
    }
    // The bot answers the panels itself (its MapShellPlayer), so the run adds no other player.
    if (!run_.Begin(settings.firstLevel, /*autoPlay=*/false, error)) return false;
    engine::GameObject* holder = engine_.scene().CreateObject("AutoplayBot");
    AutoplayBot* bot = holder->AddComponent<AutoplayBot>();
    bot->options = settings.bot;
    bot_ = bot;
    StartServices({}, /*headless=*/true);
    return true;
}

bool AutoplaySession::PanelsLeft(int level) const {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->Map() <= level) return false;
    // A later level already loaded means Play was pressed, so the menu need not be showing any
    // more.
    if (slowshot::Map* map = gm->currentMap.Get(); map && map->currentMap > level) return true;
    UIManager* ui = UIManager::Instance();
    if (!ui) return false;
    auto shown = [](const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeInHierarchy(); };
    // What the win panel opens over the menu (a full outfit bar's new outfit) is still the level's.
    return shown(ui->mainMenuPanel) && !shown(ui->newOutfitPanel) && !shown(ui->popupReward);
}

const AutoplayLevelRecord& AutoplaySession::PlayLevel(int level) {
    auto wallStart = std::chrono::steady_clock::now();
    recorder_.BeginLevel(level);
    AutoplayBot* bot = bot_.Get();
    const AutoplayRewards* round = bot ? bot->gameObject()->GetComponent<AutoplayRewards>() : nullptr;
    // The tally runs on across levels, so this level's share is the difference at the end: 2 spins
    // before and 3 after record 1.
    const AutoplayRewards::Tally before = round ? round->tally : AutoplayRewards::Tally{};
    run_.ContinueWith(level);
    // RunToEnd looks for the win before it calls this, so a level won on this very frame is not
    // given up for its deaths.
    run_.onFrame = [&](std::string& reason) {
        recorder_.Frame();
        if (onFrame) onFrame();
        const AutoplayLevelRecord& r = recorder_.current();
        // With a limit of 5, the sixth death gives the level up.
        if (r.deaths > settings_.maxDeathsPerLevel) {
            reason = "the player died " + std::to_string(r.deaths) + " times";
            return false;
        }
        if (r.losses > settings_.maxDeathsPerLevel) {
            reason = "the level was lost " + std::to_string(r.losses) + " times (" + std::to_string(r.deaths) +
                     " of them by the player's death)";
            return false;
        }
        return true;
    };
    MapRunResult result = run_.RunToEnd(settings_.maxGameSecondsPerLevel);
    run_.onFrame = nullptr;
    bool won = result.completed;
    std::string reason = result.reason;
    if (won) {
        // The level is won; its panels (offers, the win panel's coins) still belong to it.
        const double end = engine_.time().time + kPanelSeconds;
        while (!PanelsLeft(level) && engine_.time().time < end) {
            run_.Step();
            recorder_.Frame();
            if (onFrame) onFrame();
        }
        if (!PanelsLeft(level)) {
            won = false;
            reason = "the end panels of level " + std::to_string(level) + " were never left";
        }
        // After the last level the bot still takes what the menu holds (a mission the level completed).
        const AutoplayRewards* last = bot_ ? bot_->gameObject()->GetComponent<AutoplayRewards>() : nullptr;
        // Shares `end` with the loop above: if the panels took 100 of the 120 seconds, the round
        // gets the other 20. Running out of time here still leaves the level won.
        while (won && last && level == settings_.lastLevel && !last->RoundOver() && engine_.time().time < end) {
            run_.Step();
            recorder_.Frame();
            if (onFrame) onFrame();
        }
    }
    double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    // Looked up again through bot_, because many frames have run since the first lookup and the
    // old pointer may no longer hold.
    if (round = bot_ ? bot_->gameObject()->GetComponent<AutoplayRewards>() : nullptr; round)
        recorder_.NoteMenuRewards(round->tally.spins - before.spins, round->tally.wheelCoins - before.wheelCoins,
                                  round->tally.claims - before.claims, round->tally.missionCoins - before.missionCoins);
    return recorder_.EndLevel(won, reason, int(result.checkpoints.size()), wallMs);
}

} // namespace slowshot
