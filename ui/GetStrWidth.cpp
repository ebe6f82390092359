/*
 * Measures a string in three ways: by summing glyph advances at size 20, by asking a text
 * generator for the preferred width at size 25, and by counting half units without a font. The two
 * font-based measures give 0 when the registry has no such font.
 */
#include "ui/GetStrWidth.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/FontRegistry.h"
#include "engine/TextGenerator.h"
#include "engine/Utf8.h"
#include "ui/EmojiMarkup.h"

using namespace VornEngine;

namespace {

constexpr const char* kFontName = "HarmonyOS_Sans_SC_Bold";

// Totals are kept in 64 bits and limited here, so a huge one gives the nearest int32 instead of
// wrapping.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t GetStrWidth::getStrWidth(const std::string& str) {
    auto font = FontRegistry::Get(kFontName);
    if (!font) return 0;
    std::u16string t = VornUi::EmojiMarkup::ReplaceTags(Utf8::ToUtf16(str), u"%%");
    // Requested at the same size and style as the glyph lookups below, and ahead of them.
    font->RequestCharactersInTexture(t, 20, FontStyle::Normal);
    int64_t sum = 0;
    // Surrogate halves are no characters by themselves and add no width.
    for (char16_t c : t)
        if (c < 0xD800 || c > 0xDFFF) sum += font->Glyph(c, 20, FontStyle::Normal).advance;
    return Clamp32(sum);
}

int32_t GetStrWidth::get_Str_Width(const std::string& str) {
    TextGenerationSettings s;
    s.font = FontRegistry::Get(kFontName);
    if (!s.font) return 0;
    s.color = {0, 0, 0, 0};
    s.fontSize = 25;
    s.lineSpacing = 1;
    s.richText = false;
    s.scaleFactor = 1;
    s.fontStyle = FontStyle::Normal;
    s.textAnchor = TextAnchor::UpperLeft;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.generationExtents = {0, 0};
    s.pivot = {0, 0};
    TextGenerator generator;
    float w = generator.GetPreferredWidth(Utf8::ToUtf16(str), s);
    // The cap at 4e9 keeps the cast within int64's range, and Clamp32 then limits the result. The
    // fraction is dropped; NaN or infinity gives 0.
    return std::isfinite(w) ? Clamp32(static_cast<int64_t>(std::trunc(std::min(w, 4e9f)))) : 0;
}

int32_t GetStrWidth::get_str_length(const std::string& str) {
    std::u16string t = VornUi::EmojiMarkup::ReplaceTags(Utf8::ToUtf16(str), u"%%");
    // An ideograph with one letter makes 1 + 2 + 1 = 4 halves, so 2; one letter gives 1, an empty
    // text 0.
    int64_t halves = 1;  // the half that rounds up
    for (char16_t c : t) halves += c >= 0x4E00 && c <= 0x9FA5 ? 2 : 1;
    return Clamp32(halves / 2);
}
