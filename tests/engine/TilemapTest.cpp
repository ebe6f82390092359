// Grid layouts and tile maps: cells to positions and back (rounded down, refused when not
// finite or out of range), the layout taken from the grid above, and tiles by cell.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Tilemap.h"

namespace VornEngine {
namespace {

// Pins down the arithmetic between cells and positions, and the storage of tiles by cell. The
// first test works on a bare grid layout, the second on a map that borrows the layout of a grid
// above it, and the third on tiles alone. Each test builds its own objects, and the engine is
// reset before and after it.
class TilemapTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(TilemapTest, PositionsMapToTheCellTheyFallIn) {
    auto* grid = SceneObject::Create("grid")->AddComponent<GridLayout>();
    grid->cellSize = {2, 0.5f, 0};
    // The pitch is size plus gap, here 3 across and 0.5 up. A point at x = 2.9 lies in the gap but
    // still counts as cell 0, and -0.1 / 3 rounds down to -1.
    grid->cellGap = {1, 0, 0};
    struct Case {
        const char* what;
        Vector3 local;
        std::optional<GridCell> cell;
    } cases[] = {
        {"origin", {0, 0, 0}, GridCell{0, 0, 0}},
        {"inside the first pitch", {2.9f, 0.49f, 0}, GridCell{0, 0, 0}},
        {"next pitch", {3, 0.5f, 0}, GridCell{1, 1, 0}},
        {"negative rounds down", {-0.1f, -0.1f, 0}, GridCell{-1, -1, 0}},
        {"z with no pitch is cell 0", {0, 0, 7}, GridCell{0, 0, 0}},
        {"not finite", {NAN, 0, 0}, std::nullopt},
        {"infinite", {0, INFINITY, 0}, std::nullopt},
        {"beyond 32 bits", {1e12f, 0, 0}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(grid->LocalToCell(c.local), c.cell) << c.what;
    // A cell's position is its lower corner: 2 x 3 = 6 and -3 x 0.5 = -1.5.
    EXPECT_EQ(grid->CellToLocal({2, -3, 0}), (Vector3{6, -1.5f, 0}));
    // The centre is half the cell size, 2 / 2 = 1, and not half the pitch, which would be 1.5.
    EXPECT_EQ(grid->GetCellCenterLocal({0, 0, 0}), (Vector3{1, 0.25f, 0}));
}

TEST_F(TilemapTest, MapTakesItsLayoutFromTheGridAboveAndPlacesCellsByItsOwnTransform) {
    SceneObject* gridObject = SceneObject::Create("grid");
    auto* grid = gridObject->AddComponent<GridLayout>();
    grid->cellSize = {0.5f, 0.5f, 0};
    SceneObject* mapObject = SceneObject::Create("map", gridObject);
    mapObject->transform().localPosition = {10, 0, 0};
    auto* map = mapObject->AddComponent<Tilemap>();
    EXPECT_EQ(&map->layoutGrid(), grid);
    EXPECT_EQ(map->CellToWorld({2, 1, 0}), (Vector3{11, 0.5f, 0}));
    // The map's own offset comes off first: (9.9 - 10) / 0.5 = -0.2, which rounds down to -1, and
    // 0.6 / 0.5 = 1.2 gives 1.
    EXPECT_EQ(map->WorldToCell({9.9f, 0.6f, 0}), (GridCell{-1, 1, 0}));

    auto* alone = SceneObject::Create("alone")->AddComponent<Tilemap>();
    // With no grid above, a map serves as its own layout, with cells one unit wide and high.
    EXPECT_EQ(&alone->layoutGrid(), alone);
    EXPECT_EQ(alone->CellToWorld({2, 1, 0}), (Vector3{2, 1, 0}));
}

TEST_F(TilemapTest, TilesByCell) {
    auto* map = SceneObject::Create("map")->AddComponent<Tilemap>();
    auto grass = std::make_shared<TileBase>("grass");
    auto rock = std::make_shared<TileBase>("rock");
    map->SetTile({0, 0, 0}, grass);
    map->SetTile({-1, 5, 0}, grass);
    map->SetTile({0, 0, 1}, rock);  // z tells cells apart too
    EXPECT_EQ(map->GetTile({0, 0, 0}), grass);
    EXPECT_EQ(map->GetTile({0, 0, 1}), rock);
    EXPECT_TRUE(map->HasTile({-1, 5, 0}));
    // The coordinates of a filled cell swapped, which must not be taken for the same cell.
    EXPECT_FALSE(map->HasTile({5, -1, 0}));
    EXPECT_EQ(map->GetTile({5, -1, 0}), nullptr);
    EXPECT_EQ(map->tileCount(), 3);
    // Counts distinct tiles, not cells: grass fills two cells but counts once.
    EXPECT_EQ(map->GetUsedTilesCount(), 2);
    map->SetTile({0, 0, 0}, nullptr);  // none clears the cell
    EXPECT_FALSE(map->HasTile({0, 0, 0}));
    EXPECT_EQ(map->tileCount(), 2);

    SceneObject* copy = SceneObject::Clone(map->sceneObject(), nullptr);
    map->ClearAllTiles();
    EXPECT_EQ(map->tileCount(), 0);
    // The copy was made before the clearing, so it must own its table of cells, while the tile in
    // it is the same shared object.
    EXPECT_EQ(copy->GetComponent<Tilemap>()->GetTile({-1, 5, 0}), grass);
}

}  // namespace
}  // namespace VornEngine
