#include "launcher/LauncherPatchList.h"

#include <rapidjson/document.h>

#include <cmath>

#include "engine/ContainedPath.h"
#include "launcher/PreferenceKeys.h"

using VornEngine::ContainedPath;

namespace {

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

std::optional<int64_t> WholeSize(const rapidjson::Value& v) {
    if (v.IsInt64()) return v.GetInt64() >= 0 ? std::optional<int64_t>(v.GetInt64()) : std::nullopt;
    if (v.IsUint64()) return std::nullopt;  // past the 64-bit signed range
    if (v.IsDouble()) {
        double d = v.GetDouble();
        if (std::isfinite(d) && d >= 0 && d < 9.2e18 && std::floor(d) == d) return static_cast<int64_t>(d);
    }
    return std::nullopt;
}

LauncherPatchList::Parsed Refused(std::string why) {
    return {std::nullopt, std::move(why)};
}

LauncherPatchList::Parsed ReadMap(const rapidjson::Value& map, std::string_view folder,
                                  std::string_view suffix) {
    if (!map.IsObject()) return Refused("not an object");
    std::vector<LauncherPatchList::Entry> entries;
    entries.reserve(map.MemberCount());
    for (auto it = map.MemberBegin(); it != map.MemberEnd(); ++it) {
        std::string_view name(it->name.GetString(), it->name.GetStringLength());
        if (std::string why = LauncherPatchList::RefuseName(name, folder, suffix); !why.empty())
            return Refused("name \"" + std::string(name) + "\": " + why);
        const rapidjson::Value& e = it->value;
        if (!e.IsObject()) return Refused("entry " + std::string(name) + " is not an object");
        auto md5 = e.FindMember("md5");
        auto size = e.FindMember("size");
        if (md5 == e.MemberEnd() || !md5->value.IsString())
            return Refused("entry " + std::string(name) + " has no md5 text");
        std::optional<int64_t> bytes = size == e.MemberEnd() ? std::nullopt : WholeSize(size->value);
        if (!bytes) return Refused("entry " + std::string(name) + " has no whole size");
        entries.push_back(
            {std::string(name), std::string(md5->value.GetString(), md5->value.GetStringLength()), *bytes});
    }
    return {std::move(entries), {}};
}

bool Parse(std::string_view text, rapidjson::Document& doc) {
    doc.Parse(text.data(), text.size());
    return !doc.HasParseError() && doc.IsObject();
}

}  // namespace

LauncherPatchList::Parsed LauncherPatchList::ParseBundleList(std::string_view text, std::string_view folder) {
    rapidjson::Document doc;
    if (!Parse(text, doc)) return Refused("not a JSON object");
    auto list = doc.FindMember("res_list");
    if (list == doc.MemberEnd()) return Refused("no res_list");
    return ReadMap(list->value, folder, "");
}

LauncherPatchList::Parsed LauncherPatchList::ParsePackageList(std::string_view text,
                                                              std::string_view folder) {
    rapidjson::Document doc;
    if (!Parse(text, doc)) return Refused("not a JSON object");
    return ReadMap(doc, folder, ".zip");
}

std::string LauncherPatchList::RefuseName(std::string_view name, std::string_view folder,
                                          std::string_view suffix) {
    if (name.empty()) return "empty";
    if (name.find('\\') != std::string_view::npos) return "backslash";
    if (PreferenceKeys::IsFixedKey(name)) return "a launcher key";
    if (EndsWith(name, "_isUnzip") || EndsWith(name, "_difhot")) return "a launcher key suffix";
    if (name.find('\0') != std::string_view::npos)
        return ContainedPath::Describe(ContainedPath::Refusal::NulByte);
    // One plain segment cannot leave its folder: the full check is for names with folders in them.
    if (name.find('/') == std::string_view::npos && name != "." && name != ".." &&
        !(name.size() >= 2 && name[1] == ':'))
        return {};
    std::string file = std::string(name) + std::string(suffix);
    ContainedPath::Refusal why = ContainedPath::Refusal::None;
    if (!ContainedPath::Resolve(folder, file, &why)) return ContainedPath::Describe(why);
    return {};
}

bool LauncherPatchList::SameMd5(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}
