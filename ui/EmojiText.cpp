/*
 * Draws and measures text with inline emoji. Drawing swaps each tag for two percent signs, lets
 * the text generator lay them out, then finds their quads again by index and turns the first of
 * each known pair into an emoji quad. The measuring methods make their own substitutions on the
 * same source text, so a change to the placeholder must be made in all of them except
 * GetTextLength, which counts words instead. The emoji table is shared by all instances and loaded
 * on the first mesh build that has a font.
 */
#include "ui/EmojiText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/RegexReplace.h"
#include "engine/SceneObject.h"
#include "engine/TextResources.h"
#include "engine/Utf8.h"
#include "ui/EmojiMarkup.h"

using namespace VornEngine;
using VornUi::EmojiMarkup;

namespace {

std::shared_ptr<const EmojiText::Table>& SharedTable() {
    static std::shared_ptr<const EmojiText::Table> table;
    return table;
}

// The whole field must be a number, so "0.5x" and an empty field fail. from_chars also accepts
// "inf" and "nan", which the last test rejects.
bool ParseFloat(std::string_view s, float& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size() && std::isfinite(out);
}

// Casting an out-of-range double to int is undefined, so the value is clamped first; NaN and
// infinities give 0.
int32_t ToInt(double v) {
    if (!std::isfinite(v)) return 0;
    if (v >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Surrogate halves have no glyph of their own, so a character outside the basic plane adds no
// width.
int UnitAdvance(Font& font, char16_t unit, int size, FontStyle style) {
    if (unit >= 0xD800 && unit <= 0xDFFF) return 0;
    return font.Glyph(unit, size, style).advance;
}

}  // namespace

std::shared_ptr<const EmojiText::Table> EmojiText::table() {
    return SharedTable();
}

void EmojiText::ResetTable() {
    SharedTable().reset();
}

// A missing resource still publishes an empty table, so later mesh builds don't try again.
void EmojiText::LoadTable() {
    auto table = std::make_shared<Table>();
    std::optional<std::string> text = TextResources::Load("emoji_data");
    std::string_view rest = text ? std::string_view(*text) : std::string_view();
    for (int lineNo = 1; !rest.empty(); ++lineNo) {
        size_t lf = rest.find('\n');
        std::string_view line = rest.substr(0, lf);
        rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The first line is skipped as a heading, but still counts in the logged line numbers.
        if (lineNo == 1 || line.empty()) continue;
        std::vector<std::string_view> fields;
        for (size_t start = 0;;) {
            size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        auto skip = [&](const char* why) {
            Log::Warning("emoji_data line " + std::to_string(lineNo) + " skipped: " + why);
        };
        if (fields.size() < 6) {
            skip("fewer than six fields");
            continue;
        }
        EmojiInfo info;
        // Columns count from 0: 1 is the tag, 3 to 5 are x, y and size, and the others are
        // ignored.
        if (!ParseFloat(fields[3], info.x) || !ParseFloat(fields[4], info.y) ||
            !ParseFloat(fields[5], info.size)) {
            skip("a field is not a number");
            continue;
        }
        std::string tag(fields[1]);
        // The key must be the whole tag as written in text, such as "[a=x]", because the mesh
        // build looks it up with its brackets. The first row for a tag wins.
        if (!table->emplace(tag, info).second) {
            skip(("repeats the tag " + tag).c_str());
            continue;
        }
        emojinamedata_str += tag;
        emojinamedata_str += ';';
    }
    SharedTable() = std::move(table);
}

TextGenerationSettings EmojiText::SettingsForRect() const {
    auto* rt = RectTransform::Of(sceneObject());
    return GetGenerationSettings(rt ? rt->rect().size() : Vector2{});
}

void EmojiText::OnPopulateMesh(VertexBuilder& builder) {
    if (!font()) return;
    if (!SharedTable()) LoadTable();
    std::shared_ptr<const Table> table = SharedTable();

    // Every tag becomes "%%"; its quad position is its place in the result less the markup
    // that the generator consumes before it.
    std::vector<size_t> starts;
    std::vector<std::u16string> tags;
    const std::u16string generated = EmojiMarkup::ReplaceTags(Utf8::ToUtf16(text), u"%%", &starts, &tags);
    // Known tags by quad index, in increasing order (tags come in text order).
    std::vector<std::pair<size_t, EmojiInfo>> positions;
    positions.reserve(starts.size());
    if (supportRichText) {
        // Neither counter restarts between tags, so the text is scanned once. In "<b>[a=x]</b>"
        // the placeholder starts at 3 with 3 units consumed, giving quad 0.
        size_t consumed = 0, scanned = 0;
        for (size_t t = 0; t < starts.size(); ++t) {
            for (; scanned < starts[t] && scanned < generated.size();) {
                size_t n = TextGenerator::MarkupLength(generated, scanned);
                if (n && scanned + n <= starts[t]) {
                    consumed += n;
                    scanned += n;
                } else {
                    ++scanned;
                }
            }
            auto it = table->find(Utf8::FromUtf16(tags[t]));
            if (it != table->end()) positions.emplace_back(starts[t] - consumed, it->second);
        }
    }

    // Stays set until the mesh is done; each return below clears it, and a new one must too.
    disableFontTextureRebuiltCallback_ = true;
    TextGenerator& gen = cachedTextGenerator();
    gen.Populate(generated, SettingsForRect());
    float ppu = pixelsPerUnit();
    if (!(ppu > 0) || !std::isfinite(ppu)) ppu = 1;
    const float u = 1 / ppu;
    const auto& verts = gen.verts();
    const size_t n = verts.size();
    if (n == 0) {
        builder.Clear();
        disableFontTextureRebuiltCallback_ = false;
        return;
    }
    Vector2 first{verts[0].position.x * u, verts[0].position.y * u};
    Vector2 offset = PixelAdjustPoint(first) - first;
    builder.Clear();
    constexpr float kTolerance = 1e-4f;
    if (std::fabs(offset.x) > kTolerance || std::fabs(offset.y) > kTolerance) {
        // Vertices gather in the four-slot buffer and go out on every fourth; a trailing partial
        // quad is dropped.
        for (size_t i = 0; i < n; ++i) {
            UIVertex& v = m_TempVerts[i & 3] = verts[i];
            v.position = v.position * u;
            v.position.x += offset.x;
            v.position.y += offset.y;
            if ((i & 3) == 3) builder.AddQuad(m_TempVerts);
        }
        disableFontTextureRebuiltCallback_ = false;
        return;
    }
    // Half of one EmojiWidth-th of an emoji's side. With width 32 and size 0.125, p is 0.015625
    // and each uv edge moves inward by about 0.00195, which keeps texture filtering from picking
    // up neighbouring atlas cells.
    const float p = EmojiWidth > 0 ? 1.0f / static_cast<float>(EmojiWidth) / 2 : 0;
    // Walks whole quads: an emoji only ever starts at a quad, and takes two.
    builder.Reserve(n / 4);
    size_t nextEmoji = 0;
    for (size_t i = 0; i + 3 < n;) {
        while (nextEmoji < positions.size() && positions[nextEmoji].first * 4 < i) ++nextEmoji;
        if (nextEmoji < positions.size() && positions[nextEmoji].first * 4 == i) {
            const EmojiInfo& e = positions[nextEmoji].second;
            const UIVertex& g0 = verts[i];
            const UIVertex& g1 = verts[i + 1];
            const UIVertex& g2 = verts[i + 2];
            const UIVertex& g3 = verts[i + 3];
            // With a percent quad 16 wide and 20 high, s is 24, r is 6 and h is 2: the emoji spans
            // x from 6 to 30 and grows by 2 above and below, making a 24 by 24 square.
            const float w = g1.position.x - g0.position.x;
            const float h0 = g1.position.y - g2.position.y;
            const float s = 2 * w * ICON_SCALE_OF_DOUBLE_SYMBOLE;
            const float r = s / 4, h = (s - h0) / 2;
            // The corners are taken in reverse order, so the uv assignments below must follow the
            // same order.
            m_TempVerts[0] = g3;
            m_TempVerts[1] = g2;
            m_TempVerts[2] = g1;
            m_TempVerts[3] = g0;
            m_TempVerts[0].position += Vector3{r, -h, 0};
            m_TempVerts[1].position += Vector3{s + r - w, -h, 0};
            m_TempVerts[2].position += Vector3{s + r - w, h, 0};
            m_TempVerts[3].position += Vector3{r, h, 0};
            const float q = e.size * p;
            m_TempVerts[0].uv1 = {e.x + q, e.y + q, 0, 0};
            m_TempVerts[1].uv1 = {e.x + e.size - q, e.y + q, 0, 0};
            m_TempVerts[2].uv1 = {e.x + e.size - q, e.y + e.size - q, 0, 0};
            m_TempVerts[3].uv1 = {e.x + q, e.y + e.size - q, 0, 0};
            for (auto& v : m_TempVerts) v.position = v.position * u;
            builder.AddQuad(m_TempVerts);
            // Eight vertices are two quads, so the second percent sign is passed over.
            i += 8;
            continue;
        }
        // Up to the next emoji: unscaled quads go in as one run.
        size_t runEnd = nextEmoji < positions.size() ? std::min(n, positions[nextEmoji].first * 4) : n;
        // Here i is a multiple of 4 and the next emoji lies beyond it, so the run holds at least
        // one whole quad and the loop always advances.
        runEnd -= (runEnd - i) % 4;
        if (u == 1) {
            builder.AddQuads(&verts[i], (runEnd - i) / 4);
            i = runEnd;
            continue;
        }
        for (; i < runEnd; i += 4) {
            for (int k = 0; k < 4; ++k) {
                m_TempVerts[k] = verts[i + k];
                m_TempVerts[k].position = m_TempVerts[k].position * u;
            }
            builder.AddQuad(m_TempVerts);
        }
    }
    disableFontTextureRebuiltCallback_ = false;
}

// Measures with the placeholder used for drawing, so layout reserves the room the mesh takes;
// dividing by ppu turns pixels into layout units.
float EmojiText::preferredWidth() {
    std::u16string t = EmojiMarkup::ReplaceTags(Utf8::ToUtf16(text), u"%%");
    float ppu = pixelsPerUnit();
    return cachedTextGeneratorForLayout().GetPreferredWidth(t, SettingsForRect()) / (ppu > 0 ? ppu : 1);
}

float EmojiText::preferredHeight() {
    std::u16string t = EmojiMarkup::ReplaceTags(Utf8::ToUtf16(text), u"%%");
    float ppu = pixelsPerUnit();
    return cachedTextGeneratorForLayout().GetPreferredHeight(t, SettingsForRect()) / (ppu > 0 ? ppu : 1);
}

int32_t EmojiText::CalculateLengthOfText(int32_t& arg1) {
    Font* f = font().get();
    if (!f) return 0;
    std::u16string t = EmojiMarkup::ReplaceTags(Utf8::ToUtf16(text), u"%%");
    t = EmojiMarkup::RemoveSizeTags(EmojiMarkup::RemoveColourTags(t));
    // Asks the font for the characters at this size and style before their advances are read.
    f->RequestCharactersInTexture(t, fontSize, fontStyle);
    int64_t total = 0, counted = 0;
    bool written = false;
    for (char16_t c : t) {
        const int advance = UnitAdvance(*f, c, fontSize, fontStyle);
        total += advance;
        // Each percent sign counts 36, a typed one included, so a tag counts 72. Five tags alone
        // reach 360, which is not past the limit; the first sign of the sixth makes 396, and arg1
        // gets that once. The returned total uses real advances throughout.
        if (c == u'%') {
            counted += 36;
            if (!written && counted > 360) {
                arg1 = ToInt(static_cast<double>(counted));
                written = true;
            }
        } else {
            counted += advance;
        }
    }
    return ToInt(static_cast<double>(total));
}

int32_t EmojiText::GetTextLength() {
    std::u16string t = EmojiMarkup::ReplaceTags(Utf8::ToUtf16(text), u"表情");
    t = EmojiMarkup::ReplaceElements(t, u"redpacket", u"标签");
    t = EmojiMarkup::ReplaceElements(t, u"assistance", u"助力");
    t = EmojiMarkup::ReplaceElements(t, u"system_tip", u"提示");
    t = EmojiMarkup::RemoveSizeTags(t);
    return ToInt(static_cast<double>(t.size()));
}

std::string EmojiText::Str_Replace(const std::string& str1, const std::string& str2,
                                   const std::string& str3) {
    return RegexReplace::ReplaceAll(str1, str2, str3);
}
