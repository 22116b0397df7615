#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace eng {

class Texture;

// Triangles an interface element draws, in its RectTransform's local space, in runs that share
// a texture (null: flat colour).
class UiMesh {
public:
    struct Vertex {
        Vector2 position;
        Color color;
        Vector2 uv;
    };
    struct Batch {
        const Texture* texture = nullptr;
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
    };

    void Clear();
    // Corners bottom-left, top-left, top-right, bottom-right.
    void AddQuad(const Texture* texture, const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs,
                 const Color& color);
    // Indices count from the first of these vertices.
    void AddTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<Batch>& batches() const { return batches_; }
    bool empty() const { return indices_.empty(); }

private:
    void Extend(const Texture* texture, std::size_t indexCount);
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Batch> batches_;
};

}  // namespace eng
