/*
 * Runs one level attempt: loads segments in turn, hands their actions and the next run target to
 * the game manager, and reloads a segment on a revive. The number of checkpoints reached is the
 * shared index: it picks both the segment the player is in and the marker to run to next. StartMap
 * sets that count to zero and each checkpoint event raises it; both then queue a segment, which
 * the LoadSegments coroutine works off.
 */
#include "core/Map.h"

#include <string>

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/RxManager.h"

namespace slowshot {

namespace {
std::string SegmentPath(int level, int k) {
    return "Checkpoint/Map " + std::to_string(level) + "/Check Point " + std::to_string(k);
}
} // namespace

// The checkpoint stream is shared, so markers outside this level's own transform are ignored. The
// flag keeps a second Start from subscribing again, which would add each reached marker twice.
void Map::Start() {
    if (subscribed_) return;
    subscribed_ = true;
    // Tied to this object: a checkpoint of a destroyed level never reaches a new one.
    RxManager::AddCheckPoint
        .Subscribe([this](const engine::Ref<Checkpoint>& c) {
            if (Checkpoint* checkpoint = c.Get(); checkpoint && checkpoint->transform()->IsChildOf(transform()))
                AddCheckpointToList(checkpoint);
        })
        .AddTo(this);
}

void Map::OnEnable() {
    // Disabling the level (a death) stops the loader; a revive picks the queue up again.
    if (!pendingSegments_.empty()) EnsureLoader();
}

int Map::NumberCheckpoints() const {
    engine::Transform* parent = parentCheckPoint.Get();
    return parent ? int(parent->childCount()) : 0;
}

void Map::StartMap(int level) {
    if (GameManager* gm = GameManager::Instance()) {
        gm->ResetMoneyCache();
        // A new attempt starts with no unsecured coins either: kills paid before a restart
        // or an abandoned level are not paid again.
        gm->ResetMoneyInCheckpoint();
    }
    currentMap = level;
    if (StartPoint* s = startPoint.Get()) s->SetTextLevel(level);
    listCheckpoint.clear();
    listCheckpointObj.clear();
    loadedSegments_.clear();
    PreLoadCheckPoint(int(listCheckpoint.size()));
    AddTarget();
}

void Map::AddCheckpointToList(Checkpoint* checkpoint) {
    listCheckpoint.push_back(checkpoint);
    PreLoadCheckPoint(int(listCheckpoint.size()));
    AddTarget();
}

// With three markers and one reached, the target is child 1, the second marker; with all three
// reached it is the end's target. A null parent counts as zero markers, so the else branch has a
// parent to read.
void Map::AddTarget() {
    engine::Transform* next = nullptr;
    if (int(listCheckpoint.size()) >= NumberCheckpoints()) {
        if (EndMap* end = endMap.Get()) next = end->target.Get();
    } else {
        next = parentCheckPoint->GetChild(listCheckpoint.size());
    }
    if (!next) {
        engine::Log::Error("Map " + std::to_string(currentMap) + ": no next run target (end without a target)");
        return;
    }
    if (GameManager* gm = GameManager::Instance()) gm->AddNextPosCheckPoint(next->gameObject());
}

void Map::PreLoadCheckPoint(int k) {
    pendingSegments_.push_back(k);
    EnsureLoader();
}

// One loader serves the whole queue: a running one picks up new entries itself, as its loop tests
// the queue again after each segment.
void Map::EnsureLoader() {
    if (scene().routines().IsRunning(loader_)) return;
    if (!gameObject()->activeInHierarchy()) return; // resumes in OnEnable
    loader_ = StartRoutine(LoadSegments());
}

engine::Routine Map::LoadSegments() {
    while (!pendingSegments_.empty()) {
        // The entry stays at the front until its load is done. This keeps IsLoadingSegment true,
        // and lets a loader restarted after a disable find the same entry and, by the matching
        // path, the request already under way.
        int k = pendingSegments_.front();
        std::string path = SegmentPath(currentMap, k);
        if (!resourceCheckPoint.valid() || resourceCheckPoint.path() != path)
            resourceCheckPoint = engine().resources().LoadTemplateAsync(path);
        while (!resourceCheckPoint.isDone()) co_await engine::NextFrame();
        std::shared_ptr<const engine::Template> asset = resourceCheckPoint.asset();
        resourceCheckPoint = {};
        pendingSegments_.pop_front();
        if (!asset) {
            engine::Log::Error("Map " + std::to_string(currentMap) + ": segment \"" + path + "\" cannot be loaded");
            continue;
        }
        // Authored position taken relative to the level.
        engine::GameObject* segment = engine().Instantiate(*asset, transform());
        if (!segment) continue;
        // Recorded before the action root is looked up, so a segment without one is still listed
        // and both lists stay parallel.
        listCheckpointObj.push_back(segment);
        loadedSegments_.push_back(k);
        engine::Transform* actionRoot = segment->transform()->GetChild(0);
        if (!actionRoot) {
            engine::Log::Error("\"" + path + "\" has no action root (its first child)");
            continue;
        }
        if (GameManager* gm = GameManager::Instance()) gm->SetParrentAction(actionRoot->gameObject());
    }
}

void Map::LoadLastCheckPoint() {
    if (listCheckpointObj.empty()) return;
    GameManager* gm = GameManager::Instance();
    // Two checkpoints reached means the player is in segment 2. If loadedSegments_ ends with 2,
    // that copy is destroyed and made again; if it ends with 1, segment 2 had not arrived and
    // nothing is removed.
    int current = int(listCheckpoint.size());
    // The segment the player is in: a request for it still pending is dropped and made anew.
    pendingSegments_.clear();
    if (loader_) StopRoutine(loader_);
    resourceCheckPoint = {};
    if (!loadedSegments_.empty() && loadedSegments_.back() == current) {
        if (engine::GameObject* newest = listCheckpointObj.back().Get()) {
            newest->SetActive(false); // a revive wakes the level after this: not this copy
            scene().Destroy(newest);
        }
        listCheckpointObj.pop_back();
        loadedSegments_.pop_back();
    }
    PreLoadCheckPoint(current);
    if (!gm) return;
    // Without a checkpoint the revive goes back to the start point and clears both coin caches;
    // after one, the money cache is kept.
    if (listCheckpoint.empty()) {
        if (StartPoint* s = startPoint.Get(); s && s->pointStartGame)
            gm->SetPositionPlayer(s->pointStartGame->position());
        gm->ResetMoneyCache();
        gm->ResetMoneyInCheckpoint();
    } else {
        Checkpoint* last = listCheckpoint.back().Get();
        if (last && last->pointSpawn) gm->SetPositionPlayer(last->pointSpawn->position());
        gm->ResetMoneyInCheckpoint();
    }
    if (MapPanels* panels = gm->MapPanelsOrNull()) panels->ShowTapToPlay();
    AddTarget();
}

} // namespace slowshot
