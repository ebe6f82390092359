/*
 * Converts JSON text to a JsonValue tree and back, and converts single values between integer,
 * double and text. Parsing takes two stages: RapidJSON's reader sends its events through
 * ExactNumbers into a temporary document, then JsonBuilder copies that document into a tree that
 * owns its strings. A false from either stage refuses the whole text, so a partial tree is never
 * returned. Writing walks the tree recursively and feeds a RapidJSON writer.
 */
#include "engine/Json.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace VornEngine {

namespace {

// Small objects look keys up by scanning; larger ones through an index, so that a document
// with many keys is read in linear time.
constexpr size_t kIndexedMembers = 16;

}  // namespace

// Builds values from the parsed document; false when it nests deeper than Json::kMaxDepth.
struct JsonBuilder {
    // The depth test sits after the scalar branches, so only containers are limited. The root is
    // at depth 0, so 1000 nested arrays pass (the innermost is at depth 999) and one more is
    // refused, while a number inside the innermost array is still accepted at depth 1000.
    static bool Build(const rapidjson::Value& v, JsonValue& out, int depth) {
        if (v.IsNull()) {
            out = JsonValue();
        } else if (v.IsBool()) {
            out = JsonValue(v.GetBool());
        } else if (v.IsInt64()) {
            // This must come before IsNumber, which is also true for integers; in the other order
            // every integer would turn into a double and lose digits above 2^53.
            out = JsonValue(v.GetInt64());
        } else if (v.IsNumber()) {
            out = JsonValue(v.GetDouble());
        } else if (v.IsString()) {
            // The length is passed on, so text with an embedded zero character is not cut short.
            out = JsonValue(std::string(v.GetString(), v.GetStringLength()));
        } else if (depth >= Json::kMaxDepth) {
            return false;
        } else if (v.IsArray()) {
            out = JsonValue::MakeArray();
            out.items_.reserve(v.Size());
            for (auto& item : v.GetArray())
                if (!Build(item, out.items_.emplace_back(), depth + 1)) return false;
        } else {
            out = JsonValue::MakeObject();
            out.members_.reserve(v.MemberCount());
            // The views used as keys point into the RapidJSON document, which outlives this call,
            // so the index copies no text.
            std::unordered_map<std::string_view, size_t> index;
            bool indexed = v.MemberCount() > kIndexedMembers;
            for (auto& m : v.GetObject()) {
                std::string_view key(m.name.GetString(), m.name.GetStringLength());
                JsonValue value;
                if (!Build(m.value, value, depth + 1)) return false;
                if (!indexed) {
                    out.Set(std::string(key), std::move(value));
                    continue;
                }
                // Maps each key to its position in members_. When the key is already there,
                // try_emplace leaves the first position alone, and the later value overwrites the
                // one stored at it: a=1, b=2, a=3 ends as a=3, b=2, the same result as Set gives
                // for small objects.
                auto [it, fresh] = index.try_emplace(key, out.members_.size());
                if (fresh)
                    out.members_.emplace_back(std::string(key), std::move(value));
                else
                    out.members_[it->second].second = std::move(value);
            }
        }
        return true;
    }
};

namespace {

// Feeds the reader's events to a document, with each number converted here from its text:
// RapidJSON's full-precision reading wraps a significand of twenty digits or more around to zero
// (184467440737095516159 came back as -2e264).
struct ExactNumbers {
    rapidjson::Document& doc;

    // Returning false makes the reader stop with an error, which fails the parse. The text is
    // tried as a 64-bit integer first and must be used up entirely: "12" becomes the integer 12,
    // while "1.5" and "1e2" stop early and are read again as doubles, as is 9223372036854775808,
    // one past the largest integer.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        const char* end = text + length;
        int64_t integer = 0;
        auto r = std::from_chars(text, end, integer);
        if (r.ec == std::errc() && r.ptr == end) return doc.Int64(integer);
        double number = 0;
        r = std::from_chars(text, end, number);
        // from_chars reports too large and too small alike and leaves number unset, so strtod_l
        // tells them apart: 1e400 gives infinity and 1e-400 gives 0. The "C" locale keeps the
        // decimal point a dot whatever locale the process uses.
        if (r.ec == std::errc::result_out_of_range) {
            // Far below the smallest double it is zero or subnormal; above the largest it is refused.
            static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
            // strtod_l needs a terminating zero, which the reader's text and length do not
            // promise.
            std::string copy(text, length);
            // Without a locale the number counts as infinite, so the check below refuses it.
            number = c ? strtod_l(copy.c_str(), nullptr, c) : HUGE_VAL;
        } else if (r.ec != std::errc() || r.ptr != end) {
            return false;
        }
        return std::isfinite(number) && doc.Double(number);
    }
    bool Null() { return doc.Null(); }
    bool Bool(bool b) { return doc.Bool(b); }
    // Parse asks for numbers as text, so they arrive through RawNumber; the typed number events
    // complete the handler interface that the reader's template is compiled against.
    bool Int(int i) { return doc.Int(i); }
    bool Uint(unsigned u) { return doc.Uint(u); }
    bool Int64(int64_t i) { return doc.Int64(i); }
    bool Uint64(uint64_t u) { return doc.Uint64(u); }
    bool Double(double d) { return doc.Double(d); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc.String(s, n, copy); }
    bool StartObject() { return doc.StartObject(); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc.Key(s, n, copy); }
    bool EndObject(rapidjson::SizeType n) { return doc.EndObject(n); }
    bool StartArray() { return doc.StartArray(); }
    bool EndArray(rapidjson::SizeType n) { return doc.EndArray(n); }
};

// The writer places commas and colons from the order of the calls, so every Key must be followed
// by exactly one value and every Start by its End.
void WriteValue(rapidjson::Writer<rapidjson::StringBuffer>& w, const JsonValue& v) {
    switch (v.type()) {
        case JsonValue::Type::Null:
            w.Null();
            break;
        case JsonValue::Type::Bool:
            w.Bool(v.asBool());
            break;
        case JsonValue::Type::Integer:
            w.Int64(v.asInteger());
            break;
        case JsonValue::Type::Number:
            if (std::isfinite(v.asNumber()))
                w.Double(v.asNumber());
            else
                w.Null();  // JSON has no NaN or infinity
            break;
        case JsonValue::Type::String:
            w.String(v.asString().data(), static_cast<rapidjson::SizeType>(v.asString().size()));
            break;
        case JsonValue::Type::Array:
            w.StartArray();
            for (auto& item : v.items()) WriteValue(w, item);
            w.EndArray();
            break;
        case JsonValue::Type::Object:
            w.StartObject();
            for (auto& [key, value] : v.members()) {
                w.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
                WriteValue(w, value);
            }
            w.EndObject();
            break;
    }
}

}  // namespace

int64_t JsonValue::asInteger() const {
    if (type_ == Type::Integer) return integer_;
    // NaN has to leave here: it fails both range comparisons below and would reach the cast, which
    // is undefined for it.
    if (type_ != Type::Number || std::isnan(number_)) return 0;
    // The literal is 2^63 as a double, one above the largest int64_t. Values at or past either
    // limit are clamped before the cast, since casting a double outside the range is undefined.
    if (number_ >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
    if (number_ <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(number_);
}

std::optional<int64_t> JsonValue::ToInt64() const {
    if (type_ == Type::Integer) return integer_;
    if (type_ == Type::Number) {
        // 2^63 is exact as a double; every whole double below it and from -2^63 up converts.
        if (!std::isfinite(number_) || std::trunc(number_) != number_ || number_ < -9.2233720368547758e18 ||
            number_ >= 9.2233720368547758e18)
            return std::nullopt;
        return static_cast<int64_t>(number_);
    }
    if (type_ != Type::String) return std::nullopt;
    // The set is spelled out, so trimming does not depend on the locale.
    auto white = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    std::string_view text(string_);
    while (!text.empty() && white(text.front())) text.remove_prefix(1);
    while (!text.empty() && white(text.back())) text.remove_suffix(1);
    // from_chars does not accept a leading plus, so it is removed here.
    bool plus = !text.empty() && text.front() == '+';  // "-" is from_chars' own
    if (plus) text.remove_prefix(1);
    // Without this test "+-5" would be read as -5 once the plus is gone.
    if (plus && !text.empty() && text.front() == '-') return std::nullopt;
    int64_t value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "12abc" or "1.0"; the error code covers empty
    // text and values beyond 64 bits.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// An integer beyond 2^53 may be rounded: 9007199254740993 gives 9007199254740992.
double JsonValue::asNumber() const {
    if (type_ == Type::Integer) return static_cast<double>(integer_);
    return type_ == Type::Number ? number_ : 0.0;
}

std::string JsonValue::ToText() const {
    switch (type_) {
        case Type::Null:
            return "";
        case Type::Bool:
            return bool_ ? "true" : "false";
        case Type::Integer:
            return std::to_string(integer_);
        case Type::Number: {
            // The shortest form of a double takes at most 24 characters, so the conversion cannot
            // run out of room and its error code is not read.
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf, number_);
            return std::string(buf, r.ptr);
        }
        case Type::String:
            return string_;
        default:
            // Only arrays and objects get here. The writer has its own number format: 2.0 alone
            // gives "2" above, but "[2.0]" inside an array.
            return Json::Write(*this);
    }
}

// Values that are not objects have no members, so the result is nullptr for them. The pointer
// refers into members_ and may dangle once a later Set appends a member.
const JsonValue* JsonValue::Find(std::string_view key) const {
    for (auto& m : members_)
        if (m.first == key) return &m.second;
    return nullptr;
}

const JsonValue& JsonValue::at(std::string_view key) const {
    const JsonValue* v = Find(key);
    if (!v) throw std::out_of_range("The given key '" + std::string(key) + "' was not present");
    return *v;
}

// Scans all members at each call, so filling an object through it takes quadratic time; this is
// why JsonBuilder uses an index for larger objects.
void JsonValue::Set(std::string key, JsonValue value) {
    for (auto& m : members_)
        if (m.first == key) {
            m.second = std::move(value);
            return;
        }
    members_.emplace_back(std::move(key), std::move(value));
}

bool JsonValue::operator==(const JsonValue& o) const {
    // Integer and Number compare by value, so 2 equals 2.0. A mixed pair is compared as doubles,
    // with the rounding of asNumber; two integers are compared exactly.
    if (isNumber() && o.isNumber()) {
        if (type_ == Type::Integer && o.type_ == Type::Integer) return integer_ == o.integer_;
        return asNumber() == o.asNumber();
    }
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::Null:
            return true;
        case Type::Bool:
            return bool_ == o.bool_;
        case Type::String:
            return string_ == o.string_;
        case Type::Array:
            return items_ == o.items_;
        case Type::Object:
            // Members are compared in order, so objects with the same members in a different order
            // are not equal.
            return members_ == o.members_;
        default:
            return false;
    }
}

std::optional<JsonValue> Json::Parse(std::string_view text) {
    rapidjson::Document doc;
    // The reader is run by hand, so the document's own error state does not show its failures;
    // this flag carries the result out of the lambda.
    bool parsed = false;
    auto generate = [&](rapidjson::Document& target) {
        rapidjson::MemoryStream bytes(text.data(), text.size());
        // Skips a UTF-8 byte order mark at the start. The stream below it is bounded by the size,
        // so the text needs no terminating zero.
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(bytes);
        rapidjson::Reader reader;
        ExactNumbers handler{target};
        // Iterative, so that deep nesting cannot overflow the stack while parsing.
        reader.Parse<rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseIterativeFlag>(in, handler);
        parsed = !reader.HasParseError();
        return parsed;
    };
    // Populate hands the document to generate as the event target and takes the finished root
    // value only when generate returns true.
    doc.Populate(generate);
    if (!parsed) return std::nullopt;
    JsonValue out;
    // Build does recurse, but its depth limit bounds the stack it uses: very deep text gets
    // through the iterative parser and is refused here.
    if (!JsonBuilder::Build(doc, out, 0)) return std::nullopt;
    return out;
}

std::string Json::Write(const JsonValue& value) {
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    WriteValue(w, value);
    return std::string(buf.GetString(), buf.GetSize());
}

}  // namespace VornEngine
