// The 2-D physics and tile maps from Lua: each class under its name with the members a script
// uses, a body driven from Lua through the fixed steps, the queries' results, cells as numbers.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/lua/EngineBindings.h"
#include "tests/testkit/LuaFixture.h"

namespace {

// Drives 2-D colliders, bodies, queries and tile maps through their Lua bindings and compares the
// results as text. SetUp resets the engine, registers the bindings and defines the short globals
// E, V2 and make, which the scripts rely on. Scripts within one test share a Lua state and a
// scene, so globals and objects made by one are there for the next. Simulation advances where C++
// calls Step, between scripts.
class LuaPhysicsTest : public VornTest::LuaFixture {
protected:
    void SetUp() override {
        VornEngine::Engine::Reset();
        VornEngine::Log::SetEcho(false);
        VornEngine::Lua::RegisterEngineBindings(lua);
        // make returns the new component, not its object, so scripts reach the object through
        // .sceneObject. The kind is the class name without its "VornEngine." prefix, which is why
        // the tile map, in a nested namespace, is added by hand further down.
        lua.DoString(R"(
            E = host.VornEngine
            V2 = E.Vector2.New
            function make(name, x, y, kind)
                local o = E.SceneObject.New(name)
                o.transform.localPosition = E.Vector3.New(x, y, 0)
                return o:AddComponent('VornEngine.' .. kind)
            end
        )");
    }
    void TearDown() override { VornEngine::Engine::Reset(); }
};

TEST_F(LuaPhysicsTest, ComponentsAndTheirMembers) {
    struct Case {
        const char* script;
        const char* result;
    } cases[] = {
        {"return make('b', 0, 0, 'BoxCollider2D').size", "(1, 1)"},
        {"local c = make('c', 0, 0, 'CircleCollider2D') c.radius = 2 return c.bounds.extents", "(2, 2, 0)"},
        {"local p = make('p', 0, 0, 'PolygonCollider2D') p.points = {V2(0,0), V2(1,0), V2(0,1)} "
         "return p:GetTotalPointCount()",
         "3"},
        {"local e = make('e', 0, 0, 'EdgeCollider2D') return e.pointCount .. ' ' .. e.edgeCount", "2 1"},
        {"local c = make('t', 0, 0, 'CircleCollider2D') c.isTrigger = true c.offset = V2(1, 0) "
         "return tostring(c.isTrigger) .. ' ' .. tostring(c:OverlapPoint(V2(1.4, 0)))",
         "true true"},
        {"local c = make('k', 0, 0, 'CircleCollider2D') return c.attachedRigidbody", "nil"},
        {"local b = make('r', 0, 0, 'Rigidbody2D') b.bodyType = E.RigidbodyType2D.Kinematic "
         "return tostring(b.isKinematic)",
         "true"},
        {"local b = make('r', 0, 0, 'Rigidbody2D') b.bodyType = 7", "!unknown body type"},
        {"local f = make('f', 0, 0, 'PlatformEffector2D') return f.surfaceArc .. ' ' .. "
         "tostring(f.useOneWay)",
         "180.0 true"},
        {"return E.Time.fixedDeltaTime", "0.019999999552965"},
        {"return E.Time.frameCount .. ' ' .. E.Time.fixedTime", "0 0.0"},  // the earlier members stay
        {"E.Time.fixedDeltaTime = 0.05 return E.Time.fixedDeltaTime", "0.050000000745058"},
    };
    // No step runs in this loop, so frameCount and fixedTime stay at zero. The odd decimals come
    // from a float widened to a Lua number: 0.02f prints as 0.019999999552965. The row that
    // changes fixedDeltaTime must come after the one that reads its default.
    for (const Case& c : cases) {
        std::string got = Run(c.script);
        if (c.result[0] == '!')
            EXPECT_NE(got.find(c.result + 1), std::string::npos) << c.script << " gave " << got;
        else
            EXPECT_EQ(got, c.result) << c.script;
    }
}

TEST_F(LuaPhysicsTest, BodyDrivenFromLuaRaisesContactsAndTheQueriesFindIt) {
    // The collider and the body are added to the same object, so the velocity set on body moves
    // ball.
    lua.DoString(R"(
        wall = make('wall', 0, 0, 'BoxCollider2D')
        ball = make('ball', -2, 0, 'CircleCollider2D')
        body = ball.sceneObject:AddComponent('VornEngine.Rigidbody2D')
        body.velocity = V2(50, 0)
    )");
    // At 50 units a second for 0.02 s the ball goes from x = -2 to x = -1. Its right edge is then
    // at -0.5, exactly the left face of the 1 by 1 wall centred on the origin.
    VornEngine::Engine::Get().Step(0.02f);  // one step: 1 unit, the ball touches the wall
    EXPECT_EQ(Eval("return tostring(ball:IsTouching(wall)) .. ' ' .. tostring(body.position)"),
              "true (-1, 0)");
    EXPECT_EQ(Eval("return E.Physics2D.OverlapPoint(V2(0.2, 0.2)).sceneObject.name"), "wall");
    // This circle reaches down to y = 1.5, well above the ball's top at 0.5.
    EXPECT_EQ(Eval("return E.Physics2D.OverlapCircle(V2(-1, 2), 0.5)"), "nil");
    // The box spans y 0.45 to 0.65, so its lower edge dips 0.05 into the top of the ball.
    EXPECT_EQ(Eval("return E.Physics2D.OverlapBox(V2(-1, 0.55), V2(0.2, 0.2), 0).sceneObject.name"), "ball");
    // The ray starts at x = 5 and meets the wall's right face at 0.5, a distance of 4.5; the
    // normal points back towards the origin of the ray.
    EXPECT_EQ(Eval("local h = E.Physics2D.Raycast(V2(5, 0), V2(-1, 0)) "
                   "return h.collider.sceneObject.name .. ' ' .. h.distance .. ' ' .. tostring(h.normal)"),
              "wall 4.5 (1, 0)");
    // With a length of 1 the ray ends at x = 4, short of the wall.
    EXPECT_EQ(Eval("return E.Physics2D.Raycast(V2(5, 0), V2(-1, 0), 1)"), "nil");
    EXPECT_EQ(Eval("return E.Physics2D.Raycast(V2(5, 5), V2(0, 1))"), "nil");
}

TEST_F(LuaPhysicsTest, TileMapsByCell) {
    // grid, map and grass are globals because the checks below use them from separate scripts; o
    // can stay local. The map takes its layout from the parent grid, whose cells are 2 by 2.
    lua.DoString(R"(
        grid = make('grid', 0, 0, 'GridLayout')
        grid.cellSize = E.Vector3.New(2, 2, 0)
        local o = E.SceneObject.New('map')
        o.transform:SetParent(grid.transform)
        map = o:AddComponent('VornEngine.Tilemaps.Tilemap')
        grass = E.Tilemaps.TileBase.New('grass')
    )");
    EXPECT_EQ(Eval("map:SetTile(1, -2, grass) return map:GetTile(1, -2).name .. ' ' .. "
                   "tostring(map:HasTile(1, -2, 0))"),
              "grass true");
    // A tile at z = 1 is not found by the two-number form, which looks at z = 0. The count is 2
    // because the tile at (1, -2) is still there.
    EXPECT_EQ(Eval("map:SetTile(3, 3, 1, grass) return tostring(map:HasTile(3, 3)) .. map.tileCount"),
              "false2");
    EXPECT_EQ(Eval("map:SetTile(1, -2, nil) return map:GetTile(1, -2)"), "nil");
    // Cells round down, not towards zero: -0.5 / 2 = -0.25 gives -1, and 4.5 / 2 = 2.25 gives 2.
    EXPECT_EQ(
        Eval("local x, y, z = map:WorldToCell(E.Vector3.New(-0.5, 4.5, 0)) return x .. ',' .. y .. ',' .. z"),
        "-1,2,0");
    // The result is the cell's lower corner; its centre would be (3, 3, 0).
    EXPECT_EQ(Eval("return map:CellToWorld(1, 1)"), "(2, 2, 0)");
    EXPECT_EQ(Eval("return map.layoutGrid.sceneObject.name"), "grid");
    // 0/0 is NaN in Lua, which cannot be turned into a cell index and so has to raise an error.
    EXPECT_NE(Run("return map:WorldToCell(E.Vector3.New(0/0, 0, 0))").find("names no cell"),
              std::string::npos);
    EXPECT_EQ(Eval("map:ClearAllTiles() return map.tileCount"), "0");
}

}  // namespace
