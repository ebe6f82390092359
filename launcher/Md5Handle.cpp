#include "launcher/Md5Handle.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/Digest.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Url.h"
#include "engine/WorkerThreads.h"
#include "launcher/LauncherPatch.h"
#include "launcher/LauncherPatchFolder.h"
#include "launcher/LauncherPatchList.h"
#include "launcher/LauncherPatchRecord.h"
#include "launcher/Launcher_param.h"
#include "launcher/PreferenceKeys.h"

using namespace VornEngine;
namespace fs = std::filesystem;

namespace {

constexpr size_t kHashWorkers = 4;
using Listing = LauncherPatchList::Listing;

// Whether the file of `name` is a regular file (or a link to one) in its folder: one look-up for
// a name with folders in it, the folder's one pass for the others.
bool OnDisk(const LauncherPatchFolder& files, const std::string& folder, std::string_view name) {
    if (name.find('/') == std::string_view::npos) return files.Has(name);
    std::error_code ec;
    return fs::is_regular_file(fs::path(folder) / name, ec);
}

LauncherDownLoad::dowmParam EntryFor(const std::string& dirPath, const std::string& dst_ab, const Listing& l,
                                     size_t i, bool verify) {
    LauncherDownLoad::dowmParam p;
    p.name = l.name(i);
    p.url = dirPath + Url::EncodePath(p.name);
    p.dir = dst_ab;
    p.size = l.size(i);
    if (verify)
        p.cb_finish = [dst_ab, name = p.name, md5 = std::string(l.md5(i))] {
            Md5Handle::VerifyBundle(dst_ab, name, md5);
        };
    return p;
}

struct Hashing {
    Listing listing;
    std::vector<char> stale;  // per entry, in list order
    std::vector<size_t> pending;
    size_t workersLeft = 0;
    std::string dirPath, dst_ab;
    AsyncResultPtr<Md5Handle::Diff> result;

    void Finish() {
        Md5Handle::Diff diff;
        diff.usable = true;
        for (size_t i = 0; i < listing.count(); ++i)
            if (stale[i]) diff.list.push_back(EntryFor(dirPath, dst_ab, listing, i, true));
        result->Complete(std::move(diff));
    }
};

std::string_view ListText() {
    const std::optional<std::string>& text = Launcher_param::res_list;
    return text ? std::string_view(*text) : std::string_view();
}

}  // namespace

std::string Md5Handle::FileMd5(const std::string& path) {
    std::optional<Digest::Md5Bytes> md5 = Digest::Md5File(path);
    return md5 ? Digest::ToHex(*md5) : std::string();
}

AsyncResultPtr<Md5Handle::Diff> Md5Handle::Run(std::string dirPath, std::string dst_ab) {
    // The folder's pass runs meanwhile on a thread of its own.
    LauncherPatchFolder files(dst_ab);
    auto read = LauncherPatchList::ReadBundleList(ListText(), dst_ab);
    if (!read.listing) {
        Log::Error("LauncherPatch: bundle list refused: " + read.why);
        return AsyncResult<Diff>::Completed(Diff{false, read.why, {}});
    }
    auto h = std::make_shared<Hashing>();
    h->listing = std::move(*read.listing);
    const Listing& l = h->listing;
    h->dirPath = std::move(dirPath);
    h->dst_ab = std::move(dst_ab);
    h->result = AsyncResult<Diff>::Create();
    std::vector<char> stored(l.count(), 0);  // the stored digest is the listed one
    std::string key;
    for (size_t i = 0; i < l.count(); ++i) {
        key = PreferenceKeys::bundle(l.name(i));
        stored[i] = LauncherPatchList::SameMd5(Preferences::GetString(key), l.md5(i));
    }
    files.Wait();
    h->stale.assign(l.count(), 0);
    for (size_t i = 0; i < l.count(); ++i) {
        if (!OnDisk(files, h->dst_ab, l.name(i)))
            h->stale[i] = 1;
        else if (!stored[i])
            h->pending.push_back(i);  // the file may already be the listed one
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
            slice.emplace_back(i, (fs::path(h->dst_ab) / l.name(i)).string());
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
                const Listing& l = h->listing;
                for (size_t k = 0; k < indexes.size(); ++k) {
                    size_t i = indexes[k];
                    // A worker that could not run hashes nothing: its bundles are downloaded.
                    if (digests && !(*digests)[k].empty() &&
                        LauncherPatchList::SameMd5((*digests)[k], l.md5(i)))
                        LauncherPatchRecord::Record(PreferenceKeys::bundle(l.name(i)), std::string(l.md5(i)),
                                                    h->dst_ab);
                    else
                        h->stale[i] = 1;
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
    std::string text(ListText());
    WorkerThreads::Start([text, dirPath, dst_ab, cb, pro_cb] {
        auto read = LauncherPatchList::ReadBundleList(text, dst_ab);
        if (!read.listing) {
            MainThread::Post([why = read.why] { Log::Error("LauncherPatch: bundle list refused: " + why); });
            return;
        }
        const Listing& l = *read.listing;
        auto list = std::make_shared<List>();
        int64_t n = static_cast<int64_t>(l.count());
        for (size_t i = 0; i < l.count(); ++i) {
            std::string md5 = FileMd5((fs::path(dst_ab) / l.name(i)).string());
            if (md5.empty() || !LauncherPatchList::SameMd5(md5, l.md5(i)))
                list->push_back(EntryFor(dirPath, dst_ab, l, i, false));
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
