#pragma once
// The launcher's number and composite texts, formatted the way its built-in texts expect:
// composite texts with numbered holes ("{0:G}"), percentages ("0%"), two decimals ("0.00"),
// and the shortest text that reads back as the same number. The numbers are the engine's
// DecimalText (its rounding rules are stated there).
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class LauncherText {
public:
    // Fills "{n}" and "{n:format}" with the n-th text; "{{" and "}}" stand for single braces.
    // A hole without a text stays as it is.
    static std::string Format(std::string_view composite, std::initializer_list<std::string_view> texts);
    static std::string Format(std::string_view composite, const std::vector<std::string>& texts);

    // 0.3f gives "30%", 0.125f gives "13%".
    static std::string Percent(float fraction);
    // 1.5f gives "1.50", 2.345 gives "2.35".
    static std::string Fixed2(float value);
    static std::string Fixed2(double value);
    // 0.3f gives "0.3", 10.0f gives "10", 1e10f gives "1E+10", 0.00001f gives "1E-05".
    static std::string General(float value);
    static std::string General(double value);
};
