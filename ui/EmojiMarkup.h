#pragma once
// The fixed markup patterns that emoji text and text measuring replace or remove, scanned by
// hand over UTF-16 units with the matching rules of the regular expressions they stand for:
// an emoji tag "[a=" letters-or-digits "]", "<size=" digits ">", "<color=#" letters-or-digits
// ">", and chat elements "<name" ... ">" ... "</name>" whose enclosed part holds no line feed.
#include <string>
#include <string_view>
#include <vector>

namespace VornUi {

class EmojiMarkup {
public:
    // The length of the emoji tag at `at`, or 0.
    static size_t TagLength(std::u16string_view text, size_t at);
    // Every emoji tag replaced by `with`; `starts` (when given) receives where each replacement
    // begins in the result, and `tags` the tag texts.
    static std::u16string ReplaceTags(std::u16string_view text, std::u16string_view with,
                                      std::vector<size_t>* starts = nullptr,
                                      std::vector<std::u16string>* tags = nullptr);
    // "<size=N>" then "</size>" removed; "<color=#X>" then "</color>" removed.
    static std::u16string RemoveSizeTags(std::u16string_view text);
    static std::u16string RemoveColourTags(std::u16string_view text);
    // Every "<name...>...</name>" element replaced by `with`.
    static std::u16string ReplaceElements(std::u16string_view text, std::u16string_view name,
                                          std::u16string_view with);
};

}  // namespace VornUi
