#pragma once
// The sorted draw list regrouped into as few backend calls as keep its drawing order.
//
// Consecutive commands that use the same texture become one indexed triangle list: their
// vertices are copied one after another and their indices moved by the vertices before them.
// Every command draws with the same blend mode (alpha blending) onto the same target, and the
// triangles keep the order the sort gave them, so a batch draws exactly what its commands drew
// one by one; the sorting layer and camera need not split a batch. The buffers only grow, so a
// steady frame allocates nothing.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

/// One backend call: `indexCount` indices into `vertexCount` vertices from `firstVertex`.
struct DrawBatch {
    TextureId texture = 0;
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0; // relative to firstVertex
};

/// What one frame cost the backend.
struct DrawStats {
    uint32_t commands = 0;        ///< draw commands in the sorted list
    uint32_t geometryCalls = 0;   ///< DrawGeometry calls made
    uint32_t vertices = 0;        ///< vertices handed over
    uint32_t triangles = 0;
    uint32_t textureSwitches = 0; ///< calls whose texture differs from the call before (the first from none)
    uint32_t keptCommands = 0;    ///< commands not drawn: the kept copy of the background layer stood in for them
    uint32_t spanTriangles = 0;   ///< flat triangles the software backend filled by spans (FlatFill::Spans)
};

class DrawBatches {
public:
    /// Regroups the (sorted) commands of `list`.
    void Build(const DrawList& list);

    std::span<const DrawBatch> batches() const { return {batches_.data(), batches_.size()}; }
    std::span<const Vertex> vertices() const { return {vertices_.data(), vertexCount_}; }
    std::span<const int> indices() const { return {indices_.data(), indexCount_}; }

    /// The cost of drawing the batches (geometry calls, vertices, texture switches).
    DrawStats Stats() const;

private:
    std::vector<DrawBatch> batches_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    size_t vertexCount_ = 0, indexCount_ = 0;
    uint32_t commands_ = 0;
};

/// The cost of drawing `list` one command per call (the renderer's per-command path).
DrawStats PerCommandStats(const DrawList& list);

} // namespace engine
