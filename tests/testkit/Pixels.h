#pragma once
// Textures and sprites made from colours, and a pixel compared within a tolerance: what the
// drawing tests draw and read.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Engine.h"
#include "engine/FontRegistry.h"
#include "engine/FrameBuffer.h"
#include "engine/Log.h"
#include "engine/Rect.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/ShaderLibrary.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace VornTest {

// A fresh engine that draws: the built-in shaders, no fonts loaded, a screen of width x height.
inline void ResetDrawing(int width, int height) {
    VornEngine::Engine::Reset();
    VornEngine::Log::SetEcho(false);
    VornEngine::Shader::Reset();
    VornEngine::ShaderLibrary::RegisterBuiltIns();
    VornEngine::FontRegistry::Reset();
    VornEngine::Screen::SetWidth(width);
    VornEngine::Screen::SetHeight(height);
}

// About two and a half steps of an 8-bit channel.
inline constexpr float kPixelTolerance = 2.5f / 255;

// A texture of w x h pixels, each given by `colour(x, y)` (rows from the top).
template <class Fn>
std::shared_ptr<VornEngine::Texture> MakeTexture(int w, int h, Fn colour, std::string name = "t") {
    VornEngine::TextureData d{static_cast<uint32_t>(w), static_cast<uint32_t>(h), {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            VornEngine::Color c = colour(x, y);
            for (float v : {c.r, c.g, c.b, c.a})
                d.pixels.push_back(static_cast<char>(VornEngine::FrameBuffer::ToByte(v)));
        }
    return std::make_shared<VornEngine::Texture>(std::move(name), std::move(d));
}

inline std::shared_ptr<VornEngine::Texture> Solid(VornEngine::Color c) {
    return MakeTexture(2, 2, [c](int, int) { return c; });
}

// A sprite over the whole texture, pivot at its centre.
inline std::shared_ptr<VornEngine::Sprite> SpriteOf(std::shared_ptr<VornEngine::Texture> t) {
    const VornEngine::Rect whole{0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
    return VornEngine::Sprite::Create(std::move(t), whole, {0.5f, 0.5f});
}

inline void ExpectColor(const VornEngine::FrameBuffer& fb, int x, int y, VornEngine::Color want,
                        const std::string& what) {
    VornEngine::Color got = fb.Get(x, y);
    EXPECT_NEAR(got.r, want.r, kPixelTolerance) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, kPixelTolerance) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, kPixelTolerance) << what << " at " << x << "," << y;
}

}  // namespace VornTest
