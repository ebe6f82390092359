#pragma once
// A recorded list of render commands that a camera replays at one of its stages each frame:
// named temporary targets (size, depth bits, filter, format) got and released, scaled copies
// between targets (the camera's own target among them), full-target draws with a material, and
// global shader vectors and textures. Recording only stores the commands; the compositor runs
// them. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/RenderTexture.h"
#include "engine/Vector.h"

namespace VornEngine {

class Material;

// What a command reads or writes: the camera's target, a named temporary, or a texture.
struct RenderTargetId {
    enum class Kind { CameraTarget, Temporary, Texture };
    Kind kind = Kind::CameraTarget;
    std::string name;
    std::shared_ptr<Texture> texture;

    static RenderTargetId CameraTarget() { return {}; }
    static RenderTargetId Temporary(std::string name) { return {Kind::Temporary, std::move(name), nullptr}; }
    static RenderTargetId Of(std::shared_ptr<Texture> texture) {
        return {Kind::Texture, {}, std::move(texture)};
    }
    bool operator==(const RenderTargetId& o) const {
        return kind == o.kind && name == o.name && texture == o.texture;
    }
};

struct RenderCommand {
    enum class Type { GetTemporary, ReleaseTemporary, Blit, SetGlobalVector, SetGlobalTexture };
    Type type = Type::Blit;
    std::string name;  // temporary or global
    int width = 0, height = 0, depth = 0;
    FilterMode filter = FilterMode::Bilinear;
    RenderTextureFormat format = RenderTextureFormat::Default;
    RenderTargetId source, destination;
    std::shared_ptr<Material> material;  // Blit: none for a plain scaled copy
    Vector4 vector;
};

class CommandList {
public:
    explicit CommandList(std::string name = {}) : name(std::move(name)) {}
    std::string name;

    // Sides below 1 count as 1.
    void GetTemporaryRT(const std::string& id, int width, int height, int depth, FilterMode filter,
                        RenderTextureFormat format);
    void ReleaseTemporaryRT(const std::string& id);
    void Blit(RenderTargetId source, RenderTargetId destination);
    // Draws the whole destination with `material`, whose "_MainTex" is the source.
    void Blit(RenderTargetId source, RenderTargetId destination, std::shared_ptr<Material> material);
    void SetGlobalVector(const std::string& name, Vector4 value);
    void SetGlobalTexture(const std::string& name, RenderTargetId texture);
    void Clear() { commands_.clear(); }

    const std::vector<RenderCommand>& commands() const { return commands_; }
    size_t size() const { return commands_.size(); }

private:
    std::vector<RenderCommand> commands_;
};

}  // namespace VornEngine
