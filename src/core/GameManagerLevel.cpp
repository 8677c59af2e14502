// GameManager: the level lifecycle. Start-up, loading a level and its background, the
// run-in, death and revive, the level end and the counter that advances after it.
#include <string>

#include "core/GameManager.h"
#include "core/Map.h"
#include "engine/anim/SkeletonData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/FollowCamera2D.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/storage/SettingsStore.h"
#include "foundation/RxManager.h"
#include "services/AudioManager.h"

namespace slowshot {

namespace {
/// Parses (or finds cached) every skeleton the template's characters use; true if any.
bool LoadSkeletonsOf(const engine::TemplateNode& node, engine::Resources& resources) {
    bool any = false;
    for (const engine::TemplateComponent& c : node.components)
        if (c.type && c.type->name == "SkeletonAnimation" && c.fields.contains("skeletonData") &&
            c.fields["skeletonData"].is_string())
            any = engine::SkeletonData::Load(resources, c.fields["skeletonData"].get<std::string>()) != nullptr || any;
    for (const engine::TemplateNode& child : node.children) any = LoadSkeletonsOf(child, resources) || any;
    return any;
}

/// Reads (or finds cached) every sound clip the template's sources name, as their Awakes would.
void LoadClipsOf(const engine::TemplateNode& node, engine::AudioSystem& audio) {
    for (const engine::TemplateComponent& c : node.components)
        if (c.type && c.type->name == "AudioSource" && c.fields.contains("clip") && c.fields["clip"].is_string() &&
            !c.fields["clip"].get_ref<const std::string&>().empty())
            audio.LoadClip(c.fields["clip"].get_ref<const std::string&>());
    for (const engine::TemplateNode& child : node.children) LoadClipsOf(child, audio);
}

bool Contains(const std::vector<int>& list, int level) {
    for (int v : list)
        if (v == level) return true;
    return false;
}
} // namespace

void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
    t.Field("backGroundByLevel", &GameManager::backGroundByLevel)
        .Field("playerTemplate", &GameManager::playerTemplate)
        .Field("followCamera", &GameManager::followCamera)
        .Field("backgroundCamera", &GameManager::backgroundCamera)
        .Field("applicationId", &GameManager::applicationId)
        .Field("_checkUpdate", &GameManager::_checkUpdate);
}

MapPanels* GameManager::MapPanelsOrNull() const { return dynamic_cast<MapPanels*>(panels_.Get()); }

namespace {
/// Looked up, not created: without an analytics manager there is nothing to tell.
FirebaseManager* Analytics() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->scene().FindObjectOfType<FirebaseManager>() : nullptr;
}
} // namespace

bool GameManager::IsLoadingMap() const {
    return requestMap.valid() || requestBackground.valid() || scene().routines().IsRunning(preLoadMapRoutine_);
}

// --- start-up --------------------------------------------------------------------------------

void GameManager::Start() {
    time().targetFrameRate = 60;
    // A manager made on demand outside the game scene (by a tool, or a test of another part)
    // has no player, cameras or levels to run: only the scene's manager starts the game.
    if (playerTemplate.empty()) return;
    ConnectPanelManager();
    MapPanels* panels = MapPanelsOrNull();
    if (Map() == 1) {
        SetMap(1);
        if (panels) {
            panels->SetActiveGamePlayPanel(true);
            panels->SetActiveMainMenuPanel(false);
        }
        LoadMap();
    } else if (panels) {
        panels->SetActiveMainMenuPanel(false);
        panels->SetActiveMainMenuPanel(true);
    }
    CheckUpdateVersion();
}

void GameManager::ConnectPanelManager() {
    // Looked up, not created: a run without the panel manager (headless, tests) has none.
    if (PanelManager* ui = scene().FindObjectOfType<PanelManager>()) ui->RegisterWith(*this);
}

bool GameManager::CheckCanLoadMap() {
    if (Map() > MAP_MAX) {
        RxManager::ActionNotice.Publish("Coming Soon!");
        return false;
    }
    // Past the last level shipped so far the menu would start a level that never loads and
    // leave the player on an empty screen: the same notice, and the missing file in the log.
    const std::string file = "Map/Map " + std::to_string(Map());
    if (!engine().resources().Exists(file, engine::ResourceKind::Template)) {
        engine::Log::Warning("GameManager: level " + std::to_string(Map()) + " has no level file \"" + file + "\" yet");
        RxManager::ActionNotice.Publish("Coming Soon!");
        return false;
    }
    return true;
}

// --- loading -----------------------------------------------------------------------------------

void GameManager::LoadMap() {
    // The gameplay music for the level (looked up: a run without the audio manager has none).
    if (AudioManager* audio = scene().FindObjectOfType<AudioManager>()) audio->SetAudioGamePlay(Map());
    gameObject()->SetActive(true);
    if (preLoadMapRoutine_) StopRoutine(preLoadMapRoutine_);
    preLoadMapRoutine_ = StartRoutine(PreLoadMap(Map()));
    numberDie = 0;
}

int GameManager::GetBackgroundIdByMap(int map) const {
    for (const glm::vec2& band : backGroundByLevel)
        if (band.x >= float(map)) return int(band.y);
    return 1;
}

engine::Routine GameManager::PreLoadMap(int map) {
    engine::Resources& resources = engine().resources();
    if (!requestMap.valid()) requestMap = resources.LoadTemplateAsync("Map/Map " + std::to_string(map));
    int idBG = GetBackgroundIdByMap(map);
    if (idBG != currentBackGroundId && !requestBackground.valid())
        requestBackground = resources.LoadTemplateAsync("Background/Background" + std::to_string(idBG));
    if (!playerTemplate.empty() && !requestPlayer.valid()) requestPlayer = resources.LoadTemplateAsync(playerTemplate.path);
    std::string gun = "GunGamePlay/Gun " + std::to_string(GetIDCurrentGun());
    if (!requestGun.valid() && resources.Exists(gun, engine::ResourceKind::Template))
        requestGun = resources.LoadTemplateAsync(gun);
    auto pending = [](const engine::ResourceRequest& r) { return r.valid() && !r.isDone(); };
    while (!requestMap.isDone() || pending(requestBackground) || pending(requestPlayer) || pending(requestGun))
        co_await engine::NextFrame();
    // The parsed templates stay in the resource cache.
    std::shared_ptr<const engine::Template> gunAsset = requestGun.valid() ? requestGun.asset() : nullptr;
    requestPlayer = {};
    requestGun = {};
    std::shared_ptr<const engine::Template> mapAsset = requestMap.asset();
    std::string mapPath = requestMap.path();
    requestMap = {};
    if (!mapAsset) {
        engine::Log::Error("GameManager: level \"" + mapPath + "\" cannot be loaded");
        requestBackground = {};
        co_return;
    }
    // The level and a new background are built a frame before the player, and the sounds the
    // player and its gun play are read then (each source reads its clip as it awakes, the first
    // time the clip is used), as is the player's skeleton data when the loader has not prepared
    // it: all in one frame made it the longest of the level's load. The level starts with the
    // player in the frame after, the frame in which it was built and started before.
    if (idBG != currentBackGroundId && requestBackground.valid()) {
        std::shared_ptr<const engine::Template> bg = requestBackground.asset();
        engine::Transform* bgCamera = backgroundCamera.Get();
        if (bg && bgCamera) {
            if (engine::Transform* old = bgCamera->GetChild(0)) scene().Destroy(old->gameObject());
            // Authored position taken relative to the camera.
            engine().Instantiate(*bg, bgCamera);
        } else if (!bg) {
            engine::Log::Error("GameManager: background \"" + requestBackground.path() + "\" cannot be loaded");
        }
    }
    requestBackground = {};
    currentBackGroundId = idBG;
    std::shared_ptr<const engine::Template> playerAsset = playerTemplate.empty() ? nullptr : playerTemplate.Get(resources);
    engine::AudioSystem& audio = engine().platform().audio();
    if (gunAsset) LoadClipsOf(gunAsset->root(), audio);
    if (playerAsset) {
        LoadClipsOf(playerAsset->root(), audio);
        LoadSkeletonsOf(playerAsset->root(), resources);
    }
    // At its authored world position, under this object.
    engine::GameObject* level = engine().Instantiate(*mapAsset, transform(), mapAsset->root().position);
    currentObjectMap = level;
    currentMap = level ? level->GetComponent<slowshot::Map>() : nullptr;
    co_await engine::NextFrame();

    slowshot::Map* m = currentMap.Get();
    if (!m) {
        engine::Log::Error("GameManager: \"" + mapPath + "\" has no Map component at its root");
        co_return;
    }
    StartPoint* start = m->startPoint.Get();
    if (start && start->pointStartGame) SetPlayerStartLevel(start->pointStartGame->position());
    else engine::Log::Error("GameManager: \"" + mapPath + "\" has no start point");
    mapFinished_ = false;
    m->StartMap(map);
}

void GameManager::DestroyMapCurrent() {
    // A load still running would otherwise create the level (and a player) behind the menu.
    if (preLoadMapRoutine_) StopRoutine(preLoadMapRoutine_);
    preLoadMapRoutine_ = {};
    requestMap = {};
    requestBackground = {};
    requestPlayer = {};
    requestGun = {};
    if (LevelPlayer* p = player.Get()) scene().Destroy(p->gameObject());
    player = nullptr;
    if (engine::GameObject* level = currentObjectMap.Get()) scene().Destroy(level);
    currentObjectMap = nullptr;
    currentMap = nullptr;
}

// --- the player ---------------------------------------------------------------------------------

void GameManager::SetPositionPlayer(glm::vec3 position) {
    // The old player goes before the level wakes (a revive): waking it only to destroy it at
    // the end of the frame would add its enabling and disabling to that frame.
    if (LevelPlayer* old = player.Get()) {
        old->gameObject()->SetActive(false);
        scene().Destroy(old->gameObject());
    }
    player = nullptr;
    gameObject()->SetActive(true);
    std::shared_ptr<const engine::Template> tpl = playerTemplate.Get(engine().resources());
    engine::GameObject* clone = tpl ? engine().Instantiate(*tpl, transform()) : nullptr;
    if (!clone) {
        engine::Log::Error("GameManager: the player template \"" + playerTemplate.path + "\" cannot be cloned");
        return;
    }
    player = clone->GetComponent<LevelPlayer>();
    clone->transform()->SetPosition(position);
    SetCameraTarget();
    if (LevelPlayer* p = player.Get()) p->PlayerReset();
}

void GameManager::SetCameraTarget() {
    engine::FollowCamera2D* cam = followCamera.Get();
    LevelPlayer* p = player.Get();
    if (!cam || !p) return;
    glm::vec3 at = p->transform()->position();
    cam->MoveInstantlyTo({at.x, at.y});
    cam->RemoveAllTargets();
    if (engine::GameObject* target = p->CameraTarget()) cam->AddTarget(target->transform(), 1.0f, 1.0f, 0.0f);
    cam->SetEnabled(true);
}

void GameManager::SetPlayerStartLevel(glm::vec3 position) {
    SetPositionPlayer(position);
    LevelPlayer* p = player.Get();
    if (!p) return;
    if (engine::FollowCamera2D* cam = followCamera.Get()) {
        engine::GameObject* followed = p->CameraTarget();
        engine::Transform* target = followed ? followed->transform() : p->transform();
        glm::vec3 at = target->position();
        cam->MoveInstantlyTo({at.x, at.y});
        cam->RemoveAllTargets();
    }
    p->transform()->SetPosition(position - glm::vec3(10.0f, 0.0f, 0.0f));
    p->SetRunNextMap(position);
    if (engine::FollowCamera2D* cam = followCamera.Get()) cam->SetEnabled(false);
}

void GameManager::SetParrentAction(engine::GameObject* actionRoot) {
    if (LevelPlayer* p = player.Get()) p->SetParrentAction(actionRoot);
}

void GameManager::AddNextPosCheckPoint(engine::GameObject* target) {
    if (LevelPlayer* p = player.Get()) p->SetNextCheckpoint(target);
}

void GameManager::TabToPlay() {
    if (LevelPlayer* p = player.Get()) p->TapToPlay();
}

// Firing is the shooting side's; the touch area reaches it through these two.
void GameManager::OnDownTrigger() {
    if (LevelPlayer* p = player.Get()) p->DownShoot();
}

void GameManager::OnEnterTrigger() {
    if (LevelPlayer* p = player.Get()) p->EnterShotting();
}

void GameManager::ResetNumberBulletRemain() {
    if (MapPanels* panels = MapPanelsOrNull()) panels->ResetGamePlayPanel();
    numberBulletRemain = GetNumberBulletCurrentGun();
}

void GameManager::SetActionPlayerNull() {
    if (LevelPlayer* p = player.Get()) p->SetActionNull();
}

// --- death and revive ----------------------------------------------------------------------------

void GameManager::PlayerReSpawn() {
    // The level wakes (in SetPositionPlayer) once the segment and the player the revive
    // replaces are dropped, so that the revive's frame does not wake them only to destroy them.
    if (slowshot::Map* m = currentMap.Get()) m->LoadLastCheckPoint();
    gameObject()->SetActive(true);
}

void GameManager::RestartGame() {
    DestroyMapCurrent();
    LoadMap();
}

void GameManager::FailMap() {
    // After the level end was reached a late bullet may still kill the player, but the
    // attempt is won: failing it would cancel the win and remove the end trigger for good.
    if (mapFinished_) return;
    if (FirebaseManager* analytics = Analytics()) {
        slowshot::Map* m = currentMap.Get();
        analytics->LogLevelLose(Map(), m ? int(m->listCheckpoint.size()) : 0);
    }
    gameObject()->SetActive(false);
    // A death inside a slow-motion window must not leave the panels running slowed down.
    time().timeScale = 1.0f;
    if (MapPanels* panels = MapPanelsOrNull()) {
        panels->SetActiveGamePlayPanel(false);
        panels->SetActiveRevivePanel(true);
    }
}

// --- the level end ------------------------------------------------------------------------------

void GameManager::FinishMap(bool isStop) {
    if (FirebaseManager* analytics = Analytics()) analytics->LogLevelWin(Map());
    mapFinished_ = true;
    if (isStop) SetActionPlayerNull();
    AddMoneyCacheInMap();
    if (engine::FollowCamera2D* cam = followCamera.Get()) {
        cam->RemoveAllTargets();
        cam->SetEnabled(false);
    }
}

int GameManager::CheckActiveShopEndMapSprite() const {
    int level = Map();
    if (Contains(listLevelActiveShopGun, level)) return 1;
    if (Contains(listLevel, level)) return 2;
    if (Contains(listLevelActiveLuckyOutfit, level)) return 2;
    if (Contains(listLevelActiveSpinSkinGun, level)) return 3;
    return 0;
}

std::optional<MapOffer> GameManager::OfferOfLevel(int level) const {
    if (Contains(listLevelActiveShopGun, level)) return MapOffer::GunShop;
    if (Contains(listLevel, level)) return MapOffer::LuckyGun;
    if (Contains(listLevelActiveLuckyOutfit, level)) return MapOffer::LuckyOutfit;
    if (Contains(listLevelActiveSpinSkinGun, level)) return MapOffer::SpinSkinGun;
    return std::nullopt;
}

void GameManager::PlayerWinningMap() {
    std::optional<MapOffer> offer = OfferOfLevel(Map());
    MapPanels* panels = MapPanelsOrNull();
    if (offer && panels) {
        panels->ShowOffer(*offer);
        return;
    }
    // No offer panel in the game yet: the level ends as if the offer had been left.
    ActionEndMap();
}

void GameManager::ActionEndMap() {
    // The offer's music stood in for the level's (EndMap); the level's comes back with the win
    // panel, as it plays on after a level without an offer.
    if (AudioManager* audio = scene().FindObjectOfType<AudioManager>()) audio->ResumeAudioGamePlay();
    MapPanels* panels = MapPanelsOrNull();
    {
        // The try ends, the win panel fills its bar and the counter moves on in one save. The
        // panel opens first: it reads the level just won.
        engine::SettingsStore::Batch step(Store());
        RemoveTrySkin();
        if (panels) {
            panels->SetActiveGamePlayPanel(false);
            panels->SetActiveWinPanel(true);
        }
        SetMap(Map() + 1);
    }
    DestroyMapCurrent();
    if (panels && CanShowRate()) panels->ShowRate();
}

// --- delayed calls ---------------------------------------------------------------------------------

void GameManager::DelayByTime(float delay, std::function<void()> callback) {
    StartRoutine([](float seconds, std::function<void()> cb) -> engine::Routine {
        co_await engine::WaitForSeconds(seconds);
        if (cb) cb();
    }(delay, std::move(callback)));
}

void GameManager::DelayOnframe(std::function<void()> callback) {
    StartRoutine([](std::function<void()> cb) -> engine::Routine {
        co_await engine::EndOfFrame();
        if (cb) cb();
    }(std::move(callback)));
}

} // namespace slowshot
