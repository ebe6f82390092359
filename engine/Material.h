#pragma once
// A material, headless: the shader it names and its named properties as text.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Asset.h"
#include "engine/AssetPayload.h"

namespace VornEngine {

class Material : public Asset {
public:
    Material(std::string name, MaterialData data)
        : Asset(std::move(name), AssetType::Material), data_(std::move(data)) {}
    const std::string& shader() const { return data_.shader; }
    const std::vector<std::pair<std::string, std::string>>& properties() const { return data_.properties; }
    // The first property of that name, or nullptr.
    const std::string* GetProperty(std::string_view name) const {
        for (auto& [key, value] : data_.properties)
            if (key == name) return &value;
        return nullptr;
    }

private:
    MaterialData data_;
};

}  // namespace VornEngine
