#pragma once
// An absolute address split into its parts: scheme://[user@]host[:port][/path][?query][#fragment].
// The scheme and host are lower-cased; a missing port is the scheme's own (80 for http, 443 for
// https, -1 when the scheme has none); a missing path is "/".
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace VornEngine {

class Uri {
public:
    // nullptr when `text` is not an absolute address (no scheme, an empty host, a port that is
    // not a number within 0-65535, a space or control character).
    static std::shared_ptr<Uri> Parse(std::string_view text);

    const std::string& originalString() const { return original_; }
    const std::string& scheme() const { return scheme_; }
    const std::string& userInfo() const { return userInfo_; }
    const std::string& host() const { return host_; }
    int port() const { return port_; }
    const std::string& path() const { return path_; }
    const std::string& query() const { return query_; }        // with its "?", or ""
    const std::string& fragment() const { return fragment_; }  // with its "#", or ""
    bool isDefaultPort() const;
    // scheme://host[:port]path?query#fragment, the port only when it is not the default.
    std::string absoluteUri() const;

    // Every byte but A-Z a-z 0-9 - . _ ~ as %XX.
    static std::string EscapeDataString(std::string_view text);
    // %XX sequences decoded; one that is not two hex digits stays as it is.
    static std::string UnescapeDataString(std::string_view text);

private:
    std::string original_, scheme_, userInfo_, host_, path_, query_, fragment_;
    int port_ = -1;
};

}  // namespace VornEngine
