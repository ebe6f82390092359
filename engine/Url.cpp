/*
 * Percent-encodes text byte by byte through one helper; the two public methods differ only in
 * whether a slash passes.
 */
#include "engine/Url.h"

#include "engine/Hex.h"

namespace VornEngine {
namespace {

std::string Encode(std::string_view path, bool keepSlash) {
    std::string out;
    out.reserve(path.size());
    // A "%" is itself encoded, so a space encoded twice becomes "%2520". A character of several
    // UTF-8 bytes gives one %XX for each byte.
    for (unsigned char c : path) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_' || c == '~' || (keepSlash && c == '/');
        if (keep) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            Hex::Append(out, c, Hex::Case::Upper);
        }
    }
    return out;
}

}  // namespace

std::string Url::EncodePath(std::string_view path) {
    return Encode(path, true);
}

std::string Url::EncodeComponent(std::string_view text) {
    return Encode(text, false);
}

}  // namespace VornEngine
