// label: integration
// The engine's web request: package files through their file URI and http addresses, each
// result kind, completion in a later frame, and a routine waiting for it.
#include "engine/WebRequest.h"

#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "tests/testkit/HttpTestServer.h"
#include "tests/testkit/TempFolder.h"

namespace VornEngine {
namespace {

using VornTest::StepUntil;

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        VornTest::WriteFile(dir_ / "web/page.txt", "served");
        server_ = std::make_unique<VornTest::HttpTestServer>(dir_ / "web");
    }
    void TearDown() override {
        HttpClient::AbortAll();
        server_.reset();
        Engine::Reset();
    }
    VornTest::TempFolder dir_;
    std::unique_ptr<VornTest::HttpTestServer> server_;
};

TEST_F(WebRequestTest, FileUriEncodesWhatAUriCannotHold) {
    EXPECT_EQ(WebRequest::FileUri("/a b/c%d/\xE4\xB8\xAD.json"), "file:///a%20b/c%25d/%E4%B8%AD.json");
    EXPECT_EQ(WebRequest::FileUri("/x/./y/../z"), "file:///x/z");
}

TEST_F(WebRequestTest, ResultsByKind) {
    std::string package = dir_ / "my package/\xE4\xB8\xAD";
    VornTest::WriteFile(package + "/Param_config.json", "\xEF\xBB\xBF{\"a\":1}");
    std::filesystem::create_directories(dir_ / "folder");
    using R = WebRequest::Result;
    struct Case {
        const char* name;
        std::string uri;
        R result;
        int64_t code;
        std::string text;
    };
    std::vector<Case> cases = {
        {"package file, BOM dropped from the text", WebRequest::FileUri(package + "/Param_config.json"),
         R::Success, 200, "{\"a\":1}"},
        {"missing package file", WebRequest::FileUri(package + "/none.json"), R::ConnectionError, 0, ""},
        {"a folder is no file", WebRequest::FileUri(dir_ / "folder"), R::ConnectionError, 0, ""},
        {"broken escape", "file:///x%zz", R::DataProcessingError, 0, ""},
        {"http", server_->Url("page.txt"), R::Success, 200, "served"},
        {"http 404", server_->Url("nothing.txt"), R::ProtocolError, 404, "Not Found: /nothing.txt"},
        {"other scheme", "ftp://127.0.0.1/page.txt", R::ConnectionError, 0, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = WebRequest::Get(c.uri);
        auto op = request->SendWebRequest();
        EXPECT_FALSE(op->isDone()) << "completed inside SendWebRequest";
        EXPECT_EQ(request->SendWebRequest(), op);
        ASSERT_TRUE(StepUntil([&] { return op->isDone(); }));
        EXPECT_EQ(request->result(), c.result) << request->error();
        EXPECT_EQ(request->succeeded(), c.result == R::Success);
        EXPECT_EQ(request->responseCode(), c.code);
        EXPECT_EQ(request->text(), c.text);
        if (c.result != R::Success && c.result != R::ProtocolError) {
            EXPECT_FALSE(request->error().empty());
        }
    }
    auto raw = WebRequest::Get(WebRequest::FileUri(package + "/Param_config.json"));
    auto op = raw->SendWebRequest();
    ASSERT_TRUE(StepUntil([&] { return op->isDone(); }));
    EXPECT_EQ(raw->bytes().size(), 10u) << "the bytes keep the byte-order mark";
}

Routine Fetch(std::string uri, std::string* out) {
    auto request = WebRequest::Get(uri);
    co_await request->SendWebRequest();
    *out = request->text();
}

TEST_F(WebRequestTest, ARoutineWaitsForIt) {
    auto* c = SceneObject::Create("loader")->AddComponent<Component>();
    std::string text;
    c->StartRoutine(Fetch(server_->Url("page.txt"), &text));
    ASSERT_TRUE(StepUntil([&] { return !text.empty(); }));
    EXPECT_EQ(text, "served");
}

}  // namespace
}  // namespace VornEngine
