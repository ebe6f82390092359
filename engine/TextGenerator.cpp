/*
 * Turns text into one quad for each UTF-16 unit that is not markup, in two stages. Layout reads
 * tags and characters into per-unit records, measures them with the font and gives each a line and
 * a pen position. Populate then has the font rasterise the glyphs and places the quads by pivot
 * and anchor. The preferred sizes run the same Layout, so they replace the links and line count of
 * an earlier Populate but leave its vertices alone.
 */
#include "engine/TextGenerator.h"

#include <algorithm>
#include <cmath>

namespace VornEngine {
namespace {

// Needs at <= text.size(): the subtraction is unsigned and would otherwise wrap round to a huge
// length.
bool StartsWith(std::u16string_view text, size_t at, std::u16string_view s) {
    return text.size() - at >= s.size() && text.substr(at, s.size()) == s;
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// "<size=" digits ">" and "<color=#" 6 or 8 hex digits ">": the length, or 0.
size_t ValueTagLength(std::u16string_view text, size_t at, std::u16string_view head, bool hex) {
    if (!StartsWith(text, at, head)) return 0;
    size_t i = at + head.size(), start = i;
    while (i < text.size() && (hex ? HexValue(text[i]) >= 0 : IsDigit(text[i]))) ++i;
    // For "<size=24>" at 0 the scan stops at i = 8, n is 2 and the result is 9. The cap of four
    // digits keeps the number at 9999 or less, so Layout can add it up in an int.
    size_t n = i - start;
    bool ok = hex ? (n == 6 || n == 8) : (n >= 1 && n <= 4);
    return ok && i < text.size() && text[i] == u'>' ? i + 1 - at : 0;
}

// "<link="ID">": the length, or 0.
size_t LinkTagLength(std::u16string_view text, size_t at) {
    constexpr std::u16string_view head = u"<link=\"";
    if (!StartsWith(text, at, head)) return 0;
    size_t close = text.find(u'"', at + head.size());
    if (close == std::u16string_view::npos || close + 1 >= text.size() || text[close + 1] != u'>') return 0;
    // A quote on a later line does not close the tag, so an unfinished link head stays plain text
    // instead of swallowing the lines up to that quote.
    if (text.substr(at, close - at).find(u'\n') != std::u16string_view::npos) return 0;
    return close + 2 - at;
}

// Expects digits that ValueTagLength has accepted, since HexValue gives -1 for anything else.
// "FF8000" gives 1, 128 / 255 and 0, with alpha 1.
Color ParseColor(std::u16string_view hex) {
    auto byte = [&](size_t k) { return (HexValue(hex[k]) * 16 + HexValue(hex[k + 1])) / 255.0f; };
    return {byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 1.0f};
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

int Scaled(int size, float scale) {
    float s = std::round(static_cast<float>(size) * scale);
    // The range is tested before the cast because converting a float that does not fit an int is
    // undefined; NaN fails the test too. 14 at scale 1.5 gives 21.
    return s >= 1 && s <= 100000 ? static_cast<int>(s) : 0;
}

}  // namespace

// A '<' that opens no known tag gives 0, and Layout then treats it as an ordinary character.
size_t TextGenerator::MarkupLength(std::u16string_view text, size_t at) {
    if (at >= text.size() || text[at] != u'<') return 0;
    for (std::u16string_view t : {u"<b>", u"</b>", u"<i>", u"</i>", u"</size>", u"</color>", u"</link>"})
        if (StartsWith(text, at, t)) return t.size();
    if (size_t n = LinkTagLength(text, at)) return n;
    if (size_t n = ValueTagLength(text, at, u"<size=", false)) return n;
    return ValueTagLength(text, at, u"<color=#", true);
}

void TextGenerator::Layout(std::u16string_view text, const TextGenerationSettings& s, bool wrap) {
    units_.clear();
    lines_.clear();
    links_.clear();
    scale_ = std::isfinite(s.scaleFactor) && s.scaleFactor > 0 ? s.scaleFactor : 1;
    Font* font = s.font.get();
    const int baseSize = Scaled(s.fontSize, scale_);
    LineMetrics metrics = font ? font->Line(baseSize) : LineMetrics{};
    float spacing = std::isfinite(s.lineSpacing) ? s.lineSpacing : 1;
    lineHeight_ = static_cast<int>(std::round(metrics.lineHeight * spacing));
    ascent_ = metrics.ascent;
    descent_ = metrics.descent;

    // Bold and italic are depth counts, so in "<b><b>x</b>y" the y is still bold. Sizes and
    // colours are stacks whose last entry applies. An end tag without a start changes nothing.
    int bold = 0, italic = 0, link = -1;
    std::vector<int> sizes;
    std::vector<Color> colors;
    units_.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        Unit& u = units_[i];
        size_t tag = s.richText ? MarkupLength(text, i) : 0;
        if (tag) {
            std::u16string_view t = text.substr(i, tag);
            if (t == u"<b>")
                ++bold;
            else if (t == u"</b>")
                bold = std::max(bold - 1, 0);
            else if (t == u"<i>")
                ++italic;
            else if (t == u"</i>")
                italic = std::max(italic - 1, 0);
            else if (t == u"</link>")
                link = -1;
            else if (t[1] == u'l') {
                // End tags have '/' as their second character, so the letter tests match opening
                // tags only. The id lies between the 7 characters of the head and the closing
                // quote and bracket, hence size - 9.
                links_.push_back({});
                links_.back().id = t.substr(7, t.size() - 9);
                link = static_cast<int>(links_.size()) - 1;
            } else if (t == u"</size>") {
                if (!sizes.empty()) sizes.pop_back();
            } else if (t == u"</color>") {
                if (!colors.empty()) colors.pop_back();
            } else if (t[1] == u's') {
                int n = 0;
                for (char16_t c : t.substr(6, t.size() - 7)) n = n * 10 + (c - u'0');
                sizes.push_back(n);
            } else {
                colors.push_back(ParseColor(t.substr(8, t.size() - 9)));
            }
            for (size_t k = 0; k < tag; ++k) units_[i + k].markup = true;
            i += tag - 1;
            continue;
        }
        u.size = sizes.empty() ? baseSize : Scaled(sizes.back(), scale_);
        // The style from the settings is or-ed in, so an end tag cannot take it away.
        u.style = static_cast<FontStyle>((bold ? 1 : 0) | (italic ? 2 : 0) | static_cast<int>(s.fontStyle));
        u.color = colors.empty() ? s.color : colors.back();
        u.link = link;
        char16_t c = text[i];
        if (link >= 0) links_[link].text.push_back(c);
        u.lineBreak = c == u'\n';
        u.space = c == u' ' || c == u'\t';
        if (u.lineBreak) continue;
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The high half carries the code point
        // and the advance; the low half, like an unpaired surrogate, keeps code point 0 and
        // advance 0.
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
            u.codePoint = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        else if (!IsHighSurrogate(c) && !IsLowSurrogate(c))
            u.codePoint = c;
        if (font && u.codePoint) u.advance = font->Glyph(u.codePoint, u.size, u.style).advance;
    }

    // Lines: a break ends one; with wrapping, a unit that would cross the width moves the words
    // after the line's last space (or, without one, itself) to a new line.
    const float maxWidth = s.generationExtents.x * scale_;
    wrap = wrap && maxWidth > 0;
    lines_.push_back({});
    int line = 0;
    float pen = 0;
    size_t lineStart = 0;
    for (size_t i = 0; i < units_.size(); ++i) {
        Unit& u = units_[i];
        if (u.markup) continue;
        // With advances of 10 and a width of 50, the e of "ab cdef" would end at 60, so the cut
        // falls after the space: c and d move to x 0 and 10, and e follows at 20. Spaces never
        // trigger a wrap and may hang over the edge. The pen > 0 test lets a unit wider than the
        // rectangle stay at the start of a line.
        if (wrap && !u.space && pen > 0 && pen + u.advance > maxWidth) {
            size_t cut = i;
            for (size_t k = i; k > lineStart; --k)
                if (!units_[k - 1].markup && units_[k - 1].space) {
                    cut = k;
                    break;
                }
            // The units after the cut leave this line, so its width is measured again; the spaces
            // before the cut still count towards it.
            lines_.back().width = 0;
            for (size_t k = lineStart; k < cut; ++k)
                if (!units_[k].markup) lines_.back().width = units_[k].x + units_[k].advance;
            lines_.push_back({});
            ++line;
            pen = 0;
            for (size_t k = cut; k < i; ++k) {
                if (units_[k].markup) continue;
                units_[k].line = line;
                units_[k].x = pen;
                pen += units_[k].advance;
            }
            lineStart = cut;
        }
        u.line = line;
        u.x = pen;
        if (u.lineBreak) {
            lines_.back().width = pen;
            lines_.push_back({});
            ++line;
            pen = 0;
            // The break belongs to the line it ends, and text that ends in a break gets one more,
            // empty line.
            lineStart = i + 1;
            continue;
        }
        pen += u.advance;
        lines_.back().width = pen;
    }
    lineCount_ = static_cast<int>(lines_.size());
}

bool TextGenerator::Populate(std::u16string_view text, const TextGenerationSettings& s) {
    verts_.clear();
    links_.clear();
    lineCount_ = 0;
    Font* font = s.font.get();
    if (!font) return false;
    Layout(text, s, s.horizontalOverflow == HorizontalWrapMode::Wrap);

    // Rasterise first; a texture rebuilt on the way changes coordinates taken before it.
    int generation = -1;
    // The second pass runs only if the first one changed the texture's generation, and requests
    // every glyph again for the new texture.
    for (int pass = 0; pass < 2 && generation != font->texture().generation(); ++pass) {
        generation = font->texture().generation();
        for (size_t i = 0; i < units_.size(); ++i)
            if (!units_[i].markup && units_[i].codePoint)
                font->RequestCharactersInTexture(text.substr(i, units_[i].codePoint > 0xFFFF ? 2 : 1),
                                                 units_[i].size, units_[i].style);
    }

    const Vector2 ext = s.generationExtents * scale_;
    // The pivot is the origin: with x 0.5 and a width of 200 the rectangle runs from -100 to 100.
    // Y grows upwards.
    const float left = -s.pivot.x * ext.x, right = left + ext.x;
    const float bottom = -s.pivot.y * ext.y, top = bottom + ext.y;
    const int anchor = std::clamp(static_cast<int>(s.textAnchor), 0, 8);
    const int lineGap = lineHeight_;
    // Line gaps lie only between lines: 3 lines with a gap of 20, ascent 15 and descent 4 give 40
    // + 19 = 59.
    const float total =
        lines_.empty() ? 0 : static_cast<float>(lineGap * (lineCount_ - 1) + ascent_ + descent_);
    float firstTop = top;  // upper
    // The anchor divided by 3 is the row and its remainder the column: MiddleRight, 5, gives row 1
    // and column 2.
    if (anchor / 3 == 1) firstTop = top - (ext.y - total) / 2;
    if (anchor / 3 == 2) firstTop = bottom + total;
    const bool truncate = s.verticalOverflow == VerticalWrapMode::Truncate && ext.y > 0;

    verts_.reserve(units_.size() * 4);
    for (const Unit& u : units_) {
        if (u.markup) continue;
        // Counts quads, not text units, so a link's firstCharacter indexes the vertices directly
        // even after markup.
        const int character = static_cast<int>(verts_.size() / 4);
        const float lineWidth = lines_[u.line].width;
        float x0 = left;
        if (anchor % 3 == 1) x0 = left + (ext.x - lineWidth) / 2;
        if (anchor % 3 == 2) x0 = right - lineWidth;
        // Baseline and pen are rounded to whole pixels here; u.x itself stays relative to the
        // line's start.
        const float baseline = std::round(firstTop - static_cast<float>(ascent_ + u.line * lineGap));
        const float penX = std::round(x0 + u.x);
        if (u.link >= 0) {
            TextLink& l = links_[u.link];
            if (l.characterCount++ == 0) l.firstCharacter = character;
            l.characterBoxes.push_back(Rect::MinMaxRect(penX, baseline - static_cast<float>(descent_),
                                                        penX + static_cast<float>(u.advance),
                                                        baseline + static_cast<float>(ascent_)));
        }
        UIVertex v;
        v.color = u.color;
        v.position = {penX, baseline, 0};
        UIVertex q[4] = {v, v, v, v};
        // A line whose descent reaches more than half a pixel below the rectangle is not drawn.
        // Its units still get collapsed quads and link boxes, so character indices do not shift.
        bool visible = !truncate || baseline - static_cast<float>(descent_) >= bottom - 0.5f;
        if (u.codePoint && visible) {
            const GlyphInfo& g = font->Glyph(u.codePoint, u.size, u.style);
            if (g.present && g.maxX > g.minX && g.maxY > g.minY) {
                float gx0 = penX + g.minX, gx1 = penX + g.maxX, gy0 = baseline + g.minY,
                      gy1 = baseline + g.maxY;
                // A glyph that is not in the texture after both passes gets a default rectangle
                // instead of its stored coordinates.
                Rect uv = g.inTexture ? g.uv : Rect{};
                q[0].position = {gx0, gy1, 0};
                q[1].position = {gx1, gy1, 0};
                q[2].position = {gx1, gy0, 0};
                q[3].position = {gx0, gy0, 0};
                q[0].uv0 = {uv.xMin(), uv.yMax(), 0, 0};
                q[1].uv0 = {uv.xMax(), uv.yMax(), 0, 0};
                q[2].uv0 = {uv.xMax(), uv.yMin(), 0, 0};
                q[3].uv0 = {uv.xMin(), uv.yMin(), 0, 0};
            }
        }
        verts_.insert(verts_.end(), q, q + 4);
    }
    return true;
}

float TextGenerator::GetPreferredWidth(std::u16string_view text, const TextGenerationSettings& s) {
    if (!s.font) return 0;
    Layout(text, s, false);
    float w = 0;
    for (const Line& l : lines_) w = std::max(w, l.width);
    return w;
}

// The same sum as the total in Populate; empty text still counts as one line.
float TextGenerator::GetPreferredHeight(std::u16string_view text, const TextGenerationSettings& s) {
    if (!s.font) return 0;
    Layout(text, s, s.horizontalOverflow == HorizontalWrapMode::Wrap);
    return static_cast<float>(lineHeight_ * (lineCount_ - 1) + ascent_ + descent_);
}

}  // namespace VornEngine
