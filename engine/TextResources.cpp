/*
 * Looks a name up first in a map of changes made at run time and then in the compiled-in table,
 * which is never modified. Set and Remove write only to that map, so clearing it brings the
 * built-in texts back.
 */
#include "engine/TextResources.h"

#include <map>
#include <string_view>
#include <utility>

namespace VornEngine {

extern const std::pair<std::string_view, std::string_view> kBuiltInTextResources[];
extern const int kBuiltInTextResourceCount;

namespace {

// A name mapped to nothing is removed.
std::map<std::string, std::optional<std::string>>& Overrides() {
    static std::map<std::string, std::optional<std::string>> m;
    return m;
}

}  // namespace

std::optional<std::string> TextResources::Load(const std::string& name) {
    auto it = Overrides().find(name);
    // An entry holding nothing is returned as it is, so a removed name does not reach the built-in
    // table.
    if (it != Overrides().end()) return it->second;
    for (int i = 0; i < kBuiltInTextResourceCount; ++i)
        if (kBuiltInTextResources[i].first == name) return std::string(kBuiltInTextResources[i].second);
    return std::nullopt;
}

void TextResources::Set(const std::string& name, std::string text) {
    Overrides()[name] = std::move(text);
}

void TextResources::Remove(const std::string& name) {
    Overrides()[name] = std::nullopt;
}

void TextResources::Reset() {
    Overrides().clear();
}

}  // namespace VornEngine
