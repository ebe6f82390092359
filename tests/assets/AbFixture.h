#pragma once
// A data folder with real bundle files, a dependency manifest, the update file server on
// loopback holding the on-demand bundles, and both managers reset around each test.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/AbMgr.h"
#include "assets/AbMgrV2.h"
#include "engine/Application.h"
#include "engine/AssetBundle.h"
#include "engine/BundleFile.h"
#include "engine/BundleWorker.h"
#include "engine/Engine.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/lua/LuaHooks.h"
#include "host/Downloader.h"
#include "host/Extension.h"
#include "launcher/Launcher_param.h"
#include "tests/testkit/HttpTestServer.h"
#include "tests/testkit/LogCapture.h"
#include "tests/testkit/StepUntil.h"
#include "tests/testkit/TempFolder.h"

namespace VornTest {

using Manifest = std::vector<std::pair<std::string, std::vector<std::string>>>;

class AbFixture : public ::testing::Test {
public:
    void SetUp() override {
        VornEngine::Engine::Reset();
        VornEngine::Log::SetEcho(false);
        CaptureLog(errors, {VornEngine::LogType::Error, VornEngine::LogType::Exception});
        CaptureLog(infos, {VornEngine::LogType::Log});
        VornEngine::Application::SetWritableDataPath(data.str());
        VornEngine::Application::SetPlatform(VornEngine::PlatformKind::Android);
        Fwk::Util::Downloader::ignore_down_verify = false;
        AbMgr::core().Reset();
        AbMgrV2::core().Reset();
        AbMgrV2::hooks().Clear();
        Launcher_param::res_list.reset();
        server = std::make_unique<HttpTestServer>(srv.str());
        std::string root = server->Url("");
        root.pop_back();
        Launcher_param::onlineParamDic = VornEngine::JsonValue::MakeObject();
        Launcher_param::onlineParamDic.Set("oss_path", root);
        Launcher_param::onlineParamDic.Set("ver", "7");
    }
    void TearDown() override {
        VornEngine::HttpClient::AbortAll();
        server->ReleaseStalls();
        server.reset();
        AbMgrV2::hooks().Clear();
        AbMgr::core().Reset();
        AbMgrV2::core().Reset();
        Launcher_param::res_list.reset();
        VornEngine::Engine::Reset();
    }

    std::string AbFolder() const { return data / "ver_data/ab/"; }
    std::string ServerPath(const std::string& name) const { return "ver/android/ver_7/ab_updata/" + name; }

    // The bytes of bundle `name`: one text asset "<name>.txt" holding the name.
    static std::string BundleBytes(const std::string& name) {
        VornEngine::BundleWriter w;
        w.Add(name + ".txt", std::string("text of " + name));
        return w.Finish();
    }
    void OnDisk(const std::string& name) { WriteFile(AbFolder() + name, BundleBytes(name)); }
    void OnServer(const std::string& name) { WriteFile(srv / ServerPath(name), BundleBytes(name)); }
    void WriteManifest(const Manifest& m) {
        VornEngine::BundleWriter w;
        VornEngine::ManifestData d;
        d.bundles = m;
        w.Add(VornEngine::BundleManifest::kName, d);
        WriteFile(AbFolder() + "ab", w.Finish());
    }
    // Every bundle of the manifest on disk, the manifest written, and `mgr` initialised.
    void Setup(AbCore& mgr, const Manifest& m) {
        WriteManifest(m);
        for (auto& [name, deps] : m) OnDisk(name);
        mgr.Init();
        ASSERT_TRUE(mgr.isInit);
    }
    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        return StepUntil(
            [&] {
                VornEngine::BundleWorker::Flush();
                return done();
            },
            seconds);
    }
    static std::string TextOf(VornEngine::Asset* a) {
        auto* t = dynamic_cast<VornEngine::TextAsset*>(a);
        return t ? t->text() : std::string("none");
    }
    // The names with a record, with their counts.
    static std::map<std::string, int> Counts(const AbCore& mgr) {
        std::map<std::string, int> out;
        for (auto& [n, i] : mgr.abDic) out[n] = i->refCount;
        return out;
    }
    // Every loaded bundle has a record of `mgr` holding it.
    static bool EveryBundleHasARecord(const AbCore& mgr) {
        for (VornEngine::AssetBundle* b : VornEngine::AssetBundle::GetAllLoadedAssetBundles()) {
            bool found = false;
            for (auto& [n, i] : mgr.abDic)
                if (i->ab.get() == b) found = true;
            if (!found) return false;
        }
        return true;
    }

    TempFolder data;
    TempFolder srv;
    std::unique_ptr<HttpTestServer> server;
    std::vector<std::string> errors;
    std::vector<std::string> infos;
};

}  // namespace VornTest
