/*
 * Registers the Lua classes and enums for text and simple layout: sprites, the horizontal group,
 * the size fitter, fonts and the text widget. BindText makes one pass over the Lua state, and each
 * chain adds named members that forward to the C++ object, which member lambdas reach through
 * Self. Some of these classes are opened again under the same Lua name elsewhere: BindLayout adds
 * padding to HorizontalLayoutGroup, and BindRectangles gives Text its Graphic base. BindText
 * therefore has to run before BindUiLayer, which counts on Text being bound.
 */
#include "engine/ContentSizeFitter.h"
#include "engine/Font.h"
#include "engine/FontRegistry.h"
#include "engine/HorizontalLayoutGroup.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"

namespace VornEngine::Lua {

void BindText(lua_State* L) {
    Class<Sprite>(L, "VornEngine.Sprite")
        // By its fields: a sprite is an aggregate, which clang cannot build from parentheses.
        .function("New",
                  [](std::string name, int width, int height) {
                      // Only the three arguments are set; anything else in the sprite keeps its
                      // default. The sizes are stored as given, with no check for zero or negative
                      // values.
                      auto sprite = std::make_shared<Sprite>();
                      sprite->name = std::move(name);
                      sprite->width = width;
                      sprite->height = height;
                      return sprite;
                  })
        .field("name", &Sprite::name)
        .field("width", &Sprite::width)
        .field("height", &Sprite::height);
    // Padding is not bound here. BindLayout adds it, because replacing the offsets also has to
    // mark the group dirty.
    Class<HorizontalLayoutGroup>(L, "VornEngine.UI.HorizontalLayoutGroup")
        .base<LayoutGroup>()
        .field("spacing", &HorizontalLayoutGroup::spacing)
        .field("childAlignment", &HorizontalLayoutGroup::childAlignment);
    Class<ContentSizeFitter>(L, "VornEngine.UI.ContentSizeFitter")
        .base<Component>()
        .field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .field("verticalFit", &ContentSizeFitter::verticalFit);
    Enum<ContentSizeFitter::FitMode>(L, "VornEngine.UI.ContentSizeFitter.FitMode",
                                     {{"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
                                      {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}});
    // There is no constructor for scripts: a font comes from the registry by name, and the result
    // of the lookup is passed on as it is.
    Class<Font>(L, "VornEngine.Font")
        .function("Get", [](std::string name) { return FontRegistry::Get(name); })
        .property("name", [](Font* f) { return Self(f)->name(); })
        .method("HasCharacter", [](Font* f, int64_t c) {
            // The range test must come before the cast, since char32_t holds 32 bits. Without it
            // 0x100000041 would be cut to 0x41 and answer for the letter A, and -1 would become
            // 0xFFFFFFFF. 0x10FFFF is the last Unicode code point, so it still reaches the font,
            // while 0x110000 gives false without asking it.
            return c >= 0 && c <= 0x10FFFF && Self(f)->HasCharacter(static_cast<char32_t>(c));
        });
    Enum<FontStyle>(L, "VornEngine.FontStyle",
                    {{"Normal", FontStyle::Normal},
                     {"Bold", FontStyle::Bold},
                     {"Italic", FontStyle::Italic},
                     {"BoldAndItalic", FontStyle::BoldAndItalic}});
    Enum<TextAnchor>(L, "VornEngine.TextAnchor",
                     {{"UpperLeft", TextAnchor::UpperLeft},
                      {"UpperCenter", TextAnchor::UpperCenter},
                      {"UpperRight", TextAnchor::UpperRight},
                      {"MiddleLeft", TextAnchor::MiddleLeft},
                      {"MiddleCenter", TextAnchor::MiddleCenter},
                      {"MiddleRight", TextAnchor::MiddleRight},
                      {"LowerLeft", TextAnchor::LowerLeft},
                      {"LowerCenter", TextAnchor::LowerCenter},
                      {"LowerRight", TextAnchor::LowerRight}});
    Enum<HorizontalWrapMode>(
        L, "VornEngine.HorizontalWrapMode",
        {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    Enum<VerticalWrapMode>(
        L, "VornEngine.VerticalWrapMode",
        {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
    // The font goes through SetFont instead of being written as a field, so the widget learns of
    // the change. The preferred sizes and pixelsPerUnit have no setter. Reading vertexCount does
    // not call UpdateGeometry from here; a script that wants the count after changing the text's
    // fields calls UpdateGeometry first.
    Class<Text>(L, "VornEngine.UI.Text")
        .property(
            "font", [](Text* t) { return Self(t)->font(); },
            [](Text* t, std::shared_ptr<Font> f) { Self(t)->SetFont(std::move(f)); })
        .field("fontSize", &Text::fontSize)
        .field("fontStyle", &Text::fontStyle)
        .field("lineSpacing", &Text::lineSpacing)
        .field("supportRichText", &Text::supportRichText)
        .field("alignment", &Text::alignment)
        .field("horizontalOverflow", &Text::horizontalOverflow)
        .field("verticalOverflow", &Text::verticalOverflow)
        .field("color", &Text::color)
        .property("pixelsPerUnit", [](Text* t) { return Self(t)->pixelsPerUnit(); })
        .property("preferredWidth", [](Text* t) { return Self(t)->preferredWidth(); })
        .property("preferredHeight", [](Text* t) { return Self(t)->preferredHeight(); })
        .method("UpdateGeometry", [](Text* t) { Self(t)->UpdateGeometry(); })
        .property("vertexCount", [](Text* t) { return Self(t)->mesh().currentVertCount(); });
}

}  // namespace VornEngine::Lua
