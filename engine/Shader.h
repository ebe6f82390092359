#pragma once
// A shader known by name, and the global shader values that every material sees: vectors and
// textures set by name (a material's own property of that name wins). The registry and the
// globals are process-wide, main thread only; Reset forgets both (engine reset, tests).
#include <map>
#include <memory>
#include <string>

#include "engine/Vector.h"

namespace VornEngine {

class Texture;

class Shader {
public:
    explicit Shader(std::string name) : name_(std::move(name)) {}
    virtual ~Shader() = default;
    const std::string& name() const { return name_; }

    // The shader registered under `name`, or nullptr.
    static std::shared_ptr<Shader> Find(const std::string& name);
    // Registers `shader` under its name, replacing one registered before.
    static void Register(std::shared_ptr<Shader> shader);
    static void Unregister(const std::string& name);

    static void SetGlobalVector(const std::string& name, Vector4 value);
    // (0, 0, 0, 0) for a vector never set.
    static Vector4 GetGlobalVector(const std::string& name);
    static bool HasGlobalVector(const std::string& name);
    static void SetGlobalTexture(const std::string& name, std::shared_ptr<Texture> texture);
    static std::shared_ptr<Texture> GetGlobalTexture(const std::string& name);

    static void Reset();

private:
    std::string name_;
};

}  // namespace VornEngine
