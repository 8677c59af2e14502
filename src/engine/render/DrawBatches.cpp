#include "engine/render/DrawBatches.h"

#include <algorithm>
#include <cstring>

namespace engine {

void DrawBatches::Build(const DrawList& list) {
    batches_.clear();
    vertexCount_ = indexCount_ = 0;
    const std::vector<DrawCommand>& commands = list.commands();
    commands_ = uint32_t(commands.size());
    const Vertex* v = list.vertices().data();
    const int* idx = list.indices().data();
    // The whole frame fits in buffers as large as the list's own.
    if (vertices_.size() < list.vertices().size()) vertices_.resize(std::max(list.vertices().size(), vertices_.size() * 2));
    if (indices_.size() < list.indices().size()) indices_.resize(std::max(list.indices().size(), indices_.size() * 2));
    for (const DrawCommand& c : commands) {
        if (batches_.empty() || batches_.back().texture != c.texture)
            batches_.push_back(DrawBatch{c.texture, uint32_t(vertexCount_), 0, uint32_t(indexCount_), 0});
        DrawBatch& b = batches_.back();
        const int shift = int(b.vertexCount); // this command's first vertex within the batch
        std::memcpy(vertices_.data() + vertexCount_, v + c.firstVertex, c.vertexCount * sizeof(Vertex));
        const int* from = idx + c.firstIndex;
        int* to = indices_.data() + indexCount_;
        for (uint32_t i = 0; i < c.indexCount; ++i) to[i] = from[i] + shift;
        vertexCount_ += c.vertexCount;
        indexCount_ += c.indexCount;
        b.vertexCount += c.vertexCount;
        b.indexCount += c.indexCount;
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
