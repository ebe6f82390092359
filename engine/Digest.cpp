/*
 * Computes MD5 through OpenSSL's EVP interface, in one call for bytes in memory and chunk by chunk
 * for a file, so a file's size does not affect the memory used. The encoders only view the digest
 * bytes as characters and pass them on.
 */
#include "engine/Digest.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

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
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // Closes the descriptor on every way out, including the early return after a failed read.
    struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } close{fd};
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr);
    constexpr size_t kChunk = 1 << 16;
    std::unique_ptr<char[]> buffer(new char[kChunk]);  // not zeroed: every byte read is written first
    for (;;) {
        ssize_t n = ::read(fd, buffer.get(), kChunk);
        // A signal can interrupt a read before any data arrives; that is no failure, so the read
        // is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        EVP_DigestUpdate(ctx.get(), buffer.get(), static_cast<size_t>(n));
    }
    // MD5 yields 16 bytes, exactly the size of this array.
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
