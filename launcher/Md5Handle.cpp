#include "launcher/Md5Handle.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <unordered_set>

#include "engine/Digest.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Url.h"
#include "engine/WorkerThreads.h"
#include "launcher/LauncherPatch.h"
#include "launcher/LauncherPatchList.h"
#include "launcher/LauncherPatchRecord.h"
#include "launcher/Launcher_param.h"
#include "launcher/PreferenceKeys.h"

using namespace VornEngine;
namespace fs = std::filesystem;
using Entry = LauncherPatchList::Entry;

namespace {

constexpr size_t kHashWorkers = 4;

// The names of the regular files directly in `folder`: one pass over the folder, which for a
// large bundle folder costs far less than a look-up of each file.
std::unordered_set<std::string> FilesIn(const std::string& folder, size_t expected) {
    std::unordered_set<std::string> names;
    names.reserve(expected);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* e = ::readdir(dir)) {
        bool regular = e->d_type == DT_REG;
        if (e->d_type == DT_UNKNOWN) {
            struct stat st {};
            regular = ::fstatat(::dirfd(dir), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        } else if (e->d_type == DT_LNK) {
            struct stat st {};
            regular = ::fstatat(::dirfd(dir), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (regular) names.emplace(e->d_name);
    }
    ::closedir(dir);
    return names;
}

bool OnDisk(const std::unordered_set<std::string>& flat, const std::string& folder, const std::string& name) {
    if (name.find('/') == std::string::npos) return flat.count(name) != 0;
    std::error_code ec;
    return fs::is_regular_file(fs::path(folder) / name, ec);
}

LauncherDownLoad::dowmParam EntryFor(const std::string& dirPath, const std::string& dst_ab, const Entry& e,
                                     bool verify) {
    LauncherDownLoad::dowmParam p;
    p.url = dirPath + Url::EncodePath(e.name);
    p.name = e.name;
    p.dir = dst_ab;
    p.size = e.size;
    if (verify)
        p.cb_finish = [dst_ab, name = e.name, md5 = e.md5] { Md5Handle::VerifyBundle(dst_ab, name, md5); };
    return p;
}

struct Hashing {
    std::vector<Entry> entries;
    std::vector<char> stale;  // per entry, in list order
    std::vector<size_t> pending;
    size_t workersLeft = 0;
    std::string dirPath, dst_ab;
    AsyncResultPtr<Md5Handle::Diff> result;

    void Finish() {
        Md5Handle::Diff diff;
        diff.usable = true;
        for (size_t i = 0; i < entries.size(); ++i)
            if (stale[i]) diff.list.push_back(EntryFor(dirPath, dst_ab, entries[i], true));
        result->Complete(std::move(diff));
    }
};

}  // namespace

std::string Md5Handle::FileMd5(const std::string& path) {
    std::optional<Digest::Md5Bytes> md5 = Digest::Md5File(path);
    return md5 ? Digest::ToHex(*md5) : std::string();
}

AsyncResultPtr<Md5Handle::Diff> Md5Handle::Run(std::string dirPath, std::string dst_ab) {
    auto parsed = LauncherPatchList::ParseBundleList(Launcher_param::res_list.value_or(""), dst_ab);
    if (!parsed.entries) {
        Log::Error("LauncherPatch: bundle list refused: " + parsed.why);
        return AsyncResult<Diff>::Completed(Diff{false, parsed.why, {}});
    }
    auto h = std::make_shared<Hashing>();
    h->entries = std::move(*parsed.entries);
    h->stale.assign(h->entries.size(), 0);
    h->dirPath = std::move(dirPath);
    h->dst_ab = std::move(dst_ab);
    h->result = AsyncResult<Diff>::Create();
    std::unordered_set<std::string> files = FilesIn(h->dst_ab, h->entries.size());
    for (size_t i = 0; i < h->entries.size(); ++i) {
        const Entry& e = h->entries[i];
        bool onDisk = OnDisk(files, h->dst_ab, e.name);
        if (!onDisk) {
            h->stale[i] = 1;
        } else if (!LauncherPatchList::SameMd5(Preferences::GetString(PreferenceKeys::bundle(e.name)),
                                               e.md5)) {
            h->pending.push_back(i);  // the file may already be the listed one
        }
    }
    if (h->pending.empty()) {
        h->Finish();
        return h->result;
    }
    size_t workers = std::min(kHashWorkers, h->pending.size());
    h->workersLeft = workers;
    for (size_t w = 0; w < workers; ++w) {
        std::vector<std::pair<size_t, std::string>> slice;  // entry index, path
        for (size_t k = w; k < h->pending.size(); k += workers) {
            size_t i = h->pending[k];
            slice.emplace_back(i, (fs::path(h->dst_ab) / h->entries[i].name).string());
        }
        std::vector<size_t> indexes;
        for (const auto& item : slice) indexes.push_back(item.first);
        WorkerThreads::Run(
            [slice = std::move(slice)] {
                std::vector<std::string> digests;
                for (const auto& item : slice) digests.push_back(FileMd5(item.second));
                return digests;
            },
            [h, indexes = std::move(indexes)](std::optional<std::vector<std::string>> digests) {
                for (size_t k = 0; k < indexes.size(); ++k) {
                    const Entry& e = h->entries[indexes[k]];
                    // A worker that could not run hashes nothing: its bundles are downloaded.
                    if (digests && !(*digests)[k].empty() && LauncherPatchList::SameMd5((*digests)[k], e.md5))
                        LauncherPatchRecord::Record(PreferenceKeys::bundle(e.name), e.md5, h->dst_ab);
                    else
                        h->stale[indexes[k]] = 1;
                }
                if (--h->workersLeft == 0) h->Finish();
            });
    }
    return h->result;
}

void Md5Handle::CheckDiffFile(std::string dirPath, std::string dst_ab, ListCallback cb,
                              ProgressCallback pro_cb) {
    Run(std::move(dirPath), std::move(dst_ab))->OnResult([cb, pro_cb](const Diff& d) {
        if (!d.usable) return;
        if (pro_cb) pro_cb(1, 1);
        if (cb) cb(d.list);
    });
}

void Md5Handle::StartCheckThread(std::string dirPath, std::string dst_ab, ListCallback cb,
                                 ProgressCallback pro_cb) {
    std::string text = Launcher_param::res_list.value_or("");
    WorkerThreads::Start([text, dirPath, dst_ab, cb, pro_cb] {
        auto parsed = LauncherPatchList::ParseBundleList(text, dst_ab);
        if (!parsed.entries) {
            MainThread::Post(
                [why = parsed.why] { Log::Error("LauncherPatch: bundle list refused: " + why); });
            return;
        }
        const auto& entries = *parsed.entries;
        auto list = std::make_shared<List>();
        int64_t n = static_cast<int64_t>(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            std::string md5 = FileMd5((fs::path(dst_ab) / e.name).string());
            if (md5.empty() || !LauncherPatchList::SameMd5(md5, e.md5))
                list->push_back(EntryFor(dirPath, dst_ab, e, false));
            if (pro_cb) MainThread::Post([pro_cb, k = static_cast<int64_t>(i + 1), n] { pro_cb(k, n); });
        }
        if (cb) MainThread::Post([cb, list] { cb(*list); });
    });
}

bool Md5Handle::VerifyBundle(const std::string& dst_ab, const std::string& name, const std::string& md5) {
    std::string local = FileMd5(dst_ab + "/" + name);
    if (!local.empty() && LauncherPatchList::SameMd5(local, md5)) {
        LauncherPatchRecord::Record(PreferenceKeys::bundle(name), md5, dst_ab);
        return true;
    }
    Log::Warning("ab文件有误，名字：" + name + "md5:" + md5 + "本地md5：" + local);
    LauncherPatch::is_check_all = false;
    return false;
}
