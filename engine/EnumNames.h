#pragma once
// An enumeration's names, written once: a table of (value, name) pairs that gives the C++ name
// of a value and that the Lua binding turns into the scripts' enumeration table.
#include <cstddef>

namespace VornEngine {

template <class E>
struct EnumName {
    E value;
    const char* name;
};

// The name of `value` in `table`, or `fallback` when the table does not list it.
template <class E, size_t N>
constexpr const char* NameOf(const EnumName<E> (&table)[N], E value, const char* fallback = "Unknown") {
    for (const auto& entry : table)
        if (entry.value == value) return entry.name;
    return fallback;
}

}  // namespace VornEngine
