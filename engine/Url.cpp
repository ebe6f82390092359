#include "engine/Url.h"

#include "engine/Hex.h"

namespace VornEngine {

std::string Url::EncodePath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (unsigned char c : path) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_' || c == '~' || c == '/';
        if (keep) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            Hex::Append(out, c, Hex::Case::Upper);
        }
    }
    return out;
}

}  // namespace VornEngine
