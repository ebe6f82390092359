#pragma once
// A text widget that shows inline emoji written as "[a=name]". Each tag is laid out as "%%";
// the first "%" quad of a tag that the emoji table knows becomes a square emoji quad carrying
// the emoji's atlas coordinates in the second texture channel, and the second is not drawn.
// Positions count the units that the generator lays out (markup it consumes excluded), every
// tag included. The table is the text resource "emoji_data", loaded by the first instance that
// builds its mesh and kept for the process; it is parsed into a new map and published whole,
// skipping (with a log line) rows of fewer than six fields, bad numbers and repeated tags.
// Main thread only; called by the engine (mesh and layout) and by Lua.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/Text.h"

class EmojiText : public VornEngine::Text {
public:
    struct EmojiInfo {
        float x = 0, y = 0, size = 0;
    };
    using Table = std::map<std::string, EmojiInfo>;

    std::string emojinamedata_str;
    int32_t EmojiWidth = 32;

    float preferredWidth() override;
    float preferredHeight() override;

    // Pixel width of the text without markup; writes arg1 at the first "%" that takes the
    // emoji-counted width past 360. Without a font: 0, arg1 left.
    int32_t CalculateLengthOfText(int32_t& arg1);
    int32_t GetTextLength();
    // Throws VornEngine::RegexError for a bad pattern or a reached match limit.
    std::string Str_Replace(const std::string& str1, const std::string& str2, const std::string& str3);

    // The shared table (nullptr before the first load), and forgetting it so that the next
    // mesh build loads it again (tests).
    static std::shared_ptr<const Table> table();
    static void ResetTable();

protected:
    void OnPopulateMesh(VornEngine::VertexBuilder& builder) override;

private:
    void LoadTable();
    VornEngine::TextGenerationSettings SettingsForRect() const;

    static constexpr float ICON_SCALE_OF_DOUBLE_SYMBOLE = 0.75f;
    VornEngine::UIVertex m_TempVerts[4];
};
