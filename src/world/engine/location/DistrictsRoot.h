#pragma once

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

namespace Autoryn::World
{
/// Sorts a location's objects and placeholders into the cells of a grid. Each cell's district is a child, made on first use.
class DistrictsRoot final : public Component
{
public:
    AUTORYN_REFLECTED(DistrictsRoot);

    static constexpr float CellSize = 1500.0f;

    struct Column
    {
        AUTORYN_REFLECTED(Column);

        std::vector<Handle<Transform>> Rows; // One for each cell along z
    };

    /// Sizes both grids to the objects under the root, and empties them.
    void Init(const Transform& objectsRoot);

    // A position outside the grid belongs to the nearest cell.
    Transform& GetDistrictForObjectPosition(const Vector3& position) { return GetDistrict(ColumnsObjects, "1Objects", position); }
    Transform& GetDistrictForPrefabPosition(const Vector3& position) { return GetDistrict(ColumnsPrefabs, "2Prefabs", position); }
    /// Moves the object into the district that holds its centre.
    void Add(Transform& object);

    // Put the districts last among the children, in the grid's order.
    void SortObjects() const { Sort(ColumnsObjects); }
    void SortPrefabs() const { Sort(ColumnsPrefabs); }
    /// Destroys the empty children.
    void Cleanup() const;

    int SizeX = 1;
    int SizeZ = 1;
    Vector3 Corner;
    std::vector<Column> ColumnsObjects; // One for each cell along x
    std::vector<Column> ColumnsPrefabs;

private:
    void OnStart() override;

    void Measure(const Transform& root);
    Transform& GetDistrict(std::vector<Column>& grid, std::string_view word, const Vector3& position);
    void Sort(const std::vector<Column>& grid) const;
};
}
