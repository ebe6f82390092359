#pragma once
// A float as the shortest text that reads back as the same value ("5", "0.25", "5.00001"), the
// same in every locale.
#include <charconv>
#include <string>

inline std::string ShortFloatText(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
