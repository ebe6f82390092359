#pragma once
// Measures texts before they are shown: pixel widths with the font named
// "HarmonyOS_Sans_SC_Bold" (from the font registry) and a display length that counts CJK
// ideographs as one and every other UTF-16 unit as a half. Emoji tags count as "%%" except in
// get_Str_Width. Stateless; main thread only (the font is shared).
#include <cstdint>
#include <string>

class GetStrWidth {
public:
    static int32_t getStrWidth(const std::string& str);
    static int32_t get_Str_Width(const std::string& str);
    static int32_t get_str_length(const std::string& str);
};
