#pragma once
// A fresh engine, Lua host and pair of folders per test: P (writable data) and D (project
// data, two levels below the root so that D/../../ stays inside the test folder).
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/lua/LuaModules.h"
#include "host/HostBindings.h"
#include "host/LuaSourceCipher.h"
#include "host/MainBehaviour.h"
#include "host/ZVLuaEnv.h"
#include "tests/testkit/TempFolder.h"

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override {
        VornEngine::Engine::Reset();
        ZVFwk::Core::ZVLuaEnv::Reset();
        ZVFwk::Core::MainBehaviour::ResetStartState();
        VornEngine::Log::SetEcho(false);
        VornEngine::Lua::LuaBinders::Add(&ZVFwk::Core::RegisterHostBindings);
        P = tmp / "data";
        D = tmp / "x/y/project";
        VornEngine::Application::SetWritableDataPath(P);
        VornEngine::Application::SetProjectDataPath(D);
        logId = VornEngine::Log::Subscribe(
            [this](const std::string& m, const std::string&, VornEngine::LogType) { logged.push_back(m); });
    }
    void TearDown() override {
        VornEngine::Engine::Reset();
        ZVFwk::Core::ZVLuaEnv::Reset();
    }
    // Writes a Lua source, encrypted in the shipped format when asked.
    void WriteLua(const std::string& path, const std::string& source, bool encrypted) {
        VornTest::WriteFile(path, encrypted ? ZVFwk::Core::LuaSourceCipher::Encrypt(source) : source);
    }
    int CountLogged(const std::string& text) const {
        int n = 0;
        for (auto& m : logged) n += m == text;
        return n;
    }

    VornTest::TempFolder tmp;
    std::string P, D;
    std::vector<std::string> logged;
    int logId = 0;
};
