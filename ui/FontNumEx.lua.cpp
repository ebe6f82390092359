/*
 * Registers FontNumEx and its alignment enum with Lua. Assigning Text regenerates the mesh just as
 * SetString does, whereas a write to a field such as width, interval or HAlignType shows only
 * after the next GenerateFilter.
 */
#include "ui/FontNumEx.h"
#include "engine/Image.h"
#include "engine/MeshFilter.h"
#include "engine/lua/LuaBinding.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindFontNumEx(lua_State* L) {
    Class<FontNumEx>(L, "FontNumEx")
        .base<VornEngine::Component>()
        .field("indexKey", &FontNumEx::indexKey)
        .field("width", &FontNumEx::width)
        .field("height", &FontNumEx::height)
        .field("interval", &FontNumEx::interval)
        .field("offx", &FontNumEx::offx)
        .field("sp", &FontNumEx::sp)
        .field("meshFilter", &FontNumEx::meshFilter)
        .field("HAlignType", &FontNumEx::HAlignType)
        .property(
            "Text", [](FontNumEx* f) { return Self(f)->Text(); },
            [](FontNumEx* f, std::string t) { Self(f)->SetText(t); })
        .method("SetString", [](FontNumEx* f, std::string t) { Self(f)->SetString(t); })
        .method("GenerateFilter", &FontNumEx::GenerateFilter)
        .method("s2i", &FontNumEx::s2i)
        .method("SetAlpha", &FontNumEx::SetAlpha);
    // Names the values that scripts assign to HAlignType. Left starts the text at offx; Center and
    // Right move that start left by half or all of the text's extent.
    Enum<FontNumEx::HorizontalAlignType>(L, "FontNumEx.HorizontalAlignType",
                                         {{"Left", FontNumEx::HorizontalAlignType::Left},
                                          {"Center", FontNumEx::HorizontalAlignType::Center},
                                          {"Right", FontNumEx::HorizontalAlignType::Right}});
}
