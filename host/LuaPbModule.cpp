/*
 * Implements the "pb" module: descriptor sets are loaded at run time, and messages of their types
 * are converted between Lua tables and protobuf bytes through reflection. The three Lua functions
 * share one PbModule, kept as their upvalue, which points to the current schema. Each call checks
 * its arguments, creates a PbCall box on the Lua stack, runs the C++ work in a noexcept function
 * and then either raises the stored error or pushes the result. Types must be loaded before encode
 * or decode can find them.
 */
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/LuaNativeModules.h"

// A Lua error (longjmp) must never leave a frame that holds a C++ object. So the C++ work runs
// in noexcept functions that report failure through a flag, every C++ object that lives while
// Lua may raise sits in a userdata box whose finaliser deletes it, and the Lua reads done while
// a message is filled are raw reads that cannot raise.
namespace ZVFwk::Core {
namespace {

namespace gpb = google::protobuf;

// The top message has depth 0, so a message at depth 100 is still accepted and one at depth 101 is
// refused.
constexpr int kMaxDepth = 100;  // the parser's own nesting limit
// These names key the metatables in the Lua registry. PushBox must use the names that OpenPbModule
// registers, or a box gets no finaliser and its object is never deleted.
constexpr const char* kModuleMeta = "vorn.pb.module";
constexpr const char* kCallMeta = "vorn.pb.call";

// The loaded descriptors. A load builds a new schema and swaps it in whole, so a failed load
// leaves the old one untouched.
struct PbSchema {
    // Declared before the factory that refers to it, so it is destroyed after the factory.
    gpb::DescriptorPool pool;
    gpb::DynamicMessageFactory factory{&pool};
    // Kept because each load builds its pool afresh from all files, and because a file that comes
    // again is compared with the one held here.
    std::vector<gpb::FileDescriptorProto> files;  // in build order
};

// Starts with an empty schema instead of a null one, so encode or decode before the first load
// reports an unknown type.
struct PbModule {
    std::shared_ptr<PbSchema> schema = std::make_shared<PbSchema>();
};

// What one call keeps alive while Lua may raise. The message goes before its schema.
struct PbCall {
    // The box lives until the garbage collector takes it, which may be after a later load has
    // replaced the module's schema. This share keeps the descriptors and the factory alive as long
    // as the message.
    std::shared_ptr<PbSchema> schema;
    std::unique_ptr<gpb::Message> message;
    std::string bytes;
    // Room for reflection to build a string in when it cannot return a reference to a stored one.
    // It sits here because pushing that string to Lua may raise.
    std::string scratch;
    std::string error;
};

template <class T>
int FreeBox(lua_State* L) {
    // The slot is null when construction failed after the metatable was set; deleting null does
    // nothing. Clearing it afterwards lets the finaliser run twice without a second delete.
    auto** slot = static_cast<T**>(lua_touserdata(L, 1));
    delete *slot;
    *slot = nullptr;
    return 0;
}

template <class T>
T* MakeNoThrow() noexcept {
    // A C++ exception must not pass through Lua's C frames, so failure comes back as null and
    // PushBox turns it into a Lua error.
    try {
        return new T();
    } catch (...) {
        return nullptr;
    }
}

template <class T>
T* PushBox(lua_State* L, const char* meta) {
    // Creating the userdata may raise, so it comes before the C++ object. The slot is cleared
    // before the metatable goes on, because from then on the finaliser may read it. The box stays
    // on the stack, and the caller must leave it there while it uses the returned pointer.
    auto** slot = static_cast<T**>(lua_newuserdatauv(L, sizeof(T*), 0));
    *slot = nullptr;
    luaL_setmetatable(L, meta);
    *slot = MakeNoThrow<T>();
    if (!*slot) luaL_error(L, "pb: out of memory");
    return *slot;
}

// Valid only inside a function that luaL_setfuncs gave the module box as its first upvalue, since
// the index refers to the running C function.
PbModule& Module(lua_State* L) {
    return **static_cast<PbModule**>(lua_touserdata(L, lua_upvalueindex(1)));
}

// With the caller's position in front, as luaL_error gives it.
int RaiseCallError(lua_State* L, PbCall* call) {
    luaL_where(L, 1);
    // The text is copied into a Lua string before the raise, and the box that owns the original is
    // left to the collector.
    lua_pushlstring(L, call->error.data(), call->error.size());
    lua_concat(L, 2);
    return lua_error(L);
}

// Stores the first error of a build and drops those that follow, so the script gets one message.
class CollectFirstError : public gpb::DescriptorPool::ErrorCollector {
public:
    std::string text;
    void AddError(const std::string& filename, const std::string& element, const gpb::Message*, ErrorLocation,
                  const std::string& message) override {
        // The element is left out when empty: the text is "a.proto: pkg.M: reason" with it and
        // "a.proto: reason" without.
        if (text.empty()) text = filename + ": " + (element.empty() ? "" : element + ": ") + message;
    }
};

std::runtime_error Error(std::string_view verb, const std::string& text) {
    // Error("load", "malformed descriptor set") reads "pb.load: malformed descriptor set".
    return std::runtime_error("pb." + std::string(verb) + ": " + text);
}

const gpb::Descriptor* FindType(const PbSchema& schema, std::string_view verb, std::string_view name) {
    // A leading dot is dropped, so ".pkg.Msg" and "pkg.Msg" name the same type. An empty name
    // passes the test without being indexed and is then reported as unknown.
    std::string full(name.substr(!name.empty() && name[0] == '.' ? 1 : 0));
    const gpb::Descriptor* type = schema.pool.FindMessageTypeByName(full);
    if (!type) throw Error(verb, "unknown message type \"" + std::string(name) + "\"");
    return type;
}

// ---- load ----

const gpb::FileDescriptorProto* FindFile(const std::vector<gpb::FileDescriptorProto>& files,
                                         const std::string& name) {
    // The result points into the vector, so it must not be used after the vector grows.
    for (const auto& file : files)
        if (file.name() == name) return &file;
    return nullptr;
}

void LoadSet(PbModule& module, std::string_view bytes) {
    gpb::FileDescriptorSet set;
    // The parser takes its length as an int, so a larger input is refused before the cast.
    if (bytes.size() > INT_MAX || !set.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())))
        throw Error("load", "malformed descriptor set");

    auto next = std::make_shared<PbSchema>();
    // The new schema starts with the files of the old one, so loads add up and types loaded
    // earlier can still be found.
    next->files = module.schema->files;
    std::vector<const gpb::FileDescriptorProto*> pending;
    for (const auto& file : set.file()) {
        const gpb::FileDescriptorProto* known = FindFile(next->files, file.name());
        // Files waiting from this same set count as known too, so a set that lists a file twice is
        // held to the same rule as a second load. The pointers refer to messages inside set, which
        // stays unchanged until the function ends.
        for (const auto* p : pending)
            if (p->name() == file.name()) known = p;
        if (!known) {
            // An identical file is skipped, which makes loading the same set again harmless. The
            // comparison is on the serialized bytes.
            pending.push_back(&file);
        } else if (known->SerializeAsString() != file.SerializeAsString()) {
            throw Error("load", "file \"" + file.name() + "\" is already loaded with other content");
        }
    }
    // Dependencies first, whatever order the set lists its files in.
    while (!pending.empty()) {
        // Each round moves one file whose imports are all in place. If the set lists b.proto,
        // which imports a.proto, before a.proto, the first round takes a.proto and the second
        // takes b.proto.
        auto ready = pending.end();
        for (auto it = pending.begin(); it != pending.end() && ready == pending.end(); ++it) {
            bool all = true;
            // A file without imports is ready at once, because the flag stays true.
            for (const auto& dep : (*it)->dependency()) all = all && FindFile(next->files, dep);
            if (all) ready = it;
        }
        // No file can go next, so the load fails with a throw. The new schema is still local here,
        // and the module keeps its old one.
        if (ready == pending.end()) {
            const gpb::FileDescriptorProto& file = *pending.front();
            std::string missing;
            for (const auto& dep : file.dependency())
                if (!FindFile(next->files, dep)) {
                    bool inSet = false;
                    for (const auto* p : pending) inSet = inSet || p->name() == dep;
                    if (!inSet) missing = dep;
                }
            if (missing.empty())
                throw Error("load", "file \"" + file.name() + "\" is part of an import cycle");
            throw Error("load",
                        "file \"" + file.name() + "\" imports \"" + missing + "\", which is not loaded");
        }
        // Copied before the erase, which invalidates the iterator.
        next->files.push_back(**ready);
        pending.erase(ready);
    }
    for (const auto& file : next->files) {
        CollectFirstError errors;
        // The pool needs a file's imports built before the file itself. The list has that order:
        // files of earlier loads come first in their old order, and new ones were added as they
        // became ready.
        if (!next->pool.BuildFileCollectingErrors(file, &errors)) throw Error("load", errors.text);
    }
    // Calls that still hold the old schema keep it alive through their own share.
    module.schema = std::move(next);
}

// Turns every exception caught from LoadSet into a stored message and a false result, so that
// LuaLoad can raise from a frame that owns nothing.
bool Load(PbModule& module, std::string_view bytes, PbCall& call) noexcept {
    try {
        LoadSet(module, bytes);
        return true;
    } catch (const std::exception& e) {
        call.error = e.what();
    } catch (...) {
        call.error = "pb.load: failed";
    }
    return false;
}

int LuaLoad(lua_State* L) {
    size_t size = 0;
    const char* data = luaL_checklstring(L, 1, &size);
    // Pushed after the argument check. The string stays at index 1 below the box, so data remains
    // valid during the load.
    PbCall* call = PushBox<PbCall>(L, kCallMeta);
    if (!Load(Module(L), std::string_view(data, size), *call)) return RaiseCallError(L, call);
    lua_pushboolean(L, 1);
    return 1;
}

// ---- encode: Lua table to message ----

class TableReader {
public:
    explicit TableReader(lua_State* L) : L_(L) {}

    // The table index must be absolute, because the pushes here would shift a relative one. After
    // a normal return the stack is as it was; after a throw, leftovers remain until the Lua error
    // discards them.
    void Fill(int table, gpb::Message& message, int depth) {
        if (depth > kMaxDepth)
            throw Error("encode", "messages nested more than " + std::to_string(kMaxDepth) +
                                      " deep (does a table contain itself?)");
        // lua_checkstack reports failure through its result, where luaL_checkstack would raise and
        // jump over the C++ frames.
        if (!lua_checkstack(L_, 4)) throw Error("encode", "Lua stack exhausted");
        const gpb::Descriptor* type = message.GetDescriptor();
        lua_pushnil(L_);
        while (lua_next(L_, table) != 0) {
            // Keys that name no field are left out, as are non-string keys.
            if (lua_type(L_, -2) == LUA_TSTRING) {
                size_t len = 0;
                // The type test above matters here: lua_tolstring would change a number key in
                // place and confuse lua_next.
                const char* key = lua_tolstring(L_, -2, &len);
                if (const gpb::FieldDescriptor* field = type->FindFieldByName(std::string(key, len)))
                    SetField(lua_gettop(L_), message, field, depth);
            }
            lua_pop(L_, 1);
        }
    }

private:
    void SetField(int value, gpb::Message& message, const gpb::FieldDescriptor* field, int depth) {
        if (!field->is_repeated()) {
            Store(value, message, field, false, depth);
            return;
        }
        // A map field also counts as repeated, so this test has to come before the array code.
        if (field->is_map()) {
            SetMap(value, message, field, depth);
            return;
        }
        if (lua_type(L_, value) != LUA_TTABLE) TypeError(value, field, "table (array)");
        // For a table with holes the length may be any border. If {1, nil, 3} gives 3, the second
        // element is read as nil and Store refuses it; if it gave 1, CheckArray would refuse key
        // 3. An empty table adds nothing.
        lua_Unsigned n = lua_rawlen(L_, value);
        CheckArray(value, field, n);
        for (lua_Unsigned i = 1; i <= n; ++i) {
            lua_rawgeti(L_, value, static_cast<lua_Integer>(i));
            Store(lua_gettop(L_), message, field, true, depth);
            lua_pop(L_, 1);
        }
    }

    // Every key of an array must be one of 1..n: anything else would be silently left out.
    void CheckArray(int value, const gpb::FieldDescriptor* field, lua_Unsigned n) {
        if (!lua_checkstack(L_, 2)) throw Error("encode", "Lua stack exhausted");
        lua_pushnil(L_);
        while (lua_next(L_, value) != 0) {
            // Only the key is needed, and it must be on top for the next lua_next.
            lua_pop(L_, 1);
            int exact = 0;
            // The type test makes the string key "1" count as a foreign key, although Lua could
            // convert it to a number.
            lua_Integer i = lua_type(L_, -1) == LUA_TNUMBER ? lua_tointegerx(L_, -1, &exact) : 0;
            if (!exact || i < 1 || static_cast<lua_Unsigned>(i) > n) {
                lua_pop(L_, 1);
                throw Error("encode", "field \"" + field->full_name() +
                                          "\": expected an array, got a table with other keys");
            }
        }
    }

    // A map field: a table of keys and values, each entry checked as the entry type's fields.
    void SetMap(int value, gpb::Message& message, const gpb::FieldDescriptor* field, int depth) {
        if (lua_type(L_, value) != LUA_TTABLE) TypeError(value, field, "table (map)");
        const gpb::Descriptor* entryType = field->message_type();
        const gpb::FieldDescriptor* keyField = entryType->map_key();
        const gpb::FieldDescriptor* valueField = entryType->map_value();
        const gpb::Reflection* r = message.GetReflection();
        if (!lua_checkstack(L_, 4)) throw Error("encode", "Lua stack exhausted");
        lua_pushnil(L_);
        while (lua_next(L_, value) != 0) {
            // Reflection treats a map as a repeated field of entry messages, so each pair becomes
            // one added entry whose key and value are stored like ordinary fields.
            gpb::Message* entry = r->AddMessage(&message, field);
            int top = lua_gettop(L_);
            // A copy of the key, so that no conversion touches the one lua_next goes on from.
            lua_pushvalue(L_, top - 1);
            // The key is at top - 1, the value at top and the copied key at top + 1.
            Store(top + 1, *entry, keyField, false, depth);
            Store(top, *entry, valueField, false, depth);
            // Drops the value and the copy, leaving the original key for lua_next.
            lua_settop(L_, top - 1);
        }
    }

    [[noreturn]] void TypeError(int value, const gpb::FieldDescriptor* field, const char* expected) {
        throw Error("encode", "field \"" + field->full_name() + "\": expected " + expected + ", got " +
                                  lua_typename(L_, lua_type(L_, value)));
    }

    // Both bounds are inclusive. A float with an integral value passes, so 3.0 is stored as 3,
    // while 3.5 throws. A numeric string such as "3" is refused by the type test.
    int64_t Integer(int value, const gpb::FieldDescriptor* field, int64_t lo, int64_t hi) {
        if (lua_type(L_, value) != LUA_TNUMBER) TypeError(value, field, "integer");
        int exact = 0;
        lua_Integer v = lua_tointegerx(L_, value, &exact);
        if (!exact)
            throw Error("encode", "field \"" + field->full_name() +
                                      "\": " + std::to_string(lua_tonumber(L_, value)) +
                                      " has no integer representation");
        // For an int32 field, 2147483647 is accepted and 2147483648 is refused, where a bare cast
        // would wrap it.
        if (v < lo || v > hi)
            throw Error("encode",
                        "field \"" + field->full_name() + "\": " + std::to_string(v) + " is out of range");
        return v;
    }

    // Accepts a value's name or its number. Decode gives numbers, so a decoded table can be
    // encoded again.
    int EnumNumber(int value, const gpb::FieldDescriptor* field) {
        if (lua_type(L_, value) == LUA_TSTRING) {
            size_t len = 0;
            const char* name = lua_tolstring(L_, value, &len);
            const gpb::EnumValueDescriptor* known =
                field->enum_type()->FindValueByName(std::string(name, len));
            if (!known)
                throw Error("encode", "field \"" + field->full_name() + "\": enum " +
                                          field->enum_type()->full_name() + " has no value \"" +
                                          std::string(name, len) + "\"");
            return known->number();
        }
        if (lua_type(L_, value) != LUA_TNUMBER) TypeError(value, field, "enum name or number");
        int number = static_cast<int>(Integer(value, field, INT32_MIN, INT32_MAX));
        // A proto2 enum is closed: a number it does not define cannot be stored in the field.
        if (field->enum_type()->file()->syntax() == gpb::FileDescriptor::SYNTAX_PROTO2 &&
            !field->enum_type()->FindValueByNumber(number))
            throw Error("encode", "field \"" + field->full_name() + "\": enum " +
                                      field->enum_type()->full_name() + " has no value " +
                                      std::to_string(number));
        return number;
    }

    float Float(int value, const gpb::FieldDescriptor* field) {
        double v = lua_tonumber(L_, value);
        // Infinity and NaN pass, since a float can hold them. A finite value such as 1e39 lies
        // beyond FLT_MAX and is refused, because its conversion to float would be undefined.
        if (std::isfinite(v) && std::fabs(v) > static_cast<double>(FLT_MAX))
            throw Error("encode", "field \"" + field->full_name() + "\": " + std::to_string(v) +
                                      " is out of the range of a float");
        return static_cast<float>(v);
    }

    // With add set, the value is appended to a repeated field; otherwise it sets a singular one.
    // Apart from the uint64 and enum rules, the Lua type must match the field's type, so nil or a
    // numeric string for a number throws.
    void Store(int value, gpb::Message& message, const gpb::FieldDescriptor* field, bool add, int depth) {
        const gpb::Reflection* r = message.GetReflection();
        using F = gpb::FieldDescriptor;
        switch (field->cpp_type()) {
            case F::CPPTYPE_INT32: {
                auto v = static_cast<int32_t>(Integer(value, field, INT32_MIN, INT32_MAX));
                add ? r->AddInt32(&message, field, v) : r->SetInt32(&message, field, v);
                break;
            }
            case F::CPPTYPE_UINT32: {
                auto v = static_cast<uint32_t>(Integer(value, field, 0, UINT32_MAX));
                add ? r->AddUInt32(&message, field, v) : r->SetUInt32(&message, field, v);
                break;
            }
            case F::CPPTYPE_INT64: {
                int64_t v = Integer(value, field, INT64_MIN, INT64_MAX);
                add ? r->AddInt64(&message, field, v) : r->SetInt64(&message, field, v);
                break;
            }
            case F::CPPTYPE_UINT64: {
                // Lua has no unsigned integers: values above 2^63 - 1 travel as negative ones.
                auto v = static_cast<uint64_t>(Integer(value, field, INT64_MIN, INT64_MAX));
                // A Lua value of -1 is stored as 18446744073709551615, and PushValue turns it back
                // into -1.
                add ? r->AddUInt64(&message, field, v) : r->SetUInt64(&message, field, v);
                break;
            }
            case F::CPPTYPE_DOUBLE:
            case F::CPPTYPE_FLOAT: {
                if (lua_type(L_, value) != LUA_TNUMBER) TypeError(value, field, "number");
                if (field->cpp_type() == F::CPPTYPE_DOUBLE) {
                    double v = lua_tonumber(L_, value);
                    add ? r->AddDouble(&message, field, v) : r->SetDouble(&message, field, v);
                } else {
                    float v = Float(value, field);
                    add ? r->AddFloat(&message, field, v) : r->SetFloat(&message, field, v);
                }
                break;
            }
            case F::CPPTYPE_BOOL: {
                if (lua_type(L_, value) != LUA_TBOOLEAN) TypeError(value, field, "boolean");
                bool v = lua_toboolean(L_, value) != 0;
                add ? r->AddBool(&message, field, v) : r->SetBool(&message, field, v);
                break;
            }
            case F::CPPTYPE_ENUM: {
                int v = EnumNumber(value, field);
                add ? r->AddEnumValue(&message, field, v) : r->SetEnumValue(&message, field, v);
                break;
            }
            case F::CPPTYPE_STRING: {
                // Covers bytes fields as well, which have the same C++ type. The length is passed
                // on, so embedded zero bytes are kept.
                if (lua_type(L_, value) != LUA_TSTRING) TypeError(value, field, "string");
                size_t len = 0;
                const char* s = lua_tolstring(L_, value, &len);
                add ? r->AddString(&message, field, std::string(s, len))
                    : r->SetString(&message, field, std::string(s, len));
                break;
            }
            case F::CPPTYPE_MESSAGE: {
                if (lua_type(L_, value) != LUA_TTABLE) TypeError(value, field, "table");
                // Creating the submessage marks the field as set, so an empty table is encoded as
                // a present but empty message.
                gpb::Message* sub = add ? r->AddMessage(&message, field) : r->MutableMessage(&message, field);
                // The depth grows here, which is what stops a table that contains itself.
                Fill(value, *sub, depth + 1);
                break;
            }
        }
    }

    lua_State* L_;
};

bool Encode(lua_State* L, PbModule& module, std::string_view type, int table, PbCall& call) noexcept {
    try {
        // Taken before the lookup, so that the descriptor and the message belong to a schema this
        // call keeps alive.
        call.schema = module.schema;
        const gpb::Descriptor* descriptor = FindType(*call.schema, "encode", type);
        // The factory owns the prototype; the new message made from it belongs to the box.
        call.message.reset(call.schema->factory.GetPrototype(descriptor)->New());
        TableReader(L).Fill(table, *call.message, 0);
        if (!call.message->IsInitialized())
            throw Error("encode", descriptor->full_name() + " is missing required fields: " +
                                      call.message->InitializationErrorString());
        // Required fields were checked above, so the partial form is enough and its failure is
        // reported as a size problem.
        if (!call.message->SerializePartialToString(&call.bytes))
            throw Error("encode", descriptor->full_name() + " is too large to serialize");
        return true;
    } catch (const std::exception& e) {
        call.error = e.what();
    } catch (...) {
        call.error = "pb.encode: failed";
    }
    return false;
}

int LuaEncode(lua_State* L) {
    size_t len = 0;
    const char* type = luaL_checklstring(L, 1, &len);
    luaL_checktype(L, 2, LUA_TTABLE);
    // Drops extra arguments, so that the table is at the fixed index 2 and the box lands at 3.
    lua_settop(L, 2);
    PbCall* call = PushBox<PbCall>(L, kCallMeta);
    if (!Encode(L, Module(L), std::string_view(type, len), 2, *call)) return RaiseCallError(L, call);
    // Creating the string may raise for lack of memory; the bytes are in the box, so they are
    // still freed.
    lua_pushlstring(L, call->bytes.data(), call->bytes.size());
    return 1;
}

// ---- decode: bytes to message to Lua table ----

// The parser does not look for required fields in map values, and a map entry without its value
// stands for the value type's default, which lacks them; encode refuses both. False, with the path
// of the first such value, when one is found; nothing is allocated while all is well.
bool MapValuesComplete(const gpb::Message& message, std::string& path) {
    const gpb::Descriptor* type = message.GetDescriptor();
    const gpb::Reflection* r = message.GetReflection();
    for (int i = 0; i < type->field_count(); ++i) {
        const gpb::FieldDescriptor* field = type->field(i);
        // Other field types cannot contain a message, so no required field can be missing below
        // them.
        if (field->cpp_type() != gpb::FieldDescriptor::CPPTYPE_MESSAGE) continue;
        // at(2) on a field named items gives "items[2]", and at(-1) gives "items". The text is
        // built only when a failure is reported.
        auto at = [&](int k) { return field->name() + (k < 0 ? "" : "[" + std::to_string(k) + "]"); };
        if (field->is_map()) {
            const gpb::FieldDescriptor* valueField = field->message_type()->map_value();
            if (valueField->cpp_type() != gpb::FieldDescriptor::CPPTYPE_MESSAGE) continue;
            for (int k = 0; k < r->FieldSize(message, field); ++k) {
                const gpb::Message& entry = r->GetRepeatedMessage(message, field, k);
                const gpb::Message& value = entry.GetReflection()->GetMessage(entry, valueField);
                // This looks at the value's own required fields; the recursion below then looks
                // for maps deeper inside it.
                if (!value.IsInitialized()) {
                    path = at(k) + ".value." + value.InitializationErrorString();
                    return false;
                }
                if (!MapValuesComplete(value, path)) {
                    // Each level puts its own part in front as the recursion returns. A missing id
                    // in the first entry of map slots, inside field bag, is reported as
                    // "bag.slots[0].value.id".
                    path = at(k) + ".value." + path;
                    return false;
                }
            }
        } else if (field->is_repeated()) {
            for (int k = 0; k < r->FieldSize(message, field); ++k) {
                // The caller has already tested required fields outside maps, so the elements are
                // walked just to find maps inside them.
                if (!MapValuesComplete(r->GetRepeatedMessage(message, field, k), path)) {
                    path = at(k) + "." + path;
                    return false;
                }
            }
        } else if (r->HasField(message, field) && !MapValuesComplete(r->GetMessage(message, field), path)) {
            // Reached when the field is set. Skipping unset fields also ends the walk for a type
            // that contains itself.
            path = at(-1) + "." + path;
            return false;
        }
    }
    return true;
}

bool Parse(PbModule& module, std::string_view type, std::string_view bytes, PbCall& call) noexcept {
    try {
        call.schema = module.schema;
        const gpb::Descriptor* descriptor = FindType(*call.schema, "decode", type);
        call.message.reset(call.schema->factory.GetPrototype(descriptor)->New());
        // The partial parse accepts missing required fields, so they get their own message below
        // instead of being reported as malformed bytes.
        if (bytes.size() > INT_MAX ||
            !call.message->ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size())))
            throw Error("decode", "malformed bytes for message type " + descriptor->full_name());
        if (!call.message->IsInitialized())
            throw Error("decode", descriptor->full_name() + " is missing required fields: " +
                                      call.message->InitializationErrorString());
        std::string missing;
        // Runs after the general check, so a failure here comes from a map value.
        if (!MapValuesComplete(*call.message, missing))
            throw Error("decode", descriptor->full_name() + " is missing required fields: " + missing);
        return true;
    } catch (const std::exception& e) {
        call.error = e.what();
    } catch (...) {
        call.error = "pb.decode: failed";
    }
    return false;
}

// Pushes only: may raise (out of memory), so nothing here owns a C++ object.
void PushMessage(lua_State* L, const gpb::Message& message, std::string* scratch);

// Pushes one value. An index of 0 or more picks an element of a repeated field, and -1 reads a
// singular field.
void PushValue(lua_State* L, const gpb::Message& m, const gpb::FieldDescriptor* f, int index,
               std::string* scratch) {
    const gpb::Reflection* r = m.GetReflection();
    bool rep = index >= 0;
    using F = gpb::FieldDescriptor;
    switch (f->cpp_type()) {
        case F::CPPTYPE_INT32:
            lua_pushinteger(L, rep ? r->GetRepeatedInt32(m, f, index) : r->GetInt32(m, f));
            break;
        case F::CPPTYPE_UINT32:
            // A Lua integer has 64 bits by default, so the full uint32 range stays positive.
            lua_pushinteger(L, rep ? r->GetRepeatedUInt32(m, f, index) : r->GetUInt32(m, f));
            break;
        case F::CPPTYPE_INT64:
            lua_pushinteger(L, rep ? r->GetRepeatedInt64(m, f, index) : r->GetInt64(m, f));
            break;
        case F::CPPTYPE_UINT64:
            // Values above 2^63 - 1 come out negative, which is the form Store accepts for them.
            lua_pushinteger(
                L, static_cast<lua_Integer>(rep ? r->GetRepeatedUInt64(m, f, index) : r->GetUInt64(m, f)));
            break;
        case F::CPPTYPE_DOUBLE:
            lua_pushnumber(L, rep ? r->GetRepeatedDouble(m, f, index) : r->GetDouble(m, f));
            break;
        case F::CPPTYPE_FLOAT:
            lua_pushnumber(L, rep ? r->GetRepeatedFloat(m, f, index) : r->GetFloat(m, f));
            break;
        case F::CPPTYPE_BOOL:
            lua_pushboolean(L, rep ? r->GetRepeatedBool(m, f, index) : r->GetBool(m, f));
            break;
        case F::CPPTYPE_ENUM:
            lua_pushinteger(L, rep ? r->GetRepeatedEnumValue(m, f, index) : r->GetEnumValue(m, f));
            break;
        case F::CPPTYPE_STRING: {
            // The reference may point at scratch, so the bytes are pushed at once, before another
            // read reuses it.
            const std::string& s = rep ? r->GetRepeatedStringReference(m, f, index, scratch)
                                       : r->GetStringReference(m, f, scratch);
            lua_pushlstring(L, s.data(), s.size());
            break;
        }
        case F::CPPTYPE_MESSAGE:
            PushMessage(L, rep ? r->GetRepeatedMessage(m, f, index) : r->GetMessage(m, f), scratch);
            break;
    }
}

void PushMessage(lua_State* L, const gpb::Message& message, std::string* scratch) {
    // Four slots cover one level at its fullest: the message table, a map table, a key and a
    // value. Each nested message reserves its own.
    luaL_checkstack(L, 4, "pb.decode: messages nested too deep");
    const gpb::Descriptor* type = message.GetDescriptor();
    const gpb::Reflection* r = message.GetReflection();
    lua_createtable(L, 0, type->field_count());
    for (int i = 0; i < type->field_count(); ++i) {
        const gpb::FieldDescriptor* field = type->field(i);
        if (field->is_map()) {
            int n = r->FieldSize(message, field);
            // An empty map or repeated field is left out, so the script reads nil and not an empty
            // table.
            if (n == 0) continue;
            const gpb::FieldDescriptor* keyField = field->message_type()->map_key();
            const gpb::FieldDescriptor* valueField = field->message_type()->map_value();
            lua_createtable(L, 0, n);
            // The parser keeps one entry per key (of two on the wire, the later).
            for (int k = 0; k < n; ++k) {
                const gpb::Message& entry = r->GetRepeatedMessage(message, field, k);
                PushValue(L, entry, keyField, -1, scratch);
                PushValue(L, entry, valueField, -1, scratch);
                // Takes the key and the value off the stack, which leaves the map table on top for
                // the next entry.
                lua_rawset(L, -3);
            }
        } else if (field->is_repeated()) {
            int n = r->FieldSize(message, field);
            if (n == 0) continue;
            lua_createtable(L, n, 0);
            for (int k = 0; k < n; ++k) {
                PushValue(L, message, field, k, scratch);
                // Protobuf counts elements from 0 and Lua from 1.
                lua_rawseti(L, -2, k + 1);
            }
        } else {
            // An unset field stays nil. For a proto3 field without presence tracking this includes
            // the default value, so an int32 of 0 is also read as nil.
            if (!r->HasField(message, field)) continue;
            PushValue(L, message, field, -1, scratch);
        }
        lua_setfield(L, -2, field->name().c_str());
    }
}

int LuaDecode(lua_State* L) {
    size_t typeLen = 0, size = 0;
    const char* type = luaL_checklstring(L, 1, &typeLen);
    const char* data = luaL_checklstring(L, 2, &size);
    PbCall* call = PushBox<PbCall>(L, kCallMeta);
    if (!Parse(Module(L), std::string_view(type, typeLen), std::string_view(data, size), *call))
        return RaiseCallError(L, call);
    // The tables are built while the message stays in its box lower on the stack, so an error
    // halfway leaves the message to the finaliser.
    PushMessage(L, *call->message, &call->scratch);
    return 1;
}

}  // namespace

int OpenPbModule(lua_State* L) {
    // Both metatables must exist before the first PushBox, which looks them up by name. Opening
    // the module again in the same machine finds them present and leaves them unchanged.
    for (auto [meta, gc] :
         {std::pair{kModuleMeta, &FreeBox<PbModule>}, std::pair{kCallMeta, &FreeBox<PbCall>}}) {
        if (luaL_newmetatable(L, meta)) {
            lua_pushcfunction(L, gc);
            lua_setfield(L, -2, "__gc");
        }
        lua_pop(L, 1);
    }
    static const luaL_Reg functions[] = {
        {"load", LuaLoad}, {"encode", LuaEncode}, {"decode", LuaDecode}, {nullptr, nullptr}};
    // Creates just the table, because the functions need an upvalue, which luaL_newlib would not
    // give them.
    luaL_newlibtable(L, functions);
    PushBox<PbModule>(L, kModuleMeta);
    // Takes the box off the stack and gives each function a reference to it, so a schema swapped
    // in by load is seen by encode and decode. Each opening of the module makes a new box with its
    // own schema.
    luaL_setfuncs(L, functions, 1);
    return 1;
}

}  // namespace ZVFwk::Core
