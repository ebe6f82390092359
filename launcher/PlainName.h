#pragma once
// A name from outside (an online parameter, a package parameter) that the launcher puts into a
// file name and an address: one file-name segment of letters, digits, ".", "_" and "-", neither
// empty nor "." or "..". Pure text work, any thread.
#include <string_view>

class PlainName {
public:
    static bool Is(std::string_view name) {
        if (name.empty() || name == "." || name == "..") return false;
        for (char c : name) {
            bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '_' || c == '-';
            if (!ok) return false;
        }
        return true;
    }
};
