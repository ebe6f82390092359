#include "engine/Digest.h"

#include <openssl/evp.h>

#include <fstream>
#include <memory>
#include <vector>

#include "engine/Base64.h"
#include "engine/Hex.h"

namespace VornEngine {
namespace {

struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

}  // namespace

Digest::Md5Bytes Digest::Md5(std::string_view bytes) {
    Md5Bytes out{};
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), out.data(), &len, EVP_md5(), nullptr);
    return out;
}

std::optional<Digest::Md5Bytes> Digest::Md5File(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr);
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        if (in.gcount() > 0) EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) return std::nullopt;
    Md5Bytes out{};
    unsigned int len = 0;
    EVP_DigestFinal_ex(ctx.get(), out.data(), &len);
    return out;
}

std::string Digest::ToHex(std::string_view bytes) {
    return Hex::Encode(bytes);
}

std::string Digest::ToBase64(const Md5Bytes& md5) {
    return Base64::Encode(std::string_view(reinterpret_cast<const char*>(md5.data()), md5.size()));
}

}  // namespace VornEngine
