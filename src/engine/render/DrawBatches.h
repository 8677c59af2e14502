#pragma once
// The sorted draw list regrouped into as few backend calls as keep its drawing order.
//
// Commands that use the same texture become one indexed triangle list: their vertices are
// copied one after another and their indices moved by the vertices before them. Every command
// draws with the same blend mode (alpha blending) onto the same target, so the sorting layer and
// camera need not split a batch. A command also joins an earlier batch of its texture when
// nothing drawn between them covers any pixel it covers (their bounding boxes, a pixel wider,
// do not meet): drawing two commands that share no pixel in either order gives the same
// picture, so the batches draw exactly what the commands drew one by one in sorted order, in
// fewer calls (the eight characters of a level each drawing a sprite before their flat shapes
// are two batches, not sixteen). Commands whose overlap keeps their order stay in order. The
// buffers only grow, so a steady frame allocates nothing.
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

    /// How many batches back a command may join one of its texture (a bound on the search).
    static constexpr size_t kLookBack = 24;

private:
    struct Box {
        float x0, y0, x1, y1;
        bool Meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
        void Add(const Box& o);
    };
    static Box Bounds(const Vertex* v, uint32_t count);

    std::vector<DrawBatch> batches_;
    std::vector<Box> batchBoxes_;     // the union of each batch's commands' boxes
    std::vector<uint32_t> batchOf_;   // the batch each command joined
    std::vector<uint32_t> placedVertices_, placedIndices_; // per batch, how much is copied so far
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    size_t vertexCount_ = 0, indexCount_ = 0;
    uint32_t commands_ = 0;
};

/// The cost of drawing `list` one command per call (the renderer's per-command path).
DrawStats PerCommandStats(const DrawList& list);

} // namespace engine
