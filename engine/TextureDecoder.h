#pragma once
// Decoding of PNG and JPEG file bytes into RGBA8 texture data. The picture's size is read from
// its header and checked against kMaxSide before any pixel memory is allocated. Pure function of
// its input: callable from any thread.
#include <optional>
#include <string>
#include <string_view>

#include "engine/AssetPayload.h"

namespace VornEngine {

class TextureDecoder {
public:
    static constexpr int kMaxSide = 4096;

    // The pixels, rows top to bottom, 4 bytes each; nullopt with the reason in `error` for bytes
    // that are not a PNG or JPEG picture, a broken one, or one wider or higher than kMaxSide.
    static std::optional<TextureData> Decode(std::string_view bytes, std::string& error);
};

}  // namespace VornEngine
