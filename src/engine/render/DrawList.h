#pragma once
// One frame's triangles, grouped in commands that carry a sort key.
//
// Draw components append commands while the renderer walks them; Sort() then puts the
// commands in drawing order: camera (by depth), sorting layer, order in layer, and
// submission order for ties. The buffers are kept between frames, so a steady frame
// allocates nothing.
#include <cstdint>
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
        vertices_.push_back(Vertex{position, color, uv});
        return uint32_t(vertices_.size()) - 1 - open_.firstVertex;
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        indices_.push_back(int(a));
        indices_.push_back(int(b));
        indices_.push_back(int(c));
    }
    /// Index the next AddVertex will return.
    uint32_t NextVertex() const { return uint32_t(vertices_.size()) - open_.firstVertex; }
    /// Closes the open command; an empty command is dropped.
    void End();

    /// Puts the commands in drawing order.
    void Sort();

    const std::vector<DrawCommand>& commands() const { return commands_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    size_t TriangleCount() const { return indices_.size() / 3; }

private:
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawCommand> commands_;
    DrawCommand open_;
    bool isOpen_ = false;
};

} // namespace engine
