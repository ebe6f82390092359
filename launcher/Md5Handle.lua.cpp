#include "launcher/LauncherBindings.h"

#include <memory>
#include <vector>

#include "engine/lua/LuaBinding.h"
#include "launcher/Md5Handle.h"

using namespace VornEngine::Lua;

namespace {

// The list reaches Lua as a list of LauncherDownLoad.dowmParam copies.
Md5Handle::ListCallback ToLua(
    std::function<void(std::vector<std::shared_ptr<LauncherDownLoad::dowmParam>>)> cb) {
    if (!cb) return nullptr;
    return [cb](Md5Handle::List list) {
        std::vector<std::shared_ptr<LauncherDownLoad::dowmParam>> items;
        for (auto& p : list) items.push_back(std::make_shared<LauncherDownLoad::dowmParam>(std::move(p)));
        cb(std::move(items));
    };
}

}  // namespace

void BindMd5Handle(lua_State* L) {
    using Items = std::function<void(std::vector<std::shared_ptr<LauncherDownLoad::dowmParam>>)>;
    Class<Md5Handle>(L, "Md5Handle")
        .function("CheckDiffFile",
                  [](std::string dirPath, std::string dst_ab, Items cb,
                     std::function<void(int64_t, int64_t)> pro_cb) {
                      Md5Handle::CheckDiffFile(std::move(dirPath), std::move(dst_ab), ToLua(std::move(cb)),
                                               std::move(pro_cb));
                  })
        .function("StartCheckThread", [](std::string dirPath, std::string dst_ab, Items cb,
                                         std::function<void(int64_t, int64_t)> pro_cb) {
            Md5Handle::StartCheckThread(std::move(dirPath), std::move(dst_ab), ToLua(std::move(cb)),
                                        std::move(pro_cb));
        });
}
