#include "tools/ContentPack.h"

#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/BundlePacker.h"
#include "engine/Digest.h"
#include "engine/Json.h"
#include "host/LuaSourceCipher.h"

namespace fs = std::filesystem;
using VornEngine::Json;
using VornEngine::JsonValue;

namespace VornPack {

namespace {

// A name and its bytes, in the order the archive or list takes them.
using Files = std::map<std::string, std::string>;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    fs::path tmp = p;
    tmp += ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
            throw std::runtime_error("cannot write " + p.string());
    }
    fs::rename(tmp, p);
}

std::string Md5(const std::string& bytes) {
    return VornEngine::Digest::ToHex(VornEngine::Digest::Md5(bytes));
}

const time_t kStamp = 946684800;  // 2000-01-01

// The zip archive of `files`, deflated.
std::string Zip(const Files& files) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!out) throw std::runtime_error("zip: " + std::string(zip_error_strerror(&error)));
    zip_source_keep(out);
    zip_t* archive = zip_open_from_source(out, ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(out);
        throw std::runtime_error("zip: " + std::string(zip_error_strerror(&error)));
    }
    for (const auto& [name, bytes] : files) {
        void* copy = std::malloc(bytes.empty() ? 1 : bytes.size());
        if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
        zip_source_t* src = zip_source_buffer(archive, copy, bytes.size(), 1);
        if (!src) std::free(copy);
        zip_int64_t index = src ? zip_file_add(archive, name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (src && index < 0) zip_source_free(src);  // not taken by the archive
        // A fixed time stamp: the same sources give the same archive, and so the same digest.
        bool stamped =
            index >= 0 && zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kStamp, 0) == 0;
        if (!stamped) {
            std::string why = zip_strerror(archive);
            zip_discard(archive);
            zip_source_free(out);
            throw std::runtime_error("zip: " + name + ": " + why);
        }
    }
    if (zip_close(archive) < 0) {
        zip_source_free(out);
        throw std::runtime_error("zip: cannot close the archive");
    }
    std::string bytes;
    if (zip_source_open(out) == 0) {
        zip_source_seek(out, 0, SEEK_END);
        zip_int64_t size = zip_source_tell(out);
        zip_source_seek(out, 0, SEEK_SET);
        bytes.resize(static_cast<size_t>(size < 0 ? 0 : size));
        zip_source_read(out, bytes.data(), bytes.size());
        zip_source_close(out);
    }
    zip_source_free(out);
    return bytes;
}

// Every file under `folder` by its path relative to `base`, "/"-separated; dot names skipped.
void Collect(const fs::path& folder, const fs::path& base, Files& out, bool encrypt) {
    if (!fs::exists(folder)) return;
    if (fs::is_regular_file(folder)) {
        std::string bytes = Read(folder);
        if (encrypt && folder.extension() == ".lua") bytes = ZVFwk::Core::LuaSourceCipher::Encrypt(bytes);
        out[fs::relative(folder, base).generic_string()] = std::move(bytes);
        return;
    }
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        fs::path rel = fs::relative(e.path(), base);
        bool hidden =
            std::any_of(rel.begin(), rel.end(), [](const fs::path& p) { return p.string()[0] == '.'; });
        if (!hidden) Collect(e.path(), base, out, encrypt);
    }
}

struct Content {
    JsonValue version;  // version.json
    std::string ver, config_ver, game_ver, qel_ver, apk_ver, big_package_ver;
    Files bundles;                              // name -> bytes, the manifest "ab" among them
    std::set<std::string> ondemand;             // names for "updata_res_list"
    std::map<std::string, std::string> config;  // package name -> archive bytes
    std::string fwk, game;                      // the code archives
};

std::string Member(const JsonValue& o, const char* key, const char* fallback) {
    const JsonValue* v = o.Find(key);
    if (!v) {
        if (fallback) return fallback;
        throw std::runtime_error(std::string("version.json: \"") + key + "\" missing");
    }
    return v->ToText();
}

Content Load(const fs::path& source) {
    Content c;
    std::optional<JsonValue> version = Json::Parse(Read(source / "version.json"));
    if (!version || !version->isObject()) throw std::runtime_error("version.json is not a JSON object");
    c.version = *version;
    c.ver = Member(c.version, "ver", nullptr);
    c.config_ver = Member(c.version, "config_ver", nullptr);
    c.game_ver = Member(c.version, "game_ver", nullptr);
    c.qel_ver = Member(c.version, "qel_ver", nullptr);
    c.apk_ver = Member(c.version, "apk_ver", "1");
    c.big_package_ver = Member(c.version, "big_package_ver", "0");

    if (fs::is_directory(source / "bundles")) {
        fs::path tmp = fs::temp_directory_path() / ("vorn-pack-" + std::to_string(::getpid()));
        fs::remove_all(tmp);
        VornEngine::BundlePacker::PackFolder((source / "bundles").string(), tmp.string());
        Collect(tmp, tmp, c.bundles, false);
        fs::remove_all(tmp);
    }
    if (fs::exists(source / "ondemand.json")) {
        std::optional<JsonValue> names = Json::Parse(Read(source / "ondemand.json"));
        if (!names || !names->isArray()) throw std::runtime_error("ondemand.json is not a JSON array");
        for (const JsonValue& n : names->items()) c.ondemand.insert(n.ToText());
    }

    fs::path lua = source / "lua";
    Files fwk, game;
    Collect(lua / "fwk", lua, fwk, true);
    for (const char* part : {"game", "network", "share"}) Collect(lua / part, lua, game, true);
    c.fwk = Zip(fwk);
    c.game = Zip(game);
    if (fs::is_directory(lua)) {
        for (const auto& e : fs::directory_iterator(lua)) {
            std::string name = e.path().filename().string();
            if (name[0] == '.' || name == "fwk" || name == "game" || name == "network" || name == "share")
                continue;
            Files files;
            Collect(e.path(), lua, files, true);
            c.config[e.path().stem().string()] = Zip(files);
        }
    }
    return c;
}

JsonValue Entry(const std::string& bytes, bool withSize) {
    JsonValue e = JsonValue::MakeObject();
    e.Set("md5", Md5(bytes));
    if (withSize) e.Set("size", static_cast<int64_t>(bytes.size()));
    return e;
}

}  // namespace

void BuildPackage(const std::string& sourceText, const std::string& targetText,
                  const std::string& serverUrl) {
    fs::path source(sourceText), target(targetText);
    Content c = Load(source);

    std::optional<JsonValue> param = Json::Parse(Read(source / "package/Param_config.json"));
    if (!param || !param->isObject())
        throw std::runtime_error("package/Param_config.json is not a JSON object");
    if (!serverUrl.empty()) param->Set("server_URL", serverUrl);
    param->Set("apk_ver", c.apk_ver);
    param->Set("fwk_ver", c.qel_ver);
    param->Set("game_ver", c.game_ver);
    param->Set("config_ver", c.config_ver);
    param->Set("big_package_ver", c.big_package_ver);
    Write(target / "Param_config.json", Json::Write(*param));
    if (fs::is_directory(source / "package/logo")) {
        fs::create_directories(target / "logo");
        fs::copy(source / "package/logo", target / "logo",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // The launcher's bundles ship in one page; the on-demand ones stay on the server.
    JsonValue list = JsonValue::MakeObject();
    Files page;
    for (const auto& [name, bytes] : c.bundles) {
        if (c.ondemand.count(name)) continue;
        list.Set(name, Entry(bytes, false));
        page[name] = bytes;
    }
    JsonValue resList = JsonValue::MakeObject();
    resList.Set("res_list", list);
    Write(target / "local_zip/res_list.json", Json::Write(resList));
    JsonValue zipList = JsonValue::MakeObject();
    zipList.Set("zip_count", static_cast<int64_t>(page.empty() ? 0 : 1));
    zipList.Set("ab_count", static_cast<int64_t>(page.size()));
    Write(target / "local_zip/zip_list.json", Json::Write(zipList));
    if (!page.empty()) Write(target / "local_zip/ab1.zip", Zip(page));

    JsonValue conf = JsonValue::MakeObject();
    for (const auto& [name, bytes] : c.config) {
        conf.Set(name, Entry(bytes, false));
        Write(target / "zip_lua/conf/config" / (name + ".zip"), bytes);
    }
    Write(target / "zip_lua/conf/res_list.json", Json::Write(conf));
    Write(target / "zip_lua" / (c.qel_ver + ".zip"), c.fwk);
    Write(target / "zip_lua" / (c.game_ver + ".zip"), c.game);
}

void BuildServer(const std::string& sourceText, const std::string& targetText, const std::string& onlineFile,
                 const std::string& ossUrl) {
    fs::path source(sourceText), target(targetText);
    Content c = Load(source);

    for (const char* platform : {"android", "ios"}) {
        fs::path verDir = target / "ver" / platform / ("ver_" + c.ver);
        JsonValue launcherList = JsonValue::MakeObject(), ondemandList = JsonValue::MakeObject();
        for (const auto& [name, bytes] : c.bundles) {
            bool later = c.ondemand.count(name) > 0;
            (later ? ondemandList : launcherList).Set(name, Entry(bytes, true));
            Write(verDir / (later ? "ab_updata" : "ab") / name, bytes);
        }
        JsonValue list = JsonValue::MakeObject();
        list.Set("res_list", launcherList);
        list.Set("updata_res_list", ondemandList);
        Write(verDir / "res_list.json", Json::Write(list));

        if (c.big_package_ver != "0") {
            Files all;
            for (const auto& [name, bytes] : c.bundles)
                if (!c.ondemand.count(name)) all[name] = bytes;
            std::string archive = Zip(all);
            fs::path packageDir = target / "package" / platform / c.big_package_ver;
            Write(packageDir / "ab.zip", archive);
            JsonValue size = JsonValue::MakeObject();
            size.Set("size", static_cast<int64_t>(archive.size()));
            Write(packageDir / "zip_list.json", Json::Write(size));
        }
    }

    JsonValue conf = JsonValue::MakeObject();
    for (const auto& [name, bytes] : c.config) {
        conf.Set(name, Entry(bytes, true));
        Write(target / "hotzip" / c.config_ver / "config" / (name + ".zip"), bytes);
    }
    Write(target / "hotzip" / c.config_ver / "res_list.json", Json::Write(conf));
    Write(target / "pkg" / (c.qel_ver + ".zip"), c.fwk);
    Write(target / "pkg" / (c.game_ver + ".zip"), c.game);
    if (fs::is_directory(source / "apk"))
        for (const auto& e : fs::directory_iterator(source / "apk"))
            if (e.is_regular_file()) Write(target / "apk" / e.path().filename(), Read(e.path()));
    if (onlineFile.empty()) return;
    JsonValue data = JsonValue::MakeObject();
    data.Set("apk_ver", c.apk_ver);
    data.Set("is_discard", static_cast<int64_t>(0));
    data.Set("oss_path", ossUrl);
    data.Set("ver", c.ver);
    data.Set("game_ver", c.game_ver);
    data.Set("config_ver", c.config_ver);
    data.Set("qel_ver", c.qel_ver);
    data.Set("big_package_ver", c.big_package_ver);
    data.Set("qel_size", static_cast<int64_t>(c.fwk.size()));
    data.Set("game_size", static_cast<int64_t>(c.game.size()));
    // Further members of version.json's "data" (an update address, say) go out as they are.
    if (const JsonValue* extra = c.version.Find("data"); extra && extra->isObject())
        for (const auto& [k, v] : extra->members()) data.Set(k, v);
    JsonValue answer = JsonValue::MakeObject();
    answer.Set("data", data);
    Write(onlineFile, Json::Write(answer));
}

}  // namespace VornPack
