// host.ZVFwk.Core.Extension called from Lua as the scripts call it: every operation, its edge
// cases, and its failures as Lua errors.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinding.h"
#include "host/HostBindings.h"
#include "host/LuaSourceCipher.h"
#include "tests/testkit/LuaFixture.h"

using namespace VornEngine;
using namespace VornEngine::Lua;

namespace {

class ExtensionLuaTest : public VornTest::LuaFixture {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        Bind({BindEngine, ZVFwk::Core::BindExtension});
        lua.DoString("E = host.ZVFwk.Core.Extension");
    }
    void TearDown() override { Engine::Reset(); }
    // The error message of the body, or "no error".
    std::string ErrorOf(const std::string& body) {
        return Eval("local ok, e = pcall(function() " + body + " end) return ok and 'no error' or e");
    }
};

TEST_F(ExtensionLuaTest, OperationsGiveTheirResults) {
    struct Case {
        const char* body;
        std::string expected;
    } cases[] = {
        // digests
        {"return E.EncodeMd5('abc')", "900150983cd24fb0d6963f7d28e17f72"},
        {"return E.EncodeMd5('')", "d41d8cd98f00b204e9800998ecf8427e"},
        {"return E.EncodeMd5_byte('abc')", "900150983cd24fb0d6963f7d28e17f72"},
        {"return E.bytelen('\\0\\1\\2')", "3"},
        {"return E.bytelen('')", "0"},
        // packets: bytes 2 to 5 little-endian, behind the 2-byte length
        {"return E.opcode('\\0\\0\\1\\0\\2\\0')", "131073"},
        {"return E.cpp_code(E.opcode('\\0\\0\\1\\0\\2\\0'))", "1"},
        {"return E.lua_code(E.opcode('\\0\\0\\1\\0\\2\\0'))", "2"},
        {"return E.opcode('\\5\\0\\52\\18\\255\\255')", "-60876"},
        {"return E.lua_code(E.opcode('\\5\\0\\52\\18\\255\\255'))", "-1"},
        {"return E.cpp_code(E.opcode('\\5\\0\\52\\18\\255\\255'))", "4660"},
        {"return E.opcode('\\0\\0\\1\\0\\2\\0\\9\\9')", "131073"},
        {"return E.lua_code(-2147483648)", "-32768"},
        {"return E.cpp_code(-1)", "65535"},
        // slices
        {"return E.bytes2string('xhello!', 1, 5)", "hello"},
        {"return E.bytes2string('a\\255b', 0, 3)",
         "a\xEF\xBF\xBD"
         "b"},
        {"return E.bytes2string('abc', 3, 0)", ""},
        {"return E.bytes2string1('abcdef', 2, 3)", "cde"},
        {"return #E.bytes2string1('abc', 0, 0)", "0"},
        // CRC-16/MODBUS, high byte first
        {"return string.format('%02X%02X', E.CRC16('123456789'):byte(1, 2))", "4B37"},
        {"return string.format('%02X%02X', E.CRC16(''):byte(1, 2))", "0000"},
        {"return E.ToCRC16('123456789')", "K7"},
        {"return E.ToCRC16('a')", "\xEF\xBF\xBD~"},  // 0xA8 is no UTF-8 character
        {"local s = E.ToCRC16('') return #s .. ':' .. s:byte(1) .. s:byte(2)", "2:00"},
        // Base64 with a named text encoding
        {"return E.EncodeBase64('abc', 'utf-8')", "YWJj"},
        {"return E.EncodeBase64('abc', 'UTF-16')", "YQBiAGMA"},
        {"return E.EncodeBase64('abc', 'unicode')", "YQBiAGMA"},
        {"return E.EncodeBase64('abc', 'BigEndianUnicode')", "AGEAYgBj"},
        {"return E.EncodeBase64('\\228\\184\\173', 'gbk')", "1tA="},
        {"return E.DecodeBase64('YQBiAGMA', 'Unicode')", "abc"},
        {"return E.DecodeBase64('1tA=', 'gb2312')", "\xE4\xB8\xAD"},
        {"return E.DecodeBase64('YWJj', 'no-such-encoding')", "YWJj"},
        {"return E.DecodeBase64('/w==', 'utf-8')", "\xEF\xBF\xBD"},
        {"return E.dhsecret()", ""},
        {"return E.dhexchange('anything')", ""},
        {"return E.IsNull(nil)", "true"},
        {"return E.IsNull(host.VornEngine.SceneObject.New('g'))", "false"},
        {"return E.ByteToOctString", "nil"},  // private
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.body), c.expected) << c.body;
}

TEST_F(ExtensionLuaTest, FailuresAreLuaErrors) {
    struct Case {
        const char* body;
        const char* message;  // a part of the error text
    } cases[] = {
        {"E.opcode('\\0\\0\\1\\0\\2')", "opcode: a packet of 5 bytes has no opcode"},
        {"E.opcode('')", "opcode: a packet of 0 bytes"},
        {"E.bytes2string('abc', 2, 2)", "bytes2string: index 2 and count 2 lie outside an array of 3 bytes"},
        {"E.bytes2string('abc', -1, 1)", "bytes2string: index -1"},
        {"E.bytes2string('abc', 1, -1)", "bytes2string: index 1 and count -1"},
        {"E.bytes2string('abc', 2147483647, 2147483647)", "lie outside"},
        {"E.bytes2string1('abc', 0, 4)", "bytes2string1: index 0 and count 4 lie outside"},
        {"E.EncodeBase64('abc', 'no-such')", "'no-such' is not a supported encoding name"},
        {"E.DecodeBase64('!!!', 'utf-8')", "not valid Base64"},
        {"E.DecodeBase64('!!!', 'no-such')", "not valid Base64"},
        {"E.EncodeMd5File('/nonexistent/x', true)",
         "GetMD5HashFromFile() fail, error:No such file or directory"},
        {"E.EncodeMd5File_base64('/nonexistent/x', false)", "GetMD5HashFromFile() fail, error:No such file"},
        {"E.FoleToCRC16('/nonexistent/x')", "No such file or directory"},
        {"E.CopyDirectory('/nonexistent/x', '/tmp')", "No such file or directory"},
    };
    for (const auto& c : cases)
        EXPECT_NE(ErrorOf(c.body).find(c.message), std::string::npos) << c.body << ": " << ErrorOf(c.body);
}

TEST_F(ExtensionLuaTest, IsNullOfADestroyedObject) {
    // A scene object and its transform, which scripts test the same way.
    lua.DoString(
        "g = host.VornEngine.SceneObject.New('g') t = g.transform host.VornEngine.Object.Destroy(g)");
    for (const char* value : {"g", "t"})  // destroyed at the end of the frame
        EXPECT_EQ(Eval(std::string("return E.IsNull(") + value + ")"), "false") << value;
    Engine::Get().Step(0.1f);
    for (const char* value : {"g", "t"})
        EXPECT_EQ(Eval(std::string("return E.IsNull(") + value + ")"), "true") << value;
}

TEST_F(ExtensionLuaTest, RandomKeysAreEightBytesWithTheXorRule) {
    // 4000 keys: every byte value turns up, and about 16 draws hit an XOR of 0.
    std::string summary = Eval(R"(
        local seen, count, bad, lengths = {}, 0, 0, 0
        for n = 1, 4000 do
            local k = E.randomkey()
            if #k ~= 8 then lengths = lengths + 1 end
            local x = 0
            for i = 1, #k do
                local b = k:byte(i)
                if not seen[b] then seen[b] = true count = count + 1 end
                x = x ~ b
            end
            if x == 0 and k:byte(1) % 2 == 0 then bad = bad + 1 end
        end
        return lengths .. ' ' .. count .. ' ' .. bad)");
    EXPECT_EQ(summary, "0 256 0");
}

TEST_F(ExtensionLuaTest, FileOperationsFromLua) {
    char pattern[] = "/tmp/vorn-extlua-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    std::string dir = pattern;
    lua.DoString("D = '" + dir + "'");
    EXPECT_EQ(Eval(R"(
        assert(E.WriteFile(D .. '/src/sub', 'a.lua', 'x', false))
        assert(E.WriteFile(D .. '/src/sub', 'a.lua', 'x', false))
        local f = io.open(D .. '/src/sub/a.lua', 'rb') local text = f:read('a') f:close()
        assert(text == 'x\nx\n', text)
        assert(E.EncodeMd5File(D .. '/src/sub/a.lua', true) == E.EncodeMd5('x\nx\n'))
        assert(#E.EncodeMd5File_base64(D .. '/src/sub/a.lua', true) == 24)
        assert(E.FoleToCRC16(D .. '/src/sub/a.lua') == string.format('%02X%02X', E.CRC16('x\nx\n'):byte(1, 2)))
        assert(not E.WriteFile(D .. '/src/sub/a.lua', 'b', 'x', true))
        os.execute('mkdir ' .. D .. '/copy')
        E.CopyDirectory(D .. '/src', D .. '/copy')
        E.xxteaDirectory(D .. '/src', D .. '/enc', 'VornLua8')
        f = io.open(D .. '/copy/sub/a.lua', 'rb') local copied = f:read('a') f:close()
        f = io.open(D .. '/enc/sub/a.lua', 'rb') local encrypted = f:read('a') f:close()
        return copied .. '|' .. encrypted)"),
              "x\nx\n|" + ZVFwk::Core::LuaSourceCipher::Encrypt("x\nx\n", "VornLua8"));
    std::filesystem::remove_all(dir);
}

}  // namespace
