#pragma once
// One frame's triangles, grouped in commands that carry a sort key.
//
// Draw components append commands while the renderer walks them; Sort() then puts the
// commands in drawing order: camera (by depth), sorting layer, order in layer, and
// submission order for ties. The buffers are kept between frames, so a steady frame
// allocates nothing.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Vertex.h"

namespace engine {

struct DrawCommand {
    uint64_t key = 0;
    TextureId texture = 0;
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0; // indices are relative to firstVertex
};

class DrawList {
public:
    /// Sort key: camera rank (0-255), sorting layer (0-255), order in layer (-32768..32767), sequence.
    static uint64_t MakeKey(int cameraRank, int sortingLayer, int order, uint32_t sequence);

    void Reserve(size_t vertices, size_t indices, size_t commands);
    void Clear();

    /// Opens a command; AddVertex / AddTriangle write into it until End().
    void Begin(uint64_t key, TextureId texture = 0);
    /// Adds a vertex to the open command; returns its index within the command.
    uint32_t AddVertex(glm::vec2 position, Rgba8 color, glm::vec2 uv = {}) {
        *AllocVertices(1) = Vertex{position, color, uv};
        return uint32_t(vertexCount_) - 1 - open_.firstVertex;
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        int* i = AllocIndices(3);
        i[0] = int(a);
        i[1] = int(b);
        i[2] = int(c);
    }
    /// Appends `count` vertices to the open command for the caller to fill; returns the first.
    Vertex* AllocVertices(size_t count) {
        size_t at = vertexCount_;
        vertexCount_ += count;
        if (vertexCount_ > vertices_.size()) vertices_.resize(std::max(vertexCount_, vertices_.size() * 2));
        return vertices_.data() + at;
    }
    /// Appends `count` indices (relative to the command's first vertex) for the caller to fill.
    int* AllocIndices(size_t count) {
        size_t at = indexCount_;
        indexCount_ += count;
        if (indexCount_ > indices_.size()) indices_.resize(std::max(indexCount_, indices_.size() * 2));
        return indices_.data() + at;
    }
    /// Index the next AddVertex will return.
    uint32_t NextVertex() const { return uint32_t(vertexCount_) - open_.firstVertex; }
    /// Closes the open command; an empty command is dropped.
    void End();

    /// Puts the commands in drawing order.
    void Sort();

    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::span<const Vertex> vertices() const { return {vertices_.data(), vertexCount_}; }
    std::span<const int> indices() const { return {indices_.data(), indexCount_}; }
    size_t TriangleCount() const { return indexCount_ / 3; }

private:
    // The buffers only grow; the counts say how much of them this frame uses, so a steady
    // frame neither allocates nor re-initialises.
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    size_t vertexCount_ = 0, indexCount_ = 0;
    std::vector<DrawCommand> commands_;
    DrawCommand open_;
    bool isOpen_ = false;
};

} // namespace engine
