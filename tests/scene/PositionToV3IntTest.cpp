// PositionToV3Int: positions to cells (x and y truncated toward zero, z dropped), positions that
// name no cell, the tile operations and their results, and a missing tile map.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Tilemap.h"
#include "engine/lua/EngineBindings.h"
#include "scene/PositionToV3Int.h"
#include "scene/SceneBindings.h"
#include "tests/testkit/LuaFixture.h"
#include "tests/testkit/LogCapture.h"

using VornEngine::GridCell;
using VornEngine::TileBase;
using VornEngine::Vector3;

namespace {

// Checks a component that turns float positions into tile cells and passes tile reads and writes
// on to a tile map on the same object. Each test starts from a reset engine with one object,
// "tiles", that carries both, so a write through the tool can be read back from the map and the
// reverse. The conversion is tested from a table, the operations through C++ calls, the missing
// map through the captured log, and the last test drives the same object from Lua.
class PositionToV3IntTest : public VornTest::LuaFixture {
protected:
    void SetUp() override {
        VornEngine::Engine::Reset();
        VornEngine::Log::SetEcho(false);
        VornTest::CaptureLog(logs);
        VornEngine::SceneObject* o = VornEngine::SceneObject::Create("tiles");
        map = o->AddComponent<VornEngine::Tilemap>();
        tool = o->AddComponent<PositionToV3Int>();
    }
    void TearDown() override { VornEngine::Engine::Reset(); }

    VornEngine::Tilemap* map = nullptr;
    PositionToV3Int* tool = nullptr;
    std::shared_ptr<TileBase> grass = std::make_shared<TileBase>("grass");
    std::vector<std::string> logs;
};

TEST_F(PositionToV3IntTest, CellsTruncateTowardZeroAndDropZ) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Vector3 position;
        std::optional<GridCell> cell;
    } cases[] = {
        {"the worked example", {2.9f, -1.5f, 7}, GridCell{2, -1, 0}},
        {"both signs toward zero", {-0.9f, 0.9f, -3}, GridCell{0, 0, 0}},
        {"whole numbers stay", {-4, 3, 0}, GridCell{-4, 3, 0}},
        {"the lowest 32-bit value fits", {-2147483648.0f, 0, 0}, GridCell{INT32_MIN, 0, 0}},
        {"2^31 does not fit", {2147483648.0f, 0, 0}, std::nullopt},
        {"far below", {0, -1e20f, 0}, std::nullopt},
        {"not a number", {NAN, 0, 0}, std::nullopt},
        {"infinite y", {0, -inf, 0}, std::nullopt},
        {"z is not looked at", {1, 1, NAN}, GridCell{1, 1, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(PositionToV3Int::CellOf(c.position), c.cell) << c.what;
}

TEST_F(PositionToV3IntTest, TileOperations) {
    EXPECT_TRUE(tool->SetTile({2.9f, -1.5f, 7}, grass));
    EXPECT_EQ(map->GetTile({2, -1, 0}), grass);
    EXPECT_EQ(tool->GetTile({2.1f, -1.9f, 0}), grass);
    EXPECT_TRUE(tool->HasTile({2, -1, 5}));
    // Clearing returns false although the cell changes, so the result does not mean "the map was
    // modified".
    EXPECT_FALSE(tool->SetTile({2.5f, -1, 0}, nullptr));  // none clears the cell
    EXPECT_FALSE(map->HasTile({2, -1, 0}));

    // A position that names no cell writes nothing and finds nothing.
    EXPECT_FALSE(tool->SetTile({NAN, 0, 0}, grass));
    EXPECT_FALSE(tool->SetTile({3e9f, 0, 0}, grass));
    EXPECT_EQ(map->tileCount(), 0);
    // A tile at the origin catches a bad position that gets converted to cell 0,0,0: both lookups
    // below would then find it.
    map->SetTile({0, 0, 0}, grass);
    EXPECT_EQ(tool->GetTile({NAN, 0, 0}), nullptr);
    EXPECT_FALSE(tool->HasTile({INFINITY, 0, 0}));

    tool->SetTile({5, 5, 0}, grass);
    tool->ClearTile();
    EXPECT_EQ(map->tileCount(), 0);
}

TEST_F(PositionToV3IntTest, WithoutATileMapNothingHappensAndItIsLogged) {
    auto* lone = VornEngine::SceneObject::Create("lone")->AddComponent<PositionToV3Int>();
    VornEngine::Engine::Get().Step(0.02f);
    EXPECT_FALSE(lone->SetTile({1, 1, 0}, grass));
    EXPECT_EQ(lone->GetTile({1, 1, 0}), nullptr);
    EXPECT_FALSE(lone->HasTile({1, 1, 0}));
    lone->ClearTile();
    int logged = 0;
    // The expected 4 is one message for each of the four calls above.
    for (auto& m : logs) logged += m.find("PositionToV3Int on 'lone' has no Tilemap") != std::string::npos;
    EXPECT_EQ(logged, 4);
}

TEST_F(PositionToV3IntTest, FromLua) {
    VornEngine::Lua::RegisterEngineBindings(lua);
    RegisterSceneBindings(lua);
    // The names set here are Lua globals because each Eval below runs as its own chunk and would
    // not see a local.
    lua.DoString(R"(
        E = host.VornEngine
        tool = E.SceneObject.Find('tiles'):GetComponent('PositionToV3Int')
        grass = E.Tilemaps.TileBase.New('grass')
        tool.tileBases = {grass, E.Tilemaps.TileBase.New('rock')}
    )");
    EXPECT_EQ(Eval("return tool:SetTile(E.Vector3.New(2.9, -1.5, 7), grass)"), "true");
    EXPECT_EQ(Eval("return tool:GetTile(E.Vector3.New(2, -1, 0)).name"), "grass");
    EXPECT_EQ(Eval("return tool:SetTile(E.Vector3.New(2.9, -1.5, 7), nil)"), "false");
    EXPECT_EQ(Eval("return tool:HasTile(E.Vector3.New(0/0, 0, 0))"), "false");
    // The list is indexed from 1 in Lua, so its length 2 joined to the name of l[2] gives "2rock".
    EXPECT_EQ(Eval("local l = tool:GetTileBases_list() return #l .. l[2].name"), "2rock");
}

}  // namespace
