/*
 * Parses a bundle's text properties into typed maps once, at construction, and answers later reads
 * from those maps. The setters change only the typed values, so the stored text stays as loaded
 * and the two can differ. The shader is either held directly or found through its name, and Copy
 * carries over both forms along with the current values.
 */
#include "engine/Material.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/Shader.h"

namespace VornEngine {

namespace {

// A whole text that is one finite number.
bool ParseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(begin, &end);
    // strtod stops at the first character it cannot use, so a stop before the end of the text
    // rejects input such as "1.5x".
    if (end != begin + text.size() || errno == ERANGE || !std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

// "[a, b, c]" or "[a, b, c, d]" of finite numbers.
bool ParseQuad(const std::string& text, Vector4& out, int& count) {
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return false;
    float v[4] = {0, 0, 0, 1};
    count = 0;
    size_t at = 1;
    while (at < text.size() - 1) {
        size_t comma = text.find(',', at);
        // The last item has no comma after it and ends at the closing bracket. In "[1, 2, 3]" the
        // commas are at 2 and 5, the third item runs from 6 to the bracket at 8, and the next
        // start, 9, ends the loop.
        if (comma == std::string::npos || comma > text.size() - 1) comma = text.size() - 1;
        std::string item = text.substr(at, comma - at);
        while (!item.empty() && item.front() == ' ') item.erase(item.begin());
        while (!item.empty() && item.back() == ' ') item.pop_back();
        // A fifth item fails here before v is written past its end; an empty item, as in "[1,,2]",
        // fails in ParseFloat.
        if (count == 4 || !ParseFloat(item, v[count])) return false;
        ++count;
        at = comma + 1;
    }
    if (count < 3) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace

Material::Material(std::string name, MaterialData data)
    : Asset(std::move(name), AssetType::Material),
      shaderName_(std::move(data.shader)),
      stored_(std::move(data.properties)) {
    for (auto& [key, text] : stored_) {
        float f = 0;
        Vector4 q;
        int count = 0;
        if (ParseFloat(text, f)) {
            // emplace leaves an existing key alone, so the first of duplicate names wins within a
            // kind, as in GetProperty. Text that is neither a number nor an array stays readable
            // only as text.
            values_.floats.emplace(key, f);
        } else if (ParseQuad(text, q, count)) {
            values_.vectors.emplace(key, q);
            // Three numbers give an opaque colour: "[0.2, 0.4, 0.6]" becomes a colour with alpha 1
            // and a vector with w 1.
            values_.colors.emplace(key, Color{q.x, q.y, q.z, count == 4 ? q.w : 1.0f});
        }
    }
}

// The base and shaderName_ are initialised before shader_, so both names are read before the
// pointer is moved away.
Material::Material(std::shared_ptr<Shader> shader)
    : Asset(shader ? shader->name() : std::string(), AssetType::Material),
      shaderName_(shader ? shader->name() : std::string()),
      shader_(std::move(shader)) {}

std::shared_ptr<Material> Material::Copy() const {
    auto copy = std::make_shared<Material>(name(), MaterialData{shaderName_, stored_});
    copy->shader_ = shader_;
    // The constructor has parsed the stored text again; this replaces the result with the current
    // values, including those changed by setters. Textures are shared, not duplicated.
    copy->values_ = values_;
    return copy;
}

std::shared_ptr<Shader> Material::shader() const {
    // A shader found by name is not kept, so the lookup is repeated on each call.
    return shader_ ? shader_ : Shader::Find(shaderName_);
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    // The name must be read before the move below empties the pointer.
    shaderName_ = shader ? shader->name() : std::string();
    shader_ = std::move(shader);
}

const std::string* Material::GetProperty(std::string_view name) const {
    for (auto& [key, value] : stored_)
        if (key == name) return &value;
    return nullptr;
}

// Each kind has its own map: a loaded array fills colours and vectors, but a later SetColor leaves
// GetVector returning the loaded value.
Color Material::GetColor(const std::string& name) const {
    auto* v = MaterialProperties::Find(values_.colors, name);
    return v ? *v : Color{};
}

float Material::GetFloat(const std::string& name) const {
    auto* v = MaterialProperties::Find(values_.floats, name);
    return v ? *v : 0.0f;
}

std::vector<float> Material::GetFloatArray(const std::string& name) const {
    auto* v = MaterialProperties::Find(values_.floatArrays, name);
    return v ? *v : std::vector<float>{};
}

Vector4 Material::GetVector(const std::string& name) const {
    auto* v = MaterialProperties::Find(values_.vectors, name);
    return v ? *v : Vector4{};
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    auto* v = MaterialProperties::Find(values_.textures, name);
    return v ? *v : nullptr;
}

}  // namespace VornEngine
