/*
 * Packs drawing order into a single integer key and gathers a frame's triangles as commands over
 * two shared buffers. Clear starts a frame, Begin and End bracket each command, and Sort then
 * reorders the commands alone: vertices and indices stay where they were written, found through
 * each command's offsets.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cassert>

namespace engine {

uint64_t DrawList::MakeKey(int cameraRank, int sortingLayer, int order, uint32_t sequence) {
    uint64_t cam = uint64_t(std::clamp(cameraRank, 0, 255));
    uint64_t layer = uint64_t(std::clamp(sortingLayer, 0, 255));
    // The offset keeps negative orders below positive ones once unsigned: -1 becomes 32767 and 0
    // becomes 32768.
    uint64_t ord = uint64_t(std::clamp(order, -32768, 32767) + 32768);
    return (cam << 56) | (layer << 48) | (ord << 32) | uint64_t(sequence);
}

void DrawList::Reserve(size_t vertices, size_t indices, size_t commands) {
    if (vertices_.size() < vertices) vertices_.resize(vertices);
    if (indices_.size() < indices) indices_.resize(indices);
    commands_.reserve(commands);
}

void DrawList::Clear() {
    vertexCount_ = indexCount_ = 0;
    commands_.clear();
    isOpen_ = false;
}

void DrawList::Begin(uint64_t key, TextureId texture) {
    assert(!isOpen_);
    open_ = DrawCommand{key, texture, uint32_t(vertexCount_), 0, uint32_t(indexCount_), 0};
    isOpen_ = true;
}

void DrawList::End() {
    assert(isOpen_);
    isOpen_ = false;
    open_.vertexCount = uint32_t(vertexCount_) - open_.firstVertex;
    open_.indexCount = uint32_t(indexCount_) - open_.firstIndex;
    if (open_.indexCount == 0) {
        // Takes back vertices that no index used, so the next command starts at the same place.
        vertexCount_ = open_.firstVertex;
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
