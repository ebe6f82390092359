#pragma once
// A texture, headless: its size and its RGBA8 pixels as stored (nothing is uploaded).
#include <string>

#include "engine/Asset.h"
#include "engine/AssetPayload.h"

namespace VornEngine {

class Texture : public Asset {
public:
    Texture(std::string name, TextureData data)
        : Asset(std::move(name), AssetType::Texture), data_(std::move(data)) {}
    int width() const { return static_cast<int>(data_.width); }
    int height() const { return static_cast<int>(data_.height); }
    // width * height * 4 bytes, rows top to bottom.
    const std::string& pixels() const { return data_.pixels; }

private:
    TextureData data_;
};

}  // namespace VornEngine
