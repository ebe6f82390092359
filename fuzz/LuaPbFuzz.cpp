// pb.decode on any bytes through a Lua state, with a small schema of every kind of field: a
// table or a Lua error, and every table it gives encodes again and decodes.
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/text_format.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <lua.hpp>
#include <string>

#include "host/LuaNativeModules.h"

namespace {

const char* kSchema = R"pb(
    file {
      name: "closed.proto"
      package: "fz"
      syntax: "proto2"
      enum_type {
        name: "Rank"
        value { name: "LOW" number: 1 }
        value { name: "HIGH" number: 5 }
      }
      message_type {
        name: "Head"
        field { name: "token" number: 1 label: LABEL_REQUIRED type: TYPE_STRING }
        field { name: "rank" number: 2 label: LABEL_OPTIONAL type: TYPE_ENUM type_name: ".fz.Rank" }
        field { name: "ranks" number: 3 label: LABEL_REPEATED type: TYPE_ENUM type_name: ".fz.Rank" }
      }
    }
    file {
      name: "open.proto"
      package: "fz"
      syntax: "proto3"
      dependency: "closed.proto"
      enum_type {
        name: "Kind"
        value { name: "NONE" number: 0 }
        value { name: "GOLD" number: 1 }
      }
      message_type {
        name: "Msg"
        field { name: "i32" number: 1 label: LABEL_OPTIONAL type: TYPE_INT32 }
        field { name: "i64" number: 2 label: LABEL_OPTIONAL type: TYPE_INT64 }
        field { name: "u32" number: 3 label: LABEL_OPTIONAL type: TYPE_UINT32 }
        field { name: "u64" number: 4 label: LABEL_OPTIONAL type: TYPE_UINT64 }
        field { name: "s32" number: 5 label: LABEL_OPTIONAL type: TYPE_SINT32 }
        field { name: "s64" number: 6 label: LABEL_OPTIONAL type: TYPE_SINT64 }
        field { name: "f32" number: 7 label: LABEL_OPTIONAL type: TYPE_FIXED32 }
        field { name: "f64" number: 8 label: LABEL_OPTIONAL type: TYPE_FIXED64 }
        field { name: "flt" number: 9 label: LABEL_OPTIONAL type: TYPE_FLOAT }
        field { name: "dbl" number: 10 label: LABEL_OPTIONAL type: TYPE_DOUBLE }
        field { name: "on" number: 11 label: LABEL_OPTIONAL type: TYPE_BOOL }
        field { name: "str" number: 12 label: LABEL_OPTIONAL type: TYPE_STRING }
        field { name: "raw" number: 13 label: LABEL_OPTIONAL type: TYPE_BYTES }
        field { name: "kind" number: 14 label: LABEL_OPTIONAL type: TYPE_ENUM type_name: ".fz.Kind" }
        field { name: "head" number: 15 label: LABEL_OPTIONAL type: TYPE_MESSAGE type_name: ".fz.Head" }
        field { name: "next" number: 16 label: LABEL_OPTIONAL type: TYPE_MESSAGE type_name: ".fz.Msg" }
        field { name: "nums" number: 17 label: LABEL_REPEATED type: TYPE_SINT64 }
        field { name: "flts" number: 18 label: LABEL_REPEATED type: TYPE_FLOAT }
        field { name: "kids" number: 19 label: LABEL_REPEATED type: TYPE_MESSAGE type_name: ".fz.Msg" }
        field { name: "names" number: 20 label: LABEL_REPEATED type: TYPE_STRING }
        field {
          name: "byname"
          number: 21
          label: LABEL_REPEATED
          type: TYPE_MESSAGE
          type_name: ".fz.Msg.BynameEntry"
        }
        field {
          name: "byid"
          number: 22
          label: LABEL_REPEATED
          type: TYPE_MESSAGE
          type_name: ".fz.Msg.ByidEntry"
        }
        field {
          name: "flags"
          number: 23
          label: LABEL_REPEATED
          type: TYPE_MESSAGE
          type_name: ".fz.Msg.FlagsEntry"
        }
        nested_type {
          name: "BynameEntry"
          field { name: "key" number: 1 label: LABEL_OPTIONAL type: TYPE_STRING }
          field { name: "value" number: 2 label: LABEL_OPTIONAL type: TYPE_FLOAT }
          options { map_entry: true }
        }
        nested_type {
          name: "ByidEntry"
          field { name: "key" number: 1 label: LABEL_OPTIONAL type: TYPE_UINT64 }
          field { name: "value" number: 2 label: LABEL_OPTIONAL type: TYPE_MESSAGE type_name: ".fz.Head" }
          options { map_entry: true }
        }
        nested_type {
          name: "FlagsEntry"
          field { name: "key" number: 1 label: LABEL_OPTIONAL type: TYPE_BOOL }
          field { name: "value" number: 2 label: LABEL_OPTIONAL type: TYPE_ENUM type_name: ".fz.Kind" }
          options { map_entry: true }
        }
      }
    }
)pb";

// Returns a state with an empty stack and the globals pb, schema and check set. A failure in the
// schema text or the setup script aborts, so no input runs against a half-built state.
lua_State* MakeState() {
    google::protobuf::FileDescriptorSet set;
    if (!google::protobuf::TextFormat::ParseFromString(kSchema, &set)) std::abort();
    std::string bytes = set.SerializeAsString();
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_requiref(L, "pb", ZVFwk::Core::OpenPbModule, 1);
    // luaL_requiref has already stored the module as the global pb and also leaves a copy on the
    // stack, which goes here.
    lua_pop(L, 1);
    // The length is passed because the descriptors hold zero bytes, for instance the number 0 of
    // NONE, and a C string would end at the first one.
    lua_pushlstring(L, bytes.data(), bytes.size());
    lua_setglobal(L, "schema");
    // Only the first decode runs under pcall, so refused input just returns. The type check, the
    // encode and the second decode are unprotected, and an error there leaves check. The bytes 08
    // 05, for example, are field 1 as a varint, so i32 is 5, and that table must encode and decode
    // again. The second decode only has to succeed; its result is not compared.
    if (luaL_dostring(L, R"(
        pb.load(schema)
        function check(bytes)
            local ok, t = pcall(pb.decode, "fz.Msg", bytes)
            if not ok then return end
            assert(type(t) == "table")
            local again = pb.encode("fz.Msg", t)
            pb.decode("fz.Msg", again)
        end
    )") != LUA_OK) {
        fprintf(stderr, "%s\n", lua_tostring(L, -1));
        std::abort();
    }
    return L;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and kept for the whole run, so a global changed by check would
    // carry over to later inputs.
    static lua_State* L = MakeState();
    lua_getglobal(L, "check");
    lua_pushlstring(L, reinterpret_cast<const char*>(data), size);
    // The call takes the function and its one argument off the stack and asks for no results, so a
    // successful run leaves the stack as it found it.
    if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
        // A decoded table that does not encode again is a fault of the module.
        fprintf(stderr, "%s\n", lua_tostring(L, -1));
        std::abort();
    }
    // A full collection after each input keeps its garbage from piling up or being finalized
    // during a later input.
    lua_gc(L, LUA_GCCOLLECT);
    return 0;
}
