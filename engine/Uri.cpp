/*
 * Splits an absolute address into parts and joins them again on request. Parse checks while it
 * cuts and gives up at the first part it cannot accept, so a Uri it returns has a scheme, a port
 * within range or -1, and a host unless the scheme is file.
 */
#include "engine/Uri.h"

#include <cctype>
#include <charconv>

#include "engine/Url.h"

namespace VornEngine {
namespace {

// Expects a lower-case scheme, which Parse supplies.
int DefaultPort(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") return 80;
    if (scheme == "https" || scheme == "wss") return 443;
    if (scheme == "ftp") return 21;
    return -1;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast matters: std::tolower is undefined for most negative values.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::shared_ptr<Uri> Uri::Parse(std::string_view text) {
    // Bytes are compared unsigned, so those from 0x80 up, as in UTF-8 text, pass.
    for (unsigned char c : text)
        if (c <= ' ' || c == 0x7f) return nullptr;
    size_t colon = text.find("://");
    if (colon == 0 || colon == std::string_view::npos) return nullptr;
    std::string_view scheme = text.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return nullptr;
    for (char c : scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return nullptr;

    auto uri = std::make_shared<Uri>();
    uri->original_ = std::string(text);
    uri->scheme_ = Lower(scheme);
    std::string_view rest = text.substr(colon + 3);
    // The fragment is cut first, then the query, then the path, since a later part may hold the
    // earlier marks: in "h/p?a=/b#c?d" the query is "?a=/b" and the fragment "#c?d".
    size_t hash = rest.find('#');
    if (hash != std::string_view::npos) {
        uri->fragment_ = std::string(rest.substr(hash));
        rest = rest.substr(0, hash);
    }
    size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        uri->query_ = std::string(rest.substr(question));
        rest = rest.substr(0, question);
    }
    size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    uri->path_ = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        uri->userInfo_ = std::string(authority.substr(0, at));
        authority = authority.substr(at + 1);
    }
    // Colons inside brackets mark no port: "[::1]:8080" has its port colon right after "]", and
    // "[::1]" has none.
    size_t portColon = authority.rfind(':');
    if (!authority.empty() && authority.front() == '[') {  // [v6 address][:port]
        size_t close = authority.find(']');
        if (close == std::string_view::npos) return nullptr;
        portColon = close + 1 < authority.size() && authority[close + 1] == ':' ? close + 1 : std::string_view::npos;
    }
    uri->port_ = DefaultPort(uri->scheme_);
    if (portColon != std::string_view::npos) {
        std::string_view digits = authority.substr(portColon + 1);
        int port = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        // The end check refuses "80x", of which from_chars would read just the 80; a colon with
        // nothing after it is refused too.
        if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size() || port < 0 || port > 65535)
            return nullptr;
        uri->port_ = port;
        authority = authority.substr(0, portColon);
    }
    if (authority.empty() && uri->scheme_ != "file") return nullptr;
    uri->host_ = Lower(authority);
    return uri;
}

bool Uri::isDefaultPort() const {
    return port_ == DefaultPort(scheme_);
}

std::string Uri::absoluteUri() const {
    std::string out = scheme_ + "://";
    if (!userInfo_.empty()) out += userInfo_ + "@";
    out += host_;
    // A scheme without a known port compares -1 with -1 here, so no ":-1" is written.
    if (!isDefaultPort()) out += ":" + std::to_string(port_);
    return out + path_ + query_ + fragment_;
}

std::string Uri::EscapeDataString(std::string_view text) {
    return Url::EncodeComponent(text);
}

std::string Uri::UnescapeDataString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Needs two more characters after the percent sign. "%41" gives "A", while "%4z" is copied
        // one character at a time.
        int high = i + 2 < text.size() && text[i] == '%' ? HexValue(text[i + 1]) : -1;
        int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace VornEngine
