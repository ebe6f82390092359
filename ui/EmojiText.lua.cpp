/*
 * Exposes EmojiText and its table record to Lua, with the measuring and replacing methods.
 */
#include "ui/EmojiText.h"

#include <memory>
#include "engine/lua/LuaBinding.h"
#include "ui/UiBindings.h"

using namespace VornEngine::Lua;

void BindEmojiText(lua_State* L) {
    using Info = EmojiText::EmojiInfo;
    // New returns a fresh record under shared ownership; it is not entered in the emoji table.
    Class<Info>(L, "EmojiText.EmojiInfo")
        .function("New", [] { return std::make_shared<Info>(); })
        .field("x", &Info::x)
        .field("y", &Info::y)
        .field("size", &Info::size);
    Class<EmojiText>(L, "EmojiText")
        .base<VornEngine::Text>()
        .field("emojinamedata_str", &EmojiText::emojinamedata_str)
        .field("EmojiWidth", &EmojiText::EmojiWidth)
        // The reference parameter comes back as the second result.
        .method("CalculateLengthOfText",
                [](EmojiText* t, int32_t arg1) {
                    // arg1 is the lambda's own copy. If the limit is not passed, the second result
                    // is the number the script gave.
                    int32_t width = Self(t)->CalculateLengthOfText(arg1);
                    return std::tuple<int32_t, int32_t>(width, arg1);
                })
        .method("GetTextLength", &EmojiText::GetTextLength)
        .method("Str_Replace", &EmojiText::Str_Replace);
}
