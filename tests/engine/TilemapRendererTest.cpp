// Drawing a tile map: each tile with a sprite fills its cell in its colour; empty cells, tiles
// without a sprite and tiles on another texture stay clear; the grid's cell size and the map's
// place are followed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/Compositor.h"
#include "engine/Engine.h"
#include "engine/FrameBuffer.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/ShaderLibrary.h"
#include "engine/Tilemap.h"
#include "engine/TilemapRenderer.h"
#include "tests/testkit/Pixels.h"

namespace VornEngine {
namespace {

std::shared_ptr<Sprite> WhiteSprite() {
    return VornTest::SpriteOf(VornTest::Solid({1, 1, 1, 1}));
}

class TilemapRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        VornTest::ResetDrawing(64, 32);
        auto* camera = SceneObject::Create("camera")->AddComponent<Camera>();
        camera->backgroundColor = {0, 0, 0, 1};
        camera->orthographicSize = 0.16f;  // 100 pixels per unit, the origin at pixel (32, 16)
    }
    void TearDown() override {
        Engine::Reset();
        Shader::Reset();
    }
};

TEST_F(TilemapRendererTest, TilesFillTheirCells) {
    SceneObject* grid = SceneObject::Create("grid");
    grid->AddComponent<GridLayout>()->cellSize = {0.08f, 0.08f, 0};  // 8 pixels
    SceneObject* mapObject = SceneObject::Create("map", grid);
    auto* map = mapObject->AddComponent<Tilemap>();
    mapObject->AddComponent<TilemapRenderer>();
    auto sprite = WhiteSprite();
    auto tile = [&](Color c, std::shared_ptr<Sprite> s) {
        auto t = std::make_shared<TileBase>("t");
        t->color = c;
        t->sprite = std::move(s);
        return t;
    };
    map->SetTile({-1, -1, 0}, tile({0, 0, 1, 1}, sprite));  // first in cell order: its texture is drawn
    map->SetTile({0, 0, 0}, tile({1, 0, 0, 1}, sprite));
    map->SetTile({-1, 0, 0}, tile({0, 1, 0, 1}, WhiteSprite()));  // another texture
    map->SetTile({0, -1, 0}, tile({1, 1, 1, 1}, nullptr));
    map->SetTile({2, 1, 0}, tile({1, 0, 1, 1}, sprite));
    Compositor::RenderFrame();
    const FrameBuffer& fb = Compositor::screen();
    struct Case {
        int x, y;  // pixels, rows from the top
        Color want;
        const char* what;
    } cases[] = {
        {36, 12, {1, 0, 0, 1}, "cell (0, 0): pixels 32..40 across, 8..16 down"},
        {28, 20, {0, 0, 1, 1}, "cell (-1, -1)"},
        {52, 4, {1, 0, 1, 1}, "cell (2, 1)"},
        {44, 12, {0, 0, 0, 1}, "an empty cell"},
        {36, 20, {0, 0, 0, 1}, "a tile without a sprite"},
        {28, 12, {0, 0, 0, 1}, "a tile on another texture"},
    };
    for (const Case& c : cases) {
        Color got = fb.Get(c.x, c.y);
        EXPECT_NEAR(got.r, c.want.r, 0.01f) << c.what;
        EXPECT_NEAR(got.g, c.want.g, 0.01f) << c.what;
        EXPECT_NEAR(got.b, c.want.b, 0.01f) << c.what;
    }
    mapObject->transform().localPosition = {-0.08f, 0, 0};  // the whole map one cell left
    Compositor::RenderFrame();
    EXPECT_NEAR(Compositor::screen().Get(28, 12).r, 1, 0.01f);
    EXPECT_NEAR(Compositor::screen().Get(36, 12).r, 0, 0.01f);
}

}  // namespace
}  // namespace VornEngine
