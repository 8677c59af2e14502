#include "engine/render/DrawBatches.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

DrawBatches::Box DrawBatches::Bounds(const Vertex* v, uint32_t count) {
    constexpr float kAll = std::numeric_limits<float>::max();
    Box b{kAll, kAll, -kAll, -kAll};
    for (uint32_t i = 0; i < count; ++i) {
        const glm::vec2 p = v[i].position;
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return Box{-kAll, -kAll, kAll, kAll}; // meets everything
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    // A pixel is covered when its centre is inside; a pixel wider on each side is safely more
    // than any rasteriser's rounding (SDL's rectangles and triangles alike).
    return Box{b.x0 - 1.0f, b.y0 - 1.0f, b.x1 + 1.0f, b.y1 + 1.0f};
}

void DrawBatches::Box::Add(const Box& o) {
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
}

void DrawBatches::Build(const DrawList& list) {
    batches_.clear();
    batchBoxes_.clear();
    vertexCount_ = indexCount_ = 0;
    const std::vector<DrawCommand>& commands = list.commands();
    commands_ = uint32_t(commands.size());
    const Vertex* v = list.vertices().data();
    const int* idx = list.indices().data();
    // The whole frame fits in buffers as large as the list's own.
    if (vertices_.size() < list.vertices().size()) vertices_.resize(std::max(list.vertices().size(), vertices_.size() * 2));
    if (indices_.size() < list.indices().size()) indices_.resize(std::max(list.indices().size(), indices_.size() * 2));
    if (batchOf_.size() < commands.size()) batchOf_.resize(std::max(commands.size(), batchOf_.size() * 2));

    // Which batch each command joins: the latest batch of its texture it can reach by passing
    // only batches none of whose pixels it shares, else a new one.
    for (size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        const Box box = Bounds(v + c.firstVertex, c.vertexCount);
        size_t join = batches_.size();
        for (size_t k = batches_.size(), steps = 0; k-- > 0 && steps < kLookBack; ++steps) {
            if (batches_[k].texture == c.texture) {
                join = k;
                break;
            }
            if (batchBoxes_[k].Meets(box)) break;
        }
        if (join == batches_.size()) {
            batches_.push_back(DrawBatch{c.texture, 0, 0, 0, 0});
            batchBoxes_.push_back(box);
        } else {
            batchBoxes_[join].Add(box);
        }
        DrawBatch& b = batches_[join];
        b.vertexCount += c.vertexCount;
        b.indexCount += c.indexCount;
        batchOf_[i] = uint32_t(join);
    }

    // Lay the batches out one after another, then copy each command to its batch's next place.
    if (placedVertices_.size() < batches_.size()) {
        placedVertices_.resize(std::max(batches_.size(), placedVertices_.size() * 2));
        placedIndices_.resize(placedVertices_.size());
    }
    for (size_t k = 0; k < batches_.size(); ++k) {
        DrawBatch& b = batches_[k];
        b.firstVertex = uint32_t(vertexCount_);
        b.firstIndex = uint32_t(indexCount_);
        vertexCount_ += b.vertexCount;
        indexCount_ += b.indexCount;
        placedVertices_[k] = placedIndices_[k] = 0;
    }
    for (size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        const uint32_t k = batchOf_[i];
        const DrawBatch& b = batches_[k];
        const int shift = int(placedVertices_[k]); // this command's first vertex within the batch
        std::memcpy(vertices_.data() + b.firstVertex + placedVertices_[k], v + c.firstVertex, c.vertexCount * sizeof(Vertex));
        const int* from = idx + c.firstIndex;
        int* to = indices_.data() + b.firstIndex + placedIndices_[k];
        for (uint32_t n = 0; n < c.indexCount; ++n) to[n] = from[n] + shift;
        placedVertices_[k] += c.vertexCount;
        placedIndices_[k] += c.indexCount;
    }
}

DrawStats DrawBatches::Stats() const {
    DrawStats s;
    s.commands = commands_;
    TextureId bound = 0;
    for (const DrawBatch& b : batches_) {
        ++s.geometryCalls;
        s.vertices += b.vertexCount;
        s.triangles += b.indexCount / 3;
        if (b.texture != bound) ++s.textureSwitches;
        bound = b.texture;
    }
    return s;
}

DrawStats PerCommandStats(const DrawList& list) {
    DrawStats s;
    TextureId bound = 0;
    for (const DrawCommand& c : list.commands()) {
        ++s.commands;
        ++s.geometryCalls;
        s.vertices += c.vertexCount;
        s.triangles += c.indexCount / 3;
        if (c.texture != bound) ++s.textureSwitches;
        bound = c.texture;
    }
    return s;
}

} // namespace engine
