#pragma once
// The package update on Android: downloads the new package (APK) named by the online parameter
// "apk_ver" into the folder "/apk" of the writable data folder and offers its installation
// through the app's activity ("InstallApk"). The folder keeps only the current version's file
// and its partial download, so an interrupted download resumes and a complete one is used again.
// The install dialog comes back each time "InstallApk" returns (the player may have declined the
// system installer); its Cancel quits. A version that is not one plain file name is refused with
// a dialog whose OK quits, and nothing is written.
//
// Main thread only. `DownApk` runs on the running launcher; its result completes once, when the
// update ends (the player quit, the version was refused, the download could not be made) or with
// Stopped when the launcher goes first. The start-up chain does not go on after it.
#include <string>

#include "engine/AsyncOperation.h"
#include "engine/Routine.h"

class Launcher;

enum class ApkResult {
    Quit,     // the player cancelled the install dialog; the application quits
    Refused,  // "apk_ver" is not a plain file name; the player was told, the application quits
    Failed,   // the download cannot be made (an address the download service refuses), logged
    Stopped,  // the launcher went first
};

class LauncherApk {
public:
    LauncherApk();

    // The frame-stepped routine that the launcher runs.
    VornEngine::Routine down_apk(Launcher* launcher, std::string oss_path, std::string apk_ver);
    // The same, started on the running launcher (Stopped at once without one).
    VornEngine::AsyncResultPtr<ApkResult> DownApk(std::string oss_path, std::string apk_ver);

private:
    struct Texts {
        std::string tip;
        std::string tipinstallapk;
        std::string tipTextUpdateAPK;
    };
    static VornEngine::Routine Run(Texts texts, std::string oss_path, std::string apk_ver,
                                   VornEngine::AsyncResultPtr<ApkResult> result);

    // Copied from Language_config when the object is made.
    std::string tip;
    std::string tipinstallapk;
    std::string tipTextUpdateAPK;
};
