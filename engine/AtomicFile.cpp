#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace VornEngine {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int err) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(err, std::generic_category()));
}

// The target's folder ("." for a bare name) and the start of its file name, cut to whole UTF-8
// characters so that a name near the file system's limit still leaves room for the suffix.
void Split(const std::string& target, std::string& folder, std::string& stem) {
    size_t slash = target.rfind('/');
    folder = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
    stem = slash == std::string::npos ? target : target.substr(slash + 1);
    if (stem.size() > 64) {
        size_t cut = 64;
        while (cut > 0 && (static_cast<uint8_t>(stem[cut]) & 0xC0) == 0x80) --cut;
        stem.resize(cut);
    }
}

}  // namespace

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {
    // Unique across threads of this process and across processes; O_EXCL guards the rest.
    static std::atomic<uint64_t> serial{0};
    static const pid_t pid = getpid();
    std::string folder, stem;
    Split(target_, folder, stem);
    if (folder.back() != '/') folder.push_back('/');
    int err = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = folder + "." + stem + "." + std::to_string(pid) + "-" + std::to_string(++serial) + ".tmp";
        fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) return;
        err = errno;
        if (err != EEXIST) break;
    }
    Fail("cannot create file", path_, err);
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) close(fd_);
    if (!committed_) unlink(path_.c_str());
}

void AtomicFile::Write(const void* data, size_t size) {
    if (fd_ < 0) Fail("cannot write file", path_, EBADF);
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd_, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot write file", path_, errno);
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
}

void AtomicFile::Commit() {
    if (committed_) return;
    int fd = fd_;
    fd_ = -1;
    if (fd >= 0 && close(fd) != 0) Fail("cannot write file", path_, errno);
    if (std::error_code ec = Replace(path_, target_)) Fail("cannot replace " + target_, path_, ec.value());
    committed_ = true;
}

std::error_code AtomicFile::Replace(const std::string& written, const std::string& target) {
    if (std::rename(written.c_str(), target.c_str()) != 0) return {errno, std::generic_category()};
    return {};
}

}  // namespace VornEngine
