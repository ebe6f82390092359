/*
 * Fills numbered placeholders in a text and turns numbers into text for the launcher. Both Format
 * overloads share one template, which makes a single pass and never scans inserted text again, so
 * braces inside an argument stay as they are.
 */
#include "launcher/LauncherText.h"

#include "engine/DecimalText.h"

using VornEngine::DecimalText;

namespace {

template <class Texts>
std::string FormatWith(std::string_view composite, const Texts& texts) {
    std::string out;
    out.reserve(composite.size());
    for (size_t i = 0; i < composite.size(); ++i) {
        char c = composite[i];
        // A doubled brace stands for one literal brace: "{{0}}" becomes "{0}".
        if ((c == '{' || c == '}') && i + 1 < composite.size() && composite[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        size_t close = composite.find('}', i);
        size_t j = i + 1;
        size_t index = 0;
        bool number = false;
        while (j < composite.size() && composite[j] >= '0' && composite[j] <= '9') {
            index = index * 10 + static_cast<size_t>(composite[j] - '0');
            number = true;
            ++j;
        }
        bool tail = j == close || (j < composite.size() && (composite[j] == ':' || composite[j] == ','));
        // A placeholder that cannot be filled is no error: its "{" is copied and the rest follows
        // as plain text, so "{5}" with two texts stays "{5}". In "{0:F2}" the part after the colon
        // is dropped and text 0 goes in unchanged.
        if (close == std::string_view::npos || !number || !tail || index >= std::size(texts)) {
            out += c;
            continue;
        }
        // Reached through the iterator because an initializer_list has no subscript.
        out += *(std::begin(texts) + static_cast<std::ptrdiff_t>(index));
        i = close;
    }
    return out;
}

}  // namespace

std::string LauncherText::Format(std::string_view composite, std::initializer_list<std::string_view> texts) {
    return FormatWith(composite, texts);
}

std::string LauncherText::Format(std::string_view composite, const std::vector<std::string>& texts) {
    return FormatWith(composite, texts);
}

std::string LauncherText::Percent(float fraction) {
    return DecimalText::Fixed(fraction, 0, 2) + "%";
}

std::string LauncherText::Fixed2(float value) {
    return DecimalText::Fixed(value, 2);
}

std::string LauncherText::Fixed2(double value) {
    return DecimalText::Fixed(value, 2);
}

std::string LauncherText::General(float value) {
    return DecimalText::General(value);
}

std::string LauncherText::General(double value) {
    return DecimalText::General(value);
}
