#pragma once
// The bundle diff: the remote bundle list's "res_list" against what is installed, turned into a
// download entry for every stale bundle, each with its verify action. A bundle is current when
// its stored digest matches the list and its file is on disk; a bundle whose file already has
// the listed digest (put there by the OBB or the whole package) is recorded without a download.
// Those files are hashed on worker threads; the diff reports on the main thread, once. A list
// that is not usable (see LauncherPatchList) gives no download list and calls no callback.
// Digests compare without regard to letter case.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"
#include "launcher/LauncherDownLoad.h"

class Md5Handle {
public:
    using List = std::vector<LauncherDownLoad::dowmParam>;
    using ListCallback = std::function<void(List)>;
    using ProgressCallback = std::function<void(int64_t, int64_t)>;

    struct Diff {
        bool usable = false;
        std::string why;  // when not usable
        List list;        // in the order of the list file
    };

    // Diffs `Launcher_param.res_list`; `dirPath` is the server's bundle folder with its trailing
    // "/", `dst_ab` the local bundle folder. Completes at once when no file needs hashing.
    static VornEngine::AsyncResultPtr<Diff> Run(std::string dirPath, std::string dst_ab);

    // The callback form: pro_cb(1, 1), then cb(list), each when given, for a usable list.
    static void CheckDiffFile(std::string dirPath, std::string dst_ab, ListCallback cb,
                              ProgressCallback pro_cb);
    // The same diff on a worker thread, deciding by the files alone (the preferences are not
    // read) and without verify actions; pro_cb(k, n) after each member and cb(list) at the end
    // reach the main thread.
    static void StartCheckThread(std::string dirPath, std::string dst_ab, ListCallback cb,
                                 ProgressCallback pro_cb);

    // The verify action of bundle `name`: the file's digest against `md5`; a match is recorded
    // (in the next batch), a mismatch or an unreadable file is logged and clears the patcher's
    // all-verified flag.
    static bool VerifyBundle(const std::string& dst_ab, const std::string& name, const std::string& md5);
    // The file's MD5 in lower-case hex, "" when it cannot be read.
    static std::string FileMd5(const std::string& path);
};
