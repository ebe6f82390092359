#pragma once
// A text asset: the bytes of a plain file, unchanged.
#include <string>

#include "engine/Asset.h"

namespace VornEngine {

class TextAsset : public Asset {
public:
    TextAsset(std::string name, std::string bytes)
        : Asset(std::move(name), AssetType::TextAsset), bytes_(std::move(bytes)) {}
    const std::string& text() const { return bytes_; }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

}  // namespace VornEngine
