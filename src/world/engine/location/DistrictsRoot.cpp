/*
 * Lays a grid of square cells over a location's bounds and gives a cell a child object once
 * something belongs there. Init or OnStart must measure first, because GetDistrict finds cells
 * from Corner, SizeX and SizeZ. Objects and prefabs have separate grids over the same cells.
 */
#include "world/engine/location/DistrictsRoot.h"

#include "platform/base/Describe.h"
#include "platform/base/Math.h"
#include "world/engine/HelperFunctions.h"

namespace Autoryn::World
{
AUTORYN_DESCRIBE(DistrictsRoot::Column)
{
    type.Field("Rows", &Column::Rows);
}

AUTORYN_DESCRIBE(DistrictsRoot, Component)
{
    type.Field("ColumnsObjects", &DistrictsRoot::ColumnsObjects).Field("ColumnsPrefabs", &DistrictsRoot::ColumnsPrefabs);
}

void DistrictsRoot::OnStart()
{
    Measure(GetTransform());
    SortObjects();
    SortPrefabs();
}

void DistrictsRoot::Init(const Transform& objectsRoot)
{
    Measure(objectsRoot);
    ColumnsObjects.assign(SizeX, {std::vector<Handle<Transform>>(SizeZ)});
    // Both grids hold only empty handles at this point, so the copy shares no district.
    ColumnsPrefabs = ColumnsObjects;
}

void DistrictsRoot::Measure(const Transform& root)
{
    const Bounds bounds = HelperFunctions::GetBounds(root, false, true, true);
    // The extra cell covers the remainder: a width of 3200 gives 3200 / 1500 = 2.13, so 2 + 1 = 3
    // cells.
    SizeX = ToInt(bounds.Size().x / CellSize) + 1;
    SizeZ = ToInt(bounds.Size().z / CellSize) + 1;
    // Lowest in x and z but highest in y, so districts stand level with the top of the bounds.
    Corner = WithY(bounds.Min(), bounds.Max().y);
}

Transform& DistrictsRoot::GetDistrict(std::vector<Column>& grid, std::string_view word, const Vector3& position)
{
    const int x = Clamp(ToInt((position.x - Corner.x) / CellSize), 0, SizeX - 1);
    const int z = Clamp(ToInt((position.z - Corner.z) / CellSize), 0, SizeZ - 1);
    // The objects may have outgrown the grid that the scene came with.
    grid.resize(std::max<size_t>(grid.size(), SizeX));
    grid[x].Rows.resize(std::max<size_t>(grid[x].Rows.size(), SizeZ));

    Handle<Transform>& district = grid[x].Rows[z];
    if (!district)
    {
        district = &SceneObject::Create(fmt::format("{}-district{}-{}", word, x, z), this)->GetTransform();
        // The half puts the district at the middle of its cell: cell (1, 0) lies 2250 along x and
        // 750 along z from the corner.
        district->SetPosition(Corner + FromXZ((Vector2(x, z) + 0.5f) * CellSize));
    }
    return *district;
}

void DistrictsRoot::Add(Transform& object)
{
    object.SetParent(GetDistrictForObjectPosition(HelperFunctions::GetBounds(object, false, true, true).Center));
}

void DistrictsRoot::Sort(const std::vector<Column>& grid) const
{
    for (const Column& column : grid)
        for (const Handle<Transform>& district : column.Rows)
            if (district)
            {
                district->SetParent(this);
                district->SetAsLastSibling();
            }
}

void DistrictsRoot::Cleanup() const
{
    // Runs backwards because destroying a child at once shifts the ones after it. A childless
    // object with more than one component is kept.
    for (int index = GetTransform().ChildCount() - 1; index >= 0; --index)
        if (const Transform& child = GetTransform().Child(index);
            child.ChildCount() == 0 && child.GetObject().Components().size() == 1)
            child.GetObject().DestroyNow();
}
}
