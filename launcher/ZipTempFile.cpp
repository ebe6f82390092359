/*
 * Writes a file through a raw descriptor under a temporary name and renames it into place. The
 * constructor opens it, Write may run many times, and Commit comes once and last, for it gives up
 * the descriptor.
 */
#include "launcher/ZipTempFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

ZipTempFile::ZipTempFile(const std::string& folder) {
    // Unique across threads of this process and across processes; O_EXCL guards the rest.
    static std::atomic<uint64_t> serial{0};
    static const pid_t pid = getpid();
    // An empty folder means the current one.
    std::string prefix = folder.empty() ? std::string(".") : folder;
    if (prefix.back() != '/') prefix.push_back('/');
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = prefix + ".zip-" + std::to_string(pid) + "-" + std::to_string(++serial) + ".tmp";
        fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) return;
        // Only a name already taken leads to another try with the next serial.
        if (errno != EEXIST) break;
    }
    Fail("create " + path_);
}

ZipTempFile::~ZipTempFile() {
    if (fd_ >= 0) close(fd_);
    if (!committed_) unlink(path_.c_str());
}

void ZipTempFile::Write(const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd_, p, size);
        if (n < 0) {
            // A signal came before any byte was written; the same bytes are tried again.
            if (errno == EINTR) continue;
            Fail("write " + path_);
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
}

void ZipTempFile::Commit(const std::string& target) {
    int fd = fd_;
    // Cleared before close, so that the destructor does not repeat a failed close.
    fd_ = -1;
    if (close(fd) != 0) Fail("close " + path_);
    if (std::rename(path_.c_str(), target.c_str()) != 0) Fail("rename " + path_ + " to " + target);
    committed_ = true;
}
