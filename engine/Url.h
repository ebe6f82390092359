#pragma once
// Address text: percent-encoding of a path for a URL.
#include <string>
#include <string_view>

namespace VornEngine {

class Url {
public:
    // Every byte but A-Z a-z 0-9 - . _ ~ and "/" as %XX.
    static std::string EncodePath(std::string_view path);
    // The same, "/" included: a text that goes into one part of an address.
    static std::string EncodeComponent(std::string_view text);
};

}  // namespace VornEngine
