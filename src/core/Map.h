#pragma once
// A level: the root component of the template "Map/Map {n}". It holds the start point,
// the end and the checkpoint markers; the actions and enemies between two markers are
// separate resources, the checkpoint segments "Checkpoint/Map {n}/Check Point {k}",
// loaded one ahead of the player. Segment 0 runs from the start to marker 1, segment k
// from marker k to marker k + 1, the last from the last marker to the end.
//
// Segment loads share one request slot. Requests made while one is pending queue up and
// are instantiated one after the other in the order they were asked for, each action root
// handed to the player as it arrives; a revive drops the queue and reloads the segment
// the player is in.
#include <deque>
#include <vector>

#include "core/Checkpoint.h"
#include "core/EndMap.h"
#include "core/StartPoint.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/reactive/Subject.h"

namespace slowshot {

class Map : public engine::Component {
public:
    engine::Ref<StartPoint> startPoint;
    engine::Ref<EndMap> endMap;
    /// Its children, in sibling order, are the checkpoints 1 ... N.
    engine::Ref<engine::Transform> parentCheckPoint;
    /// Checkpoints reached in this attempt, in the order reached.
    std::vector<engine::Ref<Checkpoint>> listCheckpoint;
    /// Loaded segment instances, oldest first.
    std::vector<engine::Ref<engine::GameObject>> listCheckpointObj;
    int currentMap = 0;

    /// Starts a level attempt: clears both coin caches, loads segment 0, sets the first target.
    void StartMap(int level);
    /// Revive: reloads the segment the player died in and places a fresh player at the last
    /// reached checkpoint (or the start). Does nothing before any segment has loaded.
    void LoadLastCheckPoint();
    void AddCheckpointToList(Checkpoint* checkpoint);
    /// Hands the next run target (next marker, or the end's target) to the player.
    void AddTarget();
    /// Queues segment k for loading.
    void PreLoadCheckPoint(int k);

    /// The segment index of each loaded instance, parallel to listCheckpointObj.
    const std::vector<int>& loadedSegments() const { return loadedSegments_; }
    /// True while a segment is loading or queued.
    bool IsLoadingSegment() const { return !pendingSegments_.empty(); }
    int NumberCheckpoints() const;

    void Start() override;
    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<Map>& t) {
        t.Field("startPoint", &Map::startPoint)
            .Field("endMap", &Map::endMap)
            .Field("parentCheckPoint", &Map::parentCheckPoint);
    }

private:
    engine::Routine LoadSegments();
    void EnsureLoader();

    std::deque<int> pendingSegments_;
    std::vector<int> loadedSegments_;
    engine::ResourceRequest resourceCheckPoint;
    engine::RoutineHandle loader_;
    bool subscribed_ = false;
};

} // namespace slowshot
