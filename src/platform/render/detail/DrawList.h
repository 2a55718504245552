#pragma once

#include "platform/render/Renderer.h"

namespace Autoryn
{
/// What one pass draws: sorted to save state changes, with runs of the same mesh and material drawn as instances. For the
/// draw calls a frame of the ride, `tools/figures drive`.
class DrawList
{
public:
    /// With a tag, only materials that have it are taken, through the pass of that name.
    /// A replacement is drawn in place of every opaque material.
    void Begin(const Camera& camera, std::string_view tag = {}, const Material* replacement = nullptr);
    void Add(Renderer& renderer, const Bounds& bounds);
    void Add(const Mesh& mesh, const Matrix4& matrix, std::span<const Ref<Material>> materials, const PropertyBlock& values,
             const Bounds& bounds, int sortingOrder);
    /// Sorts, and sends the matrices to the device.
    void End();

    void DrawOpaque() const { Draw(0, _firstTransparent); }
    void DrawTransparent() const { Draw(_firstTransparent, _items.size()); }

private:
    struct Item
    {
        const Mesh* Geometry;
        const Material* Look;
        const PropertyBlock* Values; // Null when there are none
        std::uint32_t FirstIndex;
        std::uint32_t IndexCount;
        std::uint32_t Matrix; // Index into _matrices
        int Pass;
        int SortingOrder;
        float Depth;
        bool Mirrored;

        bool DrawsBefore(const Item& other) const;
        bool SharesDrawWith(const Item& other) const;
    };

    void Draw(std::size_t first, std::size_t end) const;

    const Camera* _camera = nullptr;
    Plane _eye;
    std::string_view _tag;
    const Material* _replacement = nullptr;
    std::vector<Item> _items;
    std::vector<glm::mat3x4> _matrices; // The rows of each model matrix
    std::vector<glm::mat3x4> _sortedMatrices;
    std::size_t _firstTransparent = 0;
};
}
