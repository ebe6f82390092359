#pragma once
// The software shaders that the player registers by name:
//   "UI/Default"       unlit textured: "_MainTex" (or the image's sprite) x "_Color" x vertex colour
//   "UI/Text"          glyphs: the font's alpha x vertex colour x "_Color"; a quad whose second
//                      coordinate channel is not (0, 0) is an emoji drawn from "_EmojiTex" there
//   "UI/UIRT2Shader"   one pass of a separable blur: "_MainTex" sampled at -2..2 times the vector
//                      "offsets" (texture units), weights 1, 4, 6, 4, 1 over 16
//   "Mesh/AlphaScale"  "_MainTex" x "_Color" x vertex colour, its alpha scaled by "_AlphaScale"
#include <memory>

#include "engine/Shader.h"

namespace VornEngine {

class ShaderLibrary {
public:
    static constexpr const char* kDefaultUi = "UI/Default";
    static constexpr const char* kText = "UI/Text";
    static constexpr const char* kBlur = "UI/UIRT2Shader";
    static constexpr const char* kMesh = "Mesh/AlphaScale";

    static void RegisterBuiltIns();
    static std::shared_ptr<Shader> MakeText();
    static std::shared_ptr<Shader> MakeBlur();
    static std::shared_ptr<Shader> MakeMesh();
};

}  // namespace VornEngine
