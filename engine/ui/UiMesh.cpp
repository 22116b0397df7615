/*
 * Collects geometry in shared vertex and index arrays and splits the indices into runs by texture.
 * Both add methods append their indices before calling Extend, which counts back from the end of
 * the index array to find where a new run starts.
 */
#include "engine/ui/UiMesh.h"

namespace eng {

void UiMesh::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

// Merges only with the last batch, so draw order is kept. After two quads with different textures,
// 12 - 6 puts the second batch at index 6.
void UiMesh::Extend(const Texture* texture, std::size_t indexCount) {
    if (!batches_.empty() && batches_.back().texture == texture) {
        batches_.back().indexCount += indexCount;
    } else {
        batches_.push_back({texture, indices_.size() - indexCount, indexCount});
    }
}

void UiMesh::AddQuad(const Texture* texture, const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs,
                     const Color& color) {
    const int base = static_cast<int>(vertices_.size());
    for (std::size_t i = 0; i < 4; ++i) vertices_.push_back({corners[i], color, uvs[i]});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    Extend(texture, 6);
}

void UiMesh::AddTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    const int base = static_cast<int>(vertices_.size());
    const auto count = static_cast<int>(vertices.size());
    std::size_t added = 0;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;  // a broken triangle
        indices_.insert(indices_.end(), {base + a, base + b, base + c});
        added += 3;
    }
    // When no triangle survives, the vertices are left out too.
    if (!added) return;
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    Extend(texture, added);
}

}  // namespace eng
