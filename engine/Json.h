#pragma once
// JSON values as the HTTP client's reader gives them (RapidJSON underneath): objects keep their
// members in document order, integers stay 64-bit, text is UTF-8. The writer emits compact JSON.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VornEngine {

class JsonValue {
public:
    enum class Type { Null, Bool, Integer, Number, String, Array, Object };
    using Member = std::pair<std::string, JsonValue>;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool b) : type_(Type::Bool), bool_(b) {}
    JsonValue(int v) : type_(Type::Integer), integer_(v) {}
    JsonValue(int64_t v) : type_(Type::Integer), integer_(v) {}
    JsonValue(double v) : type_(Type::Number), number_(v) {}
    JsonValue(std::string s) : type_(Type::String), string_(std::move(s)) {}
    JsonValue(const char* s) : type_(Type::String), string_(s) {}
    static JsonValue MakeArray() { return JsonValue(Type::Array); }
    static JsonValue MakeObject() { return JsonValue(Type::Object); }

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isObject() const { return type_ == Type::Object; }
    bool isArray() const { return type_ == Type::Array; }
    bool isString() const { return type_ == Type::String; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Number; }

    bool asBool() const { return bool_; }
    int64_t asInteger() const;  // a number truncated toward zero (saturating), else 0
    double asNumber() const;
    const std::string& asString() const { return string_; }

    // For values that come as a number or as numeric text (online parameters, the package
    // parameter file): a number with a whole value, or the decimal text of a whole number
    // ("12", "-3", " 7 "), as an `Int`. Nothing for anything else: a fraction, NaN, an infinity,
    // a value outside `Int`, other text ("1.0", "0x1", "", "yes"), bool, null, array or object.
    template <class Int = int64_t>
    std::optional<Int> ToInteger() const {
        std::optional<int64_t> v = ToInt64();
        if (!v || *v < std::numeric_limits<Int>::min() || *v > std::numeric_limits<Int>::max())
            return std::nullopt;
        return static_cast<Int>(*v);
    }

    // The value as text: a string as it is, a number in its shortest form ("2", "1.5"),
    // "true"/"false", "" for null, and compact JSON for an array or object.
    std::string ToText() const;

    // Objects. Set replaces the value of an existing key in place, else appends.
    const std::vector<Member>& members() const { return members_; }
    const JsonValue* Find(std::string_view key) const;
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    // Throws std::out_of_range naming the key when it is missing.
    const JsonValue& at(std::string_view key) const;
    void Set(std::string key, JsonValue value);

    // Arrays.
    const std::vector<JsonValue>& items() const { return items_; }
    void Append(JsonValue value) { items_.push_back(std::move(value)); }
    size_t size() const { return type_ == Type::Array ? items_.size() : members_.size(); }

    bool operator==(const JsonValue& other) const;

private:
    friend struct JsonBuilder;
    explicit JsonValue(Type t) : type_(t) {}
    std::optional<int64_t> ToInt64() const;
    Type type_ = Type::Null;
    bool bool_ = false;
    int64_t integer_ = 0;
    double number_ = 0;
    std::string string_;
    std::vector<JsonValue> items_;
    std::vector<Member> members_;
};

class Json {
public:
    // Arrays and objects nested deeper than this are refused.
    static constexpr int kMaxDepth = 1000;
    // The value of a whole JSON text, or nullopt when it is not well-formed or nests deeper than
    // kMaxDepth. A duplicated key keeps its first place and its last value.
    static std::optional<JsonValue> Parse(std::string_view text);
    static std::string Write(const JsonValue& value);
};

}  // namespace VornEngine
