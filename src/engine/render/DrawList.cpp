#include "engine/render/DrawList.h"

#include <algorithm>
#include <cassert>

namespace engine {

uint64_t DrawList::MakeKey(int cameraRank, int sortingLayer, int order, uint32_t sequence) {
    uint64_t cam = uint64_t(std::clamp(cameraRank, 0, 255));
    uint64_t layer = uint64_t(std::clamp(sortingLayer, 0, 255));
    uint64_t ord = uint64_t(std::clamp(order, -32768, 32767) + 32768);
    return (cam << 56) | (layer << 48) | (ord << 32) | uint64_t(sequence);
}

void DrawList::Reserve(size_t vertices, size_t indices, size_t commands) {
    vertices_.reserve(vertices);
    indices_.reserve(indices);
    commands_.reserve(commands);
}

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    isOpen_ = false;
}

void DrawList::Begin(uint64_t key, TextureId texture) {
    assert(!isOpen_);
    open_ = DrawCommand{key, texture, uint32_t(vertices_.size()), 0, uint32_t(indices_.size()), 0};
    isOpen_ = true;
}

void DrawList::End() {
    assert(isOpen_);
    isOpen_ = false;
    open_.vertexCount = uint32_t(vertices_.size()) - open_.firstVertex;
    open_.indexCount = uint32_t(indices_.size()) - open_.firstIndex;
    if (open_.indexCount == 0) {
        vertices_.resize(open_.firstVertex);
        return;
    }
    commands_.push_back(open_);
}

void DrawList::Sort() {
    // Keys are unique (the sequence is part of them), so an unstable sort gives a stable order.
    std::sort(commands_.begin(), commands_.end(),
              [](const DrawCommand& a, const DrawCommand& b) { return a.key < b.key; });
}

} // namespace engine
