#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/text_format.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>
#include <lz4frame.h>

#include <lua.hpp>
#include <memory>
#include <string>

#include "engine/Json.h"
#include "engine/lua/LuaLiveMap.h"
#include "host/LuaNativeModules.h"

namespace gpb = google::protobuf;

namespace {

// A plain Lua state with the three modules in package.preload, as LuaLoader registers them.
class ModuleState {
public:
    ModuleState() {
        L = luaL_newstate();
        luaL_openlibs(L);
        lua_getglobal(L, "package");
        lua_getfield(L, -1, "preload");
        for (auto [name, open] :
             {std::pair{"json", &ZVFwk::Core::OpenJsonModule}, std::pair{"pb", &ZVFwk::Core::OpenPbModule},
              std::pair{"lz4", &ZVFwk::Core::OpenLz4Module}}) {
            lua_pushcfunction(L, open);
            lua_setfield(L, -2, name);
        }
        lua_pop(L, 2);
        EXPECT_EQ(Run(R"(
            json, pb, lz4 = require "json", require "pb", require "lz4"
            -- Deep comparison; raises with the first differing path.
            function same(a, b, path)
                path = path or "value"
                if type(a) ~= "table" or type(b) ~= "table" then
                    if a ~= b or math.type(a) ~= math.type(b) then
                        error(path .. ": " .. tostring(a) .. " ~= " .. tostring(b), 0)
                    end
                    return
                end
                for k, v in pairs(a) do same(v, b[k], path .. "." .. tostring(k)) end
                for k, v in pairs(b) do same(a[k], v, path .. "." .. tostring(k)) end
            end
        )"),
                  "");
    }
    ~ModuleState() { lua_close(L); }
    ModuleState(const ModuleState&) = delete;
    ModuleState& operator=(const ModuleState&) = delete;

    // "" when the chunk ran, else its error message.
    std::string Run(const std::string& code) {
        if (luaL_dostring(L, code.c_str()) == LUA_OK) {
            lua_settop(L, 0);
            return "";
        }
        std::string error = lua_tostring(L, -1);
        lua_settop(L, 0);
        return error;
    }
    // The error message a statement raises, or "no error".
    std::string ErrorOf(const std::string& statement) {
        std::string code =
            "local ok, e = pcall(function() " + statement + " end) result = ok and 'no error' or e";
        EXPECT_EQ(Run(code), "");
        return Global("result");
    }
    void SetGlobal(const char* name, const std::string& bytes) {
        lua_pushlstring(L, bytes.data(), bytes.size());
        lua_setglobal(L, name);
    }
    std::string Global(const char* name) {
        lua_getglobal(L, name);
        size_t len = 0;
        const char* s = lua_tolstring(L, -1, &len);
        std::string out = s ? std::string(s, len) : "<not a string>";
        lua_pop(L, 1);
        return out;
    }

    lua_State* L = nullptr;
};

class LuaNativeModulesTest : public ::testing::Test {
protected:
    std::string Run(const std::string& code) { return lua.Run(code); }
    std::string ErrorOf(const std::string& statement) { return lua.ErrorOf(statement); }
    void SetGlobal(const char* name, const std::string& bytes) { lua.SetGlobal(name, bytes); }
    std::string Global(const char* name) { return lua.Global(name); }

    ModuleState lua;
};

// ---- json ----

TEST_F(LuaNativeModulesTest, JsonRoundTripsTablesFromLua) {
    EXPECT_EQ(Run(R"(
        local value = { name = "h\u{e9}ro \"1\"", level = 12, ratio = 0.5, tags = { "a", "b", "c" },
                        nested = { on = true, off = false, list = { 1, 2, { deep = "x" } } } }
        local text = json.encode(value)
        assert(type(text) == "string" and text:sub(1, 1) == "{")
        local back = json.decode(text)
        assert(back.name == value.name and back.level == 12 and back.ratio == 0.5)
        assert(#back.tags == 3 and back.tags[3] == "c" and back.nested.on == true and back.nested.off == false)
        assert(back.nested.list[3].deep == "x")
        assert(json.encode(json.decode('[1,"two",null,{"k":{}}]')) == '[1,"two",null,{"k":{}}]')
        assert(json.decode('{"a":null}').a == json.null)
    )"),
              "");
}

TEST_F(LuaNativeModulesTest, JsonEncodesALiveHostTableAsItsValue) {
    // A live table holds nothing raw: the encoder alone would write it as an empty table.
    static VornEngine::JsonValue value = *VornEngine::Json::Parse(R"({"a":1,"b":[1,2]})");
    VornEngine::Lua::PushLiveJson(lua.L, &value);
    lua_setglobal(lua.L, "live");
    EXPECT_EQ(Run(R"(
        local t = json.decode(json.encode(live))
        assert(t.a == 1 and #t.b == 2 and t.b[2] == 2, json.encode(live))
        live.a = 2
        assert(json.decode(json.encode(live)).a == 2)
        assert(json.encode({1}) == '[1]')
    )"),
              "");
    EXPECT_EQ(value.at("a").asInteger(), 2);
}

TEST_F(LuaNativeModulesTest, JsonDecodeOfBadTextRaises) {
    for (const char* text : {"{", "[1,]", "nope", ""}) {
        std::string error = ErrorOf("json.decode('" + std::string(text) + "')");
        EXPECT_NE(error, "no error") << text;
        EXPECT_NE(error.find("Expected"), std::string::npos) << error;
    }
}

// ---- lz4 ----

TEST_F(LuaNativeModulesTest, Lz4RoundTripsAnyBytes) {
    EXPECT_EQ(Run(R"(
        local random = {}
        local x = 12345
        for i = 1, 100000 do x = (x * 1103515245 + 12345) % 2147483648; random[i] = string.char(x % 256) end
        local cases = {
            "", "a", "\0\0\0\255", string.rep("abc", 1), string.rep("level up! ", 100000),
            table.concat(random), string.rep("x", 70000) .. table.concat(random, "", 1, 5000),
        }
        for i, s in ipairs(cases) do
            local frame = lz4.compress(s)
            assert(frame:sub(1, 4) == "\x04\x22\x4d\x18", "case " .. i .. ": not an LZ4 frame")
            assert(lz4.decompress(frame) == s, "case " .. i .. " did not round-trip")
        end
        assert(#lz4.compress(cases[5]) < #cases[5] / 50)
        -- Two frames one after the other decode as their contents joined.
        assert(lz4.decompress(lz4.compress("first ") .. lz4.compress("second")) == "first second")
    )"),
              "");
}

TEST_F(LuaNativeModulesTest, Lz4DecompressesFramesWithoutSizeOrChecksum) {
    // A frame as another producer may write it: no content size, no checksum, linked blocks.
    std::string source;
    for (int i = 0; i < 20000; ++i) source += "row " + std::to_string(i % 97) + ";";
    LZ4F_preferences_t prefs{};
    prefs.frameInfo.blockSizeID = LZ4F_max64KB;
    std::string frame(LZ4F_compressFrameBound(source.size(), &prefs), '\0');
    size_t size = LZ4F_compressFrame(frame.data(), frame.size(), source.data(), source.size(), &prefs);
    ASSERT_FALSE(LZ4F_isError(size));
    frame.resize(size);
    SetGlobal("frame", frame);
    SetGlobal("source", source);
    EXPECT_EQ(Run("assert(lz4.decompress(frame) == source)"), "");
}

TEST_F(LuaNativeModulesTest, Lz4CorruptInputRaisesAClearError) {
    ASSERT_EQ(Run("frame = lz4.compress(string.rep('payload ', 5000))"), "");
    const char* statements[] = {
        "lz4.decompress('')",
        "lz4.decompress('not an lz4 frame at all')",
        "lz4.decompress(frame:sub(1, 6))",                             // header cut
        "lz4.decompress(frame:sub(1, #frame - 3))",                    // end cut
        "lz4.decompress(frame:sub(1, 30) .. 'X' .. frame:sub(32))",    // damaged block
        "lz4.decompress(frame:sub(1, #frame - 4) .. '\\0\\0\\0\\0')",  // bad checksum
        "lz4.decompress(frame .. 'trailing')",                         // garbage after
    };
    for (const char* s : statements) {
        std::string error = ErrorOf(s);
        EXPECT_NE(error.find(": lz4.decompress: "), std::string::npos) << s << " -> " << error;
    }
    EXPECT_NE(ErrorOf("lz4.compress({})").find("string expected"), std::string::npos);
}

// ---- pb ----

// common.proto (proto2, with a required field and a closed enum) and game.proto (proto3) that
// imports it.
const char* kCommonProto = R"pb(
    name: "common.proto"
    package: "common"
    syntax: "proto2"
    enum_type {
      name: "Rank"
      value { name: "RANK_LOW" number: 1 }
      value { name: "RANK_HIGH" number: 5 }
    }
    message_type {
      name: "Header"
      field { name: "token" number: 1 label: LABEL_REQUIRED type: TYPE_STRING }
      field { name: "seq" number: 2 label: LABEL_OPTIONAL type: TYPE_INT32 }
      field { name: "rank" number: 3 label: LABEL_OPTIONAL type: TYPE_ENUM type_name: ".common.Rank" }
    }
)pb";
const char* kGameProto = R"pb(
    name: "game.proto"
    package: "game"
    syntax: "proto3"
    dependency: "common.proto"
    enum_type {
      name: "Kind"
      value { name: "KIND_NONE" number: 0 }
      value { name: "KIND_GOLD" number: 1 }
      value { name: "KIND_GEM" number: 2 }
    }
    message_type {
      name: "Item"
      field { name: "id" number: 1 label: LABEL_OPTIONAL type: TYPE_INT32 }
      field { name: "name" number: 2 label: LABEL_OPTIONAL type: TYPE_STRING }
      field { name: "kind" number: 3 label: LABEL_OPTIONAL type: TYPE_ENUM type_name: ".game.Kind" }
      field { name: "blob" number: 4 label: LABEL_OPTIONAL type: TYPE_BYTES }
    }
    message_type {
      name: "Player"
      field { name: "uid" number: 1 label: LABEL_OPTIONAL type: TYPE_INT64 }
      field { name: "big" number: 2 label: LABEL_OPTIONAL type: TYPE_UINT64 }
      field { name: "items" number: 3 label: LABEL_REPEATED type: TYPE_MESSAGE type_name: ".game.Item" }
      field { name: "best" number: 4 label: LABEL_OPTIONAL type: TYPE_MESSAGE type_name: ".game.Item" }
      field { name: "scores" number: 5 label: LABEL_REPEATED type: TYPE_SINT32 }
      field { name: "ratio" number: 6 label: LABEL_OPTIONAL type: TYPE_DOUBLE }
      field { name: "speed" number: 7 label: LABEL_OPTIONAL type: TYPE_FLOAT }
      field { name: "online" number: 8 label: LABEL_OPTIONAL type: TYPE_BOOL }
      field { name: "level" number: 9 label: LABEL_OPTIONAL type: TYPE_UINT32 }
      field { name: "stamp" number: 10 label: LABEL_OPTIONAL type: TYPE_FIXED64 }
      field { name: "kinds" number: 11 label: LABEL_REPEATED type: TYPE_ENUM type_name: ".game.Kind" }
      field { name: "header" number: 12 label: LABEL_OPTIONAL type: TYPE_MESSAGE type_name: ".common.Header" }
      field { name: "tags" number: 13 label: LABEL_REPEATED type: TYPE_STRING }
      field {
        name: "stock"
        number: 14
        label: LABEL_REPEATED
        type: TYPE_MESSAGE
        type_name: ".game.Player.StockEntry"
      }
      field {
        name: "slots"
        number: 15
        label: LABEL_REPEATED
        type: TYPE_MESSAGE
        type_name: ".game.Player.SlotsEntry"
      }
      field {
        name: "peers"
        number: 16
        label: LABEL_REPEATED
        type: TYPE_MESSAGE
        type_name: ".game.Player.PeersEntry"
      }
      nested_type {
        name: "StockEntry"
        field { name: "key" number: 1 label: LABEL_OPTIONAL type: TYPE_STRING }
        field { name: "value" number: 2 label: LABEL_OPTIONAL type: TYPE_INT32 }
        options { map_entry: true }
      }
      nested_type {
        name: "SlotsEntry"
        field { name: "key" number: 1 label: LABEL_OPTIONAL type: TYPE_INT32 }
        field { name: "value" number: 2 label: LABEL_OPTIONAL type: TYPE_MESSAGE type_name: ".game.Item" }
        options { map_entry: true }
      }
      nested_type {
        name: "PeersEntry"
        field { name: "key" number: 1 label: LABEL_OPTIONAL type: TYPE_STRING }
        field { name: "value" number: 2 label: LABEL_OPTIONAL type: TYPE_MESSAGE type_name: ".common.Header" }
        options { map_entry: true }
      }
    }
    message_type {
      name: "Node"
      field { name: "next" number: 1 label: LABEL_OPTIONAL type: TYPE_MESSAGE type_name: ".game.Node" }
      field { name: "v" number: 2 label: LABEL_OPTIONAL type: TYPE_INT32 }
    }
)pb";

gpb::FileDescriptorProto ParseFile(const char* text) {
    gpb::FileDescriptorProto file;
    EXPECT_TRUE(gpb::TextFormat::ParseFromString(text, &file));
    return file;
}

// The importing file first: the loader must order the set itself.
std::string GameSet() {
    gpb::FileDescriptorSet set;
    *set.add_file() = ParseFile(kGameProto);
    *set.add_file() = ParseFile(kCommonProto);
    return set.SerializeAsString();
}

class PbModuleTest : public LuaNativeModulesTest {
protected:
    void SetUp() override {
        SetGlobal("game_set", GameSet());
        ASSERT_EQ(Run("assert(pb.load(game_set) == true)"), "");
        for (const char* text : {kCommonProto, kGameProto}) ASSERT_TRUE(pool_.BuildFile(ParseFile(text)));
    }
    // A message of the C++ side's own pool, from text format.
    std::unique_ptr<gpb::Message> Message(const char* type, const std::string& text) {
        std::unique_ptr<gpb::Message> m(factory_.GetPrototype(pool_.FindMessageTypeByName(type))->New());
        EXPECT_TRUE(gpb::TextFormat::ParseFromString(text, m.get())) << text;
        return m;
    }

    gpb::DescriptorPool pool_;
    gpb::DynamicMessageFactory factory_{&pool_};
};

TEST_F(PbModuleTest, RoundTripsEveryKindOfField) {
    EXPECT_EQ(Run(R"(
        local player = {
            uid = math.maxinteger, big = -1, ratio = 0.25, speed = 1.5, online = true, level = 4294967295,
            stamp = math.mininteger, scores = { -3, 0, 7, 2147483647 }, tags = { "a", "", "\0\u{7ff}" },
            items = { { id = 1, name = "sword", kind = 1 }, { id = -2, blob = "\0\1\2", kind = 2 } },
            best = { id = 3, name = "\u{4e2d}" }, kinds = { 0, 2, 1 }, header = { token = "t", seq = 9 },
        }
        local bytes = pb.encode("game.Player", player)
        assert(type(bytes) == "string" and #bytes > 0)
        same(pb.decode("game.Player", bytes), player)
        -- Enums go in by name too and come back as numbers.
        same(pb.decode("game.Item", pb.encode("game.Item", { kind = "KIND_GEM" })), { kind = 2 })
        same(pb.decode("game.Player", pb.encode("game.Player", { kinds = { "KIND_GOLD", 2 } })), { kinds = { 1, 2 } })
        -- Defaults of proto3 fields are not on the wire and come back absent; empty is empty.
        same(pb.decode("game.Item", pb.encode("game.Item", { id = 0, name = "" })), {})
        assert(pb.encode("game.Player", {}) == "")
        same(pb.decode("game.Player", ""), {})
        -- Integral floats are integers; keys that name no field are left out.
        same(pb.decode("game.Item", pb.encode("game.Item", { id = 5.0, extra = "x", [1] = 2 })), { id = 5 })
        -- A leading dot in the type name is the fully qualified form.
        same(pb.decode(".game.Item", pb.encode(".game.Item", { id = 8 })), { id = 8 })
    )"),
              "");
}

TEST_F(PbModuleTest, BytesMatchTheProtobufLibrary) {
    // Encoded by Lua, parsed by C++; and the other way round.
    const char* text =
        "uid: 9007199254740993 big: 18446744073709551615 items { id: 1 name: 'x' kind: KIND_GEM } "
        "scores: [-1, 5] level: 7 stamp: 3 kinds: [KIND_GOLD] header { token: 'tk' } tags: 'q'";
    ASSERT_EQ(Run(R"(
        lua_bytes = pb.encode("game.Player", { uid = 9007199254740993, big = -1, level = 7, stamp = 3,
            items = { { id = 1, name = "x", kind = "KIND_GEM" } }, scores = { -1, 5 }, kinds = { 1 },
            header = { token = "tk" }, tags = { "q" } })
    )"),
              "");
    auto expected = Message("game.Player", text);
    auto parsed = Message("game.Player", "");
    ASSERT_TRUE(parsed->ParseFromString(Global("lua_bytes")));
    EXPECT_TRUE(gpb::util::MessageDifferencer::Equals(*parsed, *expected)) << parsed->DebugString();

    SetGlobal("cpp_bytes", expected->SerializeAsString());
    EXPECT_EQ(Run(R"(
        local p = pb.decode("game.Player", cpp_bytes)
        same(p, { uid = 9007199254740993, big = -1, level = 7, stamp = 3, scores = { -1, 5 }, kinds = { 1 },
                  items = { { id = 1, name = "x", kind = 2 } }, header = { token = "tk" }, tags = { "q" } })
    )"),
              "");
}

TEST_F(PbModuleTest, MapFieldsAreTablesOfKeysAndValues) {
    EXPECT_EQ(Run(R"(
        local player = { stock = { gold = 10, gem = 0, [""] = -1 }, slots = { [1] = { id = 7 }, [-3] = {} } }
        lua_bytes = pb.encode("game.Player", player)
        same(pb.decode("game.Player", lua_bytes), player)
        -- An empty map is no field at all.
        assert(pb.encode("game.Player", { stock = {} }) == "")
    )"),
              "");
    auto parsed = Message("game.Player", "");
    ASSERT_TRUE(parsed->ParseFromString(Global("lua_bytes")));
    auto expected = Message("game.Player",
                            "stock { key: 'gold' value: 10 } stock { key: 'gem' value: 0 } "
                            "stock { key: '' value: -1 } slots { key: 1 value { id: 7 } } "
                            "slots { key: -3 value {} }");
    EXPECT_TRUE(gpb::util::MessageDifferencer::Equals(*parsed, *expected)) << parsed->DebugString();
    // Of two entries with one key on the wire, the later wins.
    SetGlobal("twice", Message("game.Player", "stock { key: 'a' value: 1 } stock { key: 'a' value: 2 }")
                           ->SerializeAsString());
    EXPECT_EQ(Run("same(pb.decode('game.Player', twice), { stock = { a = 2 } })"), "");
}

TEST_F(PbModuleTest, MapValuesNeedTheirRequiredFieldsLikeAnyMessage) {
    // Once decoded into a table that encode then refused: the parser does not look into map values.
    struct Case {
        const char* text;
        const char* missing;  // "" when the bytes decode
    } cases[] = {
        {"peers { key: 'a' }", "peers[0].value.token"},  // an entry without its value
        {"peers { key: 'a' value { seq: 1 } }", "peers[0].value.token"},
        {"peers { key: 'a' value { token: 't' } } peers { key: 'b' value {} }", "peers[1].value.token"},
        {"peers { key: 'a' value { token: 't' } }", ""},
    };
    for (const Case& c : cases) {
        std::unique_ptr<gpb::Message> m(
            factory_.GetPrototype(pool_.FindMessageTypeByName("game.Player"))->New());
        gpb::TextFormat::Parser parser;
        parser.AllowPartialMessage(true);
        ASSERT_TRUE(parser.ParseFromString(c.text, m.get())) << c.text;
        SetGlobal("bytes", m->SerializePartialAsString());
        std::string error = ErrorOf("pb.encode('game.Player', pb.decode('game.Player', bytes))");
        if (*c.missing) {
            EXPECT_NE(
                error.find(std::string("pb.decode: game.Player is missing required fields: ") + c.missing),
                std::string::npos)
                << c.text << "\n  -> " << error;
        } else {
            EXPECT_EQ(error, "no error") << c.text;
        }
    }
}

TEST_F(PbModuleTest, BadInputRaisesAClearError) {
    struct Case {
        const char* statement;
        const char* message;
    } cases[] = {
        {"pb.encode('game.Nope', {})", "pb.encode: unknown message type \"game.Nope\""},
        {"pb.decode('Player', '')", "pb.decode: unknown message type \"Player\""},
        {"pb.decode('game.Player', '\\255\\255\\255')",
         "pb.decode: malformed bytes for message type game.Player"},
        {"pb.decode('game.Item', '\\10\\5ab')", "pb.decode: malformed bytes"},  // length past the end
        {"pb.decode('common.Header', '\\16\\1')",
         "pb.decode: common.Header is missing required fields: token"},
        {"pb.encode('common.Header', { seq = 1 })",
         "pb.encode: common.Header is missing required fields: token"},
        {"pb.encode('game.Item', { id = 'one' })",
         "pb.encode: field \"game.Item.id\": expected integer, got string"},
        {"pb.encode('game.Item', { id = 1.5 })",
         "field \"game.Item.id\": 1.500000 has no integer representation"},
        {"pb.encode('game.Item', { id = 2147483648 })", "field \"game.Item.id\": 2147483648 is out of range"},
        {"pb.encode('game.Player', { level = -1 })", "field \"game.Player.level\": -1 is out of range"},
        {"pb.encode('game.Item', { kind = 'KIND_WOOD' })", "enum game.Kind has no value \"KIND_WOOD\""},
        {"pb.encode('game.Item', { kind = true })", "expected enum name or number, got boolean"},
        {"pb.encode('game.Item', { name = 5 })", "field \"game.Item.name\": expected string, got number"},
        {"pb.encode('game.Player', { online = 1 })", "expected boolean, got number"},
        {"pb.encode('game.Player', { ratio = '1' })", "expected number, got string"},
        {"pb.encode('game.Player', { items = { 1 } })",
         "field \"game.Player.items\": expected table, got number"},
        {"pb.encode('game.Player', { items = {}, scores = 3 })", "expected table (array), got number"},
        {"pb.encode('game.Player', { scores = { 1, 'x' } })", "expected integer, got string"},
        {"local t = {} t.next = t pb.encode('game.Node', t)", "nested more than 100 deep"},
        // Values that would be dropped or changed on the way in.
        {"pb.encode('game.Player', { scores = { 1, x = 2 } })",
         "field \"game.Player.scores\": expected an array, got a table with other keys"},
        {"pb.encode('game.Player', { scores = { [1] = 1, [3] = 3 } })", "expected an array"},
        {"pb.encode('game.Player', { scores = { { 1 } } })", "expected integer, got table"},
        {"pb.encode('game.Player', { speed = 1e39 })",
         "field \"game.Player.speed\": 999999999999999939709166371603178586112.000000 is out of the range "
         "of a float"},
        {"pb.encode('game.Player', { speed = -1e300 })", "is out of the range of a float"},
        {"pb.encode('game.Player', { speed = {} })", "expected number, got table"},
        {"pb.encode('game.Player', { header = { token = 't', rank = 2 } })",
         "field \"common.Header.rank\": enum common.Rank has no value 2"},
        {"pb.encode('game.Player', { stock = { 1, 2 } })",
         "field \"game.Player.StockEntry.key\": expected string, got number"},
        {"pb.encode('game.Player', { stock = { a = 'x' } })",
         "field \"game.Player.StockEntry.value\": expected integer, got string"},
        {"pb.encode('game.Player', { slots = { a = {} } })",
         "field \"game.Player.SlotsEntry.key\": expected integer, got string"},
        {"pb.encode('game.Player', { slots = { [1] = 5 } })",
         "field \"game.Player.SlotsEntry.value\": expected table, got number"},
        {"pb.encode('game.Player', { stock = 5 })",
         "field \"game.Player.stock\": expected table (map), got number"},
        {"pb.encode('game.Item', 'x')", "bad argument #2 to 'encode' (table expected, got string)"},
    };
    for (const Case& c : cases) {
        std::string error = ErrorOf(c.statement);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.statement << "\n  -> " << error;
    }
    // A chain short of the limit is fine; so are the float's own limits, its infinities, the
    // closed enum's own values and any number of an open enum.
    EXPECT_EQ(Run("local t = { v = 1 } for i = 1, 90 do t = { next = t } end pb.encode('game.Node', t)"), "");
    EXPECT_EQ(Run(R"(
        for _, v in ipairs({ 3.4028234663852886e38, -3.4028234663852886e38, math.huge, -math.huge }) do
            assert(pb.decode("game.Player", pb.encode("game.Player", { speed = v })).speed == v, tostring(v))
        end
        same(pb.decode("common.Header", pb.encode("common.Header", { token = "t", rank = 5 })),
             { token = "t", rank = 5 })
        same(pb.decode("game.Item", pb.encode("game.Item", { kind = 9 })), { kind = 9 })
    )"),
              "");
}

TEST_F(PbModuleTest, LoadChecksTheSetAndKeepsWhatWasLoaded) {
    gpb::FileDescriptorSet orphan;  // imports a file that no set brings
    *orphan.add_file() = ParseFile(R"pb(name: "orphan.proto" package: "o" dependency: "missing.proto")pb");
    gpb::FileDescriptorSet changed;  // same file name, other content
    *changed.add_file() = ParseFile(kCommonProto);
    changed.mutable_file(0)->mutable_message_type(0)->set_name("Renamed");
    gpb::FileDescriptorSet clash;  // a new file that defines a type already defined
    *clash.add_file() = ParseFile(R"pb(name: "clash.proto"
                                       package: "game"
                                       message_type { name: "Item" })pb");
    gpb::FileDescriptorSet badType;  // a field of an undefined type
    *badType.add_file() = ParseFile(
        R"pb(name: "bad.proto"
             package: "b"
             message_type {
               name: "M"
               field { name: "f" number: 1 label: LABEL_OPTIONAL type: TYPE_MESSAGE type_name: ".b.Nope" }
             })pb");
    gpb::FileDescriptorSet cycle;  // two files that import each other
    *cycle.add_file() = ParseFile(R"pb(name: "a.proto" dependency: "b.proto")pb");
    *cycle.add_file() = ParseFile(R"pb(name: "b.proto" dependency: "a.proto")pb");
    SetGlobal("cycle", cycle.SerializeAsString());
    SetGlobal("orphan", orphan.SerializeAsString());
    SetGlobal("changed", changed.SerializeAsString());
    SetGlobal("clash", clash.SerializeAsString());
    SetGlobal("bad_type", badType.SerializeAsString());

    struct Case {
        const char* statement;
        const char* message;
    } cases[] = {
        {"pb.load('\\255garbage')", "pb.load: malformed descriptor set"},
        {"pb.load(orphan)", "pb.load: file \"orphan.proto\" imports \"missing.proto\", which is not loaded"},
        {"pb.load(changed)", "pb.load: file \"common.proto\" is already loaded with other content"},
        {"pb.load(clash)", "pb.load: clash.proto: game.Item: \"game.Item\" is already defined"},
        {"pb.load(bad_type)", "pb.load: bad.proto: b.M.f: \".b.Nope\" is not defined"},
        {"pb.load(cycle)", "pb.load: file \"a.proto\" is part of an import cycle"},
        {"pb.load(game_set)", "no error"},  // the same set again is fine
    };
    for (const Case& c : cases) {
        std::string error = ErrorOf(c.statement);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.statement << "\n  -> " << error;
    }
    EXPECT_EQ(Run(R"(
        same(pb.decode("game.Item", pb.encode("game.Item", { id = 4 })), { id = 4 })
        assert(not pcall(pb.encode, "b.M", {}))
    )"),
              "");
}

TEST_F(LuaNativeModulesTest, PbLoadBuildsOnEarlierLoads) {
    gpb::FileDescriptorSet common, game;
    *common.add_file() = ParseFile(kCommonProto);
    *game.add_file() = ParseFile(kGameProto);
    SetGlobal("common_set", common.SerializeAsString());
    SetGlobal("game_only", game.SerializeAsString());
    EXPECT_NE(ErrorOf("pb.load(game_only)").find("imports \"common.proto\", which is not loaded"),
              std::string::npos);
    EXPECT_EQ(Run(R"(
        pb.load(common_set)
        pb.load(game_only)
        local p = { header = { token = "t" }, items = { { id = 1 } } }
        same(pb.decode("game.Player", pb.encode("game.Player", p)), p)
    )"),
              "");
}

TEST_F(LuaNativeModulesTest, PbStatesKeepTheirOwnDescriptors) {
    // Before any load nothing is known; a load in one state is not seen by another.
    EXPECT_NE(ErrorOf("pb.encode('game.Item', {})").find("unknown message type"), std::string::npos);
    SetGlobal("game_set", GameSet());
    ASSERT_EQ(Run("pb.load(game_set)"), "");
    EXPECT_EQ(Run("pb.encode('game.Item', { id = 1 })"), "");

    ModuleState other;
    EXPECT_NE(other.ErrorOf("pb.encode('game.Item', {})").find("unknown message type"), std::string::npos);
}

}  // namespace
