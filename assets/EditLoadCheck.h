#pragma once
// EditLoadCheck: the fixed table of sprite bundle names, built on the first GetSpriteDic and
// then returned as it is. Called from Lua and the development tools, on the main thread.
#include <map>
#include <memory>
#include <string>

class EditLoadCheck {
public:
    EditLoadCheck() = default;

    // The 94 sprite bundle names, each mapped to true.
    static std::map<std::string, bool>& GetSpriteDic();

    // Drops the table (tests).
    static void Reset();

private:
    static std::unique_ptr<std::map<std::string, bool>> spriteDic;
};
