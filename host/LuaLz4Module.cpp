#include <lz4frame.h>

#include "host/LuaNativeModules.h"

// Plain C data only in these frames: a Lua error may leave any of them. The decompression
// context lives in a userdata whose finaliser frees it, so an error never leaks it.
namespace ZVFwk::Core {
namespace {

constexpr const char* kContextMeta = "vorn.lz4.dctx";

int FreeContext(lua_State* L) {
    auto* slot = static_cast<LZ4F_dctx**>(luaL_checkudata(L, 1, kContextMeta));
    if (*slot) LZ4F_freeDecompressionContext(*slot);
    *slot = nullptr;
    return 0;
}

int Compress(lua_State* L) {
    size_t size = 0;
    const char* src = luaL_checklstring(L, 1, &size);
    LZ4F_preferences_t prefs{};
    prefs.frameInfo.contentSize = size;  // lets decompress size its buffer at once
    prefs.frameInfo.contentChecksumFlag = LZ4F_contentChecksumEnabled;
    size_t bound = LZ4F_compressFrameBound(size, &prefs);
    luaL_Buffer buffer;
    char* dst = luaL_buffinitsize(L, &buffer, bound);
    size_t written = LZ4F_compressFrame(dst, bound, src, size, &prefs);
    if (LZ4F_isError(written)) return luaL_error(L, "lz4.compress: %s", LZ4F_getErrorName(written));
    luaL_pushresultsize(&buffer, written);
    return 1;
}

int Decompress(lua_State* L) {
    size_t size = 0;
    const char* src = luaL_checklstring(L, 1, &size);
    if (size == 0) return luaL_error(L, "lz4.decompress: empty input is not an LZ4 frame");

    auto* slot = static_cast<LZ4F_dctx**>(lua_newuserdatauv(L, sizeof(LZ4F_dctx*), 0));
    *slot = nullptr;
    luaL_setmetatable(L, kContextMeta);
    if (LZ4F_isError(LZ4F_createDecompressionContext(slot, LZ4F_VERSION)))
        return luaL_error(L, "lz4.decompress: out of memory");

    LZ4F_frameInfo_t info{};
    size_t offset = size;
    size_t hint = LZ4F_getFrameInfo(*slot, &info, src, &offset);
    if (LZ4F_isError(hint))
        return luaL_error(L, "lz4.decompress: corrupt input (%s)", LZ4F_getErrorName(hint));

    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    // A damaged header may claim any size; LZ4 never expands a byte to more than 255.
    size_t expected = info.contentSize > 0 && info.contentSize / 256 <= size ? info.contentSize : 0;
    for (;;) {
        size_t produced = luaL_bufflen(&buffer);
        size_t room = expected > produced ? expected - produced : 64 * 1024;
        char* dst = luaL_prepbuffsize(&buffer, room);
        size_t consumed = size - offset;
        hint = LZ4F_decompress(*slot, dst, &room, src + offset, &consumed, nullptr);
        if (LZ4F_isError(hint))
            return luaL_error(L, "lz4.decompress: corrupt input (%s)", LZ4F_getErrorName(hint));
        luaL_addsize(&buffer, room);
        offset += consumed;
        if (hint == 0 && offset == size) break;  // the last frame ended with the input
        if (hint != 0 && offset == size && room == 0)
            return luaL_error(L, "lz4.decompress: truncated LZ4 frame");
    }
    luaL_pushresult(&buffer);
    return 1;
}

}  // namespace

int OpenLz4Module(lua_State* L) {
    if (luaL_newmetatable(L, kContextMeta)) {
        lua_pushcfunction(L, FreeContext);
        lua_setfield(L, -2, "__gc");
    }
    lua_pop(L, 1);
    static const luaL_Reg functions[] = {
        {"compress", Compress}, {"decompress", Decompress}, {nullptr, nullptr}};
    luaL_newlib(L, functions);
    return 1;
}

}  // namespace ZVFwk::Core
