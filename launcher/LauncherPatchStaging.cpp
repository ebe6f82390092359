/*
 * Keeps a list of staged archives in memory, mirrors it to a JSON index, and turns the folder's
 * content into an unpack list. The constructor reads the index once; from then on a change to the
 * list rewrites the whole file. An archive is entered by Stage and marked by SetVerified after its
 * check; ArchivesInOrder deletes one that is recorded but not marked. That call also brings folder
 * and index back into agreement, so it changes both.
 */
#include "launcher/LauncherPatchStaging.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "engine/AtomicFile.h"
#include "engine/Json.h"
#include "engine/Log.h"

using namespace VornEngine;
namespace fs = std::filesystem;

LauncherPatchStaging::LauncherPatchStaging(std::string folder) : folder_(std::move(folder)) {
    Load();
}

// Without an index file the list stays empty and nothing is logged; an unreadable one also leaves
// it empty. ArchivesInOrder then sorts by file time.
void LauncherPatchStaging::Load() {
    staged_.clear();
    std::ifstream in(fs::path(folder_) / kIndexName, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    std::optional<JsonValue> doc = Json::Parse(text.str());
    if (!doc || !doc->isArray()) {
        Log::Warning("LauncherPatch: staging index unreadable, using file times");
        return;
    }
    for (const JsonValue& item : doc->items()) {
        const JsonValue *name = item.Find("name"), *order = item.Find("order");
        // A record without a text name or a whole-number order is skipped alone, and the others
        // still load. Its archive then counts as staged without the index.
        if (!name || !name->isString() || !order || !order->ToInteger()) continue;
        Staged s;
        s.name = name->asString();
        s.order = *order->ToInteger();
        const JsonValue* v = item.Find("verified");
        // Anything but a JSON true reads as not verified, so a damaged flag costs the archive
        // instead of letting it be unpacked.
        s.verified = v && v->type() == JsonValue::Type::Bool && v->asBool();
        if (const JsonValue* k = item.Find("key")) s.key = k->ToText();
        if (const JsonValue* k = item.Find("value")) s.value = k->ToText();
        staged_.push_back(std::move(s));
    }
}

void LauncherPatchStaging::Save() const {
    JsonValue doc = JsonValue::MakeArray();
    for (const Staged& s : staged_) {
        JsonValue item = JsonValue::MakeObject();
        item.Set("name", s.name);
        item.Set("order", s.order);
        item.Set("verified", s.verified);
        item.Set("key", s.key);
        item.Set("value", s.value);
        doc.Append(std::move(item));
    }
    // A failed write is logged and not passed on: callers carry on with the list in memory, which
    // may then differ from the index on disk.
    try {
        std::error_code ec;
        fs::create_directories(folder_, ec);
        AtomicFile file((fs::path(folder_) / kIndexName).string());
        file.Write(Json::Write(doc));
        file.Commit();
    } catch (const std::exception& e) {
        Log::Error(std::string("LauncherPatch: cannot write the staging index: ") + e.what());
    }
}

void LauncherPatchStaging::Stage(const std::string& name, std::string key, std::string value) {
    int64_t order = 0;
    // The highest order is taken before the old record goes, so a name staged again moves behind
    // its own former place too: with a=1 and b=2, staging b again gives it 3.
    for (const Staged& s : staged_) order = std::max(order, s.order);
    Remove(name);
    staged_.push_back({name, order + 1, false, std::move(key), std::move(value)});
    Save();
}

void LauncherPatchStaging::SetVerified(const std::string& name) {
    for (Staged& s : staged_)
        if (s.name == name) s.verified = true;
    Save();
}

void LauncherPatchStaging::Remove(const std::string& name) {
    auto end =
        std::remove_if(staged_.begin(), staged_.end(), [&](const Staged& s) { return s.name == name; });
    // An unknown name leaves the index file untouched.
    if (end == staged_.end()) return;
    staged_.erase(end, staged_.end());
    Save();
}

std::optional<LauncherPatchStaging::Staged> LauncherPatchStaging::Find(const std::string& name) const {
    for (const Staged& s : staged_)
        if (s.name == name) return s;
    return std::nullopt;
}

std::vector<LauncherPatchStaging::Archive> LauncherPatchStaging::ArchivesInOrder() {
    struct Found {
        Archive archive;
        fs::file_time_type time;
    };
    std::vector<Found> found;
    std::error_code ec;
    std::vector<std::string> listed;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
        std::string name = e.path().filename().string();
        if (name == kIndexName) continue;
        std::error_code typeError;
        bool archive = e.is_regular_file(typeError) && e.path().extension() == ".zip";
        std::optional<Staged> staged = Find(name);
        // Only a record that says "not verified" condemns a regular .zip; one without a record is
        // kept.
        if (!archive || (staged && !staged->verified)) {
            Log::Warning("LauncherPatch: removes staged entry " + e.path().string());
            std::error_code rm;
            fs::remove_all(e.path(), rm);
            if (staged) Remove(name);
            continue;
        }
        listed.push_back(name);
        // A time that cannot be read comes back as the earliest possible one, which puts an
        // archive without a record at the front.
        found.push_back({{e.path().string(), staged}, e.last_write_time(typeError)});
    }
    // Index records whose archive is gone.
    for (size_t i = staged_.size(); i-- > 0;)
        if (std::find(listed.begin(), listed.end(), staged_[i].name) == listed.end()) Remove(staged_[i].name);
    // For example, archives without a record come first, oldest first, then recorded ones with
    // orders 3 and 5 in that order, whatever their file times.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        bool ai = a.archive.staged.has_value(), bi = b.archive.staged.has_value();
        if (ai != bi) return !ai;  // without the index: staged before it existed
        if (ai) return a.archive.staged->order < b.archive.staged->order;
        return std::tie(a.time, a.archive.path) < std::tie(b.time, b.archive.path);
    });
    std::vector<Archive> out;
    for (Found& f : found) out.push_back(std::move(f.archive));
    return out;
}
