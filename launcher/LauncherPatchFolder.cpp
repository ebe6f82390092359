/*
 * Lists a folder's regular files on a worker thread and answers name look-ups from an
 * open-addressing hash table. `Read` packs the names into one string and `Index` builds the table
 * over them. `Wait` must return before `Has` or `Count` is called: its join hands these unlocked
 * members from the worker to the owner.
 */
#include "launcher/LauncherPatchFolder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <system_error>

namespace {

constexpr uint64_t kTagBits = 0xffffffff00000000u;

size_t Hash(std::string_view name) {
    return std::hash<std::string_view>{}(name);
}

}  // namespace

LauncherPatchFolder::LauncherPatchFolder(std::string folder) : folder_(std::move(folder)) {
    try {
        // Started in the body, not the initialiser list: `stop_` and `failed_` are declared after
        // `reader_` and must exist before the thread touches them.
        reader_ = std::thread([this] {
            try {
                Read();
            } catch (...) {
                failed_ = true;
            }
        });
    } catch (const std::system_error&) {
        failed_ = true;  // no thread: Wait reads on the caller's
    }
}

LauncherPatchFolder::~LauncherPatchFolder() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
}

void LauncherPatchFolder::Wait() {
    if (waited_) return;
    waited_ = true;
    if (reader_.joinable()) reader_.join();
    if (failed_) {
        failed_ = false;
        Read();
    }
}

void LauncherPatchFolder::Read() {
    names_.clear();
    spans_.clear();
    slots_.clear();
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir) return;
    struct Closer {
        DIR* dir;
        ~Closer() { ::closedir(dir); }
    } closer{dir};
    while (const dirent* e = ::readdir(dir)) {
        if (stop_) return;
        bool regular = e->d_type == DT_REG;
        // Some file systems report no type, and a link must be followed: with flags 0, `fstatat`
        // looks at its target.
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st {};
            regular = ::fstatat(::dirfd(dir), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (!regular) continue;
        size_t size = std::strlen(e->d_name);
        spans_.push_back({names_.size(), static_cast<uint32_t>(size)});
        names_.append(e->d_name, size);
    }
    Index();
}

void LauncherPatchFolder::Index() {
    // The table stays at most half full, so every probe meets an empty slot: 20 names need 40
    // slots, and 16 doubles to 64.
    size_t n = 16;
    while (n < spans_.size() * 2) n *= 2;
    slots_.assign(n, 0);
    for (size_t i = 0; i < spans_.size(); ++i) {
        size_t hash = Hash(Name(i));
        size_t s = hash & (n - 1);
        while (slots_[s] != 0) s = (s + 1) & (n - 1);
        // The + 1 keeps a used slot non-zero even when its tag is 0.
        slots_[s] = (static_cast<uint64_t>(hash) & kTagBits) | (i + 1);
    }
}

bool LauncherPatchFolder::Has(std::string_view name) const {
    if (slots_.empty()) return false;
    size_t hash = Hash(name), mask = slots_.size() - 1;
    uint64_t tag = static_cast<uint64_t>(hash) & kTagBits;
    for (size_t s = hash & mask;; s = (s + 1) & mask) {
        uint64_t slot = slots_[s];
        if (slot == 0) return false;
        if ((slot & kTagBits) == tag && Name(static_cast<uint32_t>(slot) - 1) == name) return true;
    }
}
