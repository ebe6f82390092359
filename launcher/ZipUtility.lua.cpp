#include "launcher/LauncherBindings.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/lua/LuaBinding.h"
#include "launcher/ZipUtility.h"

namespace VornEngine::Lua {

// Archive entries cross as copies (only this file converts them).
template <>
struct Stack<ZipEntry> {
    static void Push(lua_State* L, const ZipEntry& e) {
        Stack<std::shared_ptr<ZipEntry>>::Push(L, std::make_shared<ZipEntry>(e));
    }
    static ZipEntry Get(lua_State* L, int i) {
        ZipEntry* p = Stack<ZipEntry*>::Get(L, i);
        if (!p) throw ArgError(L, i, "ZipEntry");
        return *p;
    }
    static bool Is(lua_State* L, int i) { return !lua_isnoneornil(L, i) && Stack<ZipEntry*>::Is(L, i); }
};

}  // namespace VornEngine::Lua

using namespace VornEngine::Lua;

namespace {

// The callback fields of a Lua table that stands in for an UnzipCallback, read when called:
// t.OnPre(entry), t.OnPost(entry), t.OnFinish(result).
class TableUnzipCallback : public ZipUtility::UnzipCallback {
public:
    explicit TableUnzipCallback(LuaTable table) : table_(std::move(table)) {
        OnPre = [this](const ZipEntry& e) { Call("OnPre", e); };
        OnPost = [this](const ZipEntry& e) { Call("OnPost", e); };
        OnFinish = [this](bool result) { Call("OnFinish", result); };
    }

private:
    template <class A>
    void Call(const char* name, A&& arg) {
        if (auto fn = table_.Get<LuaFunction>(name)) fn.Call(std::forward<A>(arg));
    }
    LuaTable table_;
};

// A Lua table that stands in for a ZipCallback: its methods, when present, are called with the
// table first: t:OnPreZip(entry) (nil counts as true), t:OnPostZip(entry), t:OnFinished(result).
class TableZipCallback : public ZipUtility::ZipCallback {
public:
    explicit TableZipCallback(LuaTable table) : table_(std::move(table)) {}
    bool OnPreZip(const ZipEntry& e) override {
        if (!Has("OnPreZip")) return true;
        return table_.InvokeMethod<std::optional<bool>>("OnPreZip", e).value_or(true);
    }
    void OnPostZip(const ZipEntry& e) override {
        if (Has("OnPostZip")) table_.CallMethod("OnPostZip", e);
    }
    void OnFinished(bool result) override {
        if (Has("OnFinished")) table_.CallMethod("OnFinished", result);
    }

private:
    bool Has(const char* name) const { return static_cast<bool>(table_.Get<LuaFunction>(name)); }
    LuaTable table_;
};

// The callback object: nil, a table standing in for it, or a bound UnzipCallback.
std::unique_ptr<TableUnzipCallback> TableCallback(lua_State* L, int idx,
                                                  ZipUtility::UnzipCallback*& callback) {
    callback = nullptr;
    if (lua_istable(L, idx)) {
        auto owned = std::make_unique<TableUnzipCallback>(LuaTable(L, idx));
        callback = owned.get();
        return owned;
    }
    callback = Stack<ZipUtility::UnzipCallback*>::Get(L, idx);
    return nullptr;
}

// UnzipFile(archive, outputPath, password, callback): the archive is a path, the archive's bytes
// (a string holding a NUL byte, which every zip archive holds and no path does) or an open Lua
// file, read from its current position.
int UnzipFile(RawState s) {
    lua_State* L = s.L;
    std::string outputPath = Stack<std::string>::Get(L, 2);
    std::string password = Stack<std::optional<std::string>>::Get(L, 3).value_or("");
    ZipUtility::UnzipCallback* callback = nullptr;
    auto owned = TableCallback(L, 4, callback);
    bool result;
    if (auto* file = static_cast<luaL_Stream*>(luaL_testudata(L, 1, LUA_FILEHANDLE))) {
        if (!file->closef || !file->f) throw ArgError(1, "attempt to use a closed file");
        std::string bytes;
        char buf[16384];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, file->f)) > 0) bytes.append(buf, n);
        std::istringstream stream(std::move(bytes));
        result = ZipUtility::UnzipFile(&stream, outputPath, password, callback);
    } else {
        std::string archive = Stack<std::string>::Get(L, 1);
        if (archive.find('\0') != std::string::npos)
            result = ZipUtility::UnzipFile(std::vector<uint8_t>(archive.begin(), archive.end()), outputPath,
                                           password, callback);
        else
            result = ZipUtility::UnzipFile(archive, outputPath, password, callback);
    }
    lua_pushboolean(L, result);
    return 1;
}

}  // namespace

void BindZipUtility(lua_State* L) {
    Class<ZipEntry>(L, "ZipEntry")
        .field("name", &ZipEntry::name)
        .field("isDirectory", &ZipEntry::isDirectory)
        .property("time", [](ZipEntry* e) { return static_cast<int64_t>(Self(e)->time); })
        .field("size", &ZipEntry::size);
    using U = ZipUtility::UnzipCallback;
    Class<U>(L, "ZipUtility.UnzipCallback")
        .constructor<>()
        .field("OnPre", &U::OnPre)
        .field("OnPost", &U::OnPost)
        .field("OnFinish", &U::OnFinish)
        .method("OnPreUnzip", &U::OnPreUnzip)
        .method("OnPostUnzip", &U::OnPostUnzip)
        .method("OnFinished", &U::OnFinished);
    // Scripts pass a table with these methods in its place (see TableZipCallback).
    using Z = ZipUtility::ZipCallback;
    Class<Z>(L, "ZipUtility.ZipCallback")
        .method("OnPreZip", &Z::OnPreZip)
        .method("OnPostZip", &Z::OnPostZip)
        .method("OnFinished", &Z::OnFinished);
    Class<ZipUtility>(L, "ZipUtility")
        .function("UnzipFile", &UnzipFile)
        .function("Zip", [](std::vector<std::string> paths, std::string outputPathName,
                            std::optional<std::string> password, LuaTable callback) {
            std::unique_ptr<TableZipCallback> zipCallback;
            if (callback) zipCallback = std::make_unique<TableZipCallback>(std::move(callback));
            return ZipUtility::Zip(paths, outputPathName, password.value_or(""), zipCallback.get());
        });
}
