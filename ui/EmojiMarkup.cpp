/*
 * Scans UTF-16 text from left to right and builds a new string in which recognised markup is
 * replaced or dropped and everything else is copied unit by unit. The tag patterns share one
 * matcher that returns a match length, or 0 for no match. Replaced or removed text is not scanned
 * again within the same pass.
 */
#include "ui/EmojiMarkup.h"

namespace VornUi {
namespace {

// ASCII only, so an accented or Chinese character ends the run.
bool IsAlnum(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Needs at <= text.size(), since the unsigned subtraction would wrap otherwise.
bool StartsWith(std::u16string_view text, size_t at, std::u16string_view s) {
    return text.size() - at >= s.size() && text.substr(at, s.size()) == s;
}

// head, one or more units of the class, then `close`: the length, or 0.
template <class Pred>
size_t RunLength(std::u16string_view text, size_t at, std::u16string_view head, Pred pred, char16_t close) {
    // With "[a=12]" the run stops at index 5 on the bracket and the length is 6; "[a=]" has an
    // empty run and gives 0.
    if (!StartsWith(text, at, head)) return 0;
    size_t i = at + head.size();
    while (i < text.size() && pred(text[i])) ++i;
    return i > at + head.size() && i < text.size() && text[i] == close ? i + 1 - at : 0;
}

// Drops each match of the fixed tag (by `match`, giving its length at a position).
template <class Match>
std::u16string Remove(std::u16string_view text, Match match) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (size_t n = match(text, i)) {
            i += n;
            continue;
        }
        out += text[i++];
    }
    return out;
}

}  // namespace

size_t EmojiMarkup::TagLength(std::u16string_view text, size_t at) {
    return RunLength(text, at, u"[a=", IsAlnum, u']');
}

// Both lists are appended to in step and not cleared first. "a[a=1]b[a=2]" with "%%" gives
// "a%%b%%" and starts 1 and 4.
std::u16string EmojiMarkup::ReplaceTags(std::u16string_view text, std::u16string_view with,
                                        std::vector<size_t>* starts, std::vector<std::u16string>* tags) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (size_t n = text[i] == u'[' ? TagLength(text, i) : 0) {
            if (starts) starts->push_back(out.size());
            if (tags) tags->emplace_back(text.substr(i, n));
            out += with;
            i += n;
            continue;
        }
        out += text[i++];
    }
    return out;
}

// The second pass reads the first one's result, so "</si<size=3>ze>" becomes "</size>" and then
// nothing. End tags go even without a partner.
std::u16string EmojiMarkup::RemoveSizeTags(std::u16string_view text) {
    std::u16string a = Remove(text, [](std::u16string_view t, size_t i) {
        return t[i] == u'<' ? RunLength(t, i, u"<size=", IsDigit, u'>') : 0;
    });
    return Remove(a, [](std::u16string_view t, size_t i) -> size_t {
        return t[i] == u'<' && StartsWith(t, i, u"</size>") ? 7 : 0;
    });
}

std::u16string EmojiMarkup::RemoveColourTags(std::u16string_view text) {
    std::u16string a = Remove(text, [](std::u16string_view t, size_t i) {
        return t[i] == u'<' ? RunLength(t, i, u"<color=#", IsAlnum, u'>') : 0;
    });
    return Remove(a, [](std::u16string_view t, size_t i) -> size_t {
        return t[i] == u'<' && StartsWith(t, i, u"</color>") ? 8 : 0;
    });
}

std::u16string EmojiMarkup::ReplaceElements(std::u16string_view text, std::u16string_view name,
                                            std::u16string_view with) {
    // The opening has no '>' so that attributes may follow the name.
    std::u16string open = u"<" + std::u16string(name), close = u"</" + std::u16string(name) + u">";
    std::u16string out;
    out.reserve(text.size());
    // Once no end (or no '>') follows a position, none follows a later one: stop looking.
    bool hopeless = false;
    for (size_t i = 0; i < text.size();) {
        if (!hopeless && text[i] == u'<' && StartsWith(text, i, open)) {
            size_t gt = text.find(u'>', i + open.size());
            size_t end = gt == std::u16string_view::npos ? gt : text.find(close, gt + 1);
            hopeless = end == std::u16string_view::npos;
            if (!hopeless) {
                // Only a line feed between the opening's '>' and the end tag blocks the match;
                // then just the '<' is copied and the scan goes on.
                size_t lf = text.find(u'\n', gt + 1);
                if (end != std::u16string_view::npos && (lf == std::u16string_view::npos || lf >= end)) {
                    out += with;
                    i = end + close.size();
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace VornUi
