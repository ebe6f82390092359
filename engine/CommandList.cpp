/*
 * Records rendering steps as plain data: each method fills one RenderCommand and appends it, so
 * the order of calls is the order of replay. Names and targets are stored unresolved, which lets a
 * command mention a temporary that doesn't exist yet. Fields a command type doesn't use keep their
 * defaults.
 */
#include "engine/CommandList.h"

#include <algorithm>

namespace VornEngine {

void CommandList::GetTemporaryRT(const std::string& id, int width, int height, int depth, FilterMode filter,
                                 RenderTextureFormat format) {
    RenderCommand c;
    c.type = RenderCommand::Type::GetTemporary;
    c.name = id;
    // Clamping while recording means a requested 0 x 20 is stored as 1 x 20, and replay compares
    // existing textures with the stored size.
    c.width = std::clamp(width, 1, FrameBuffer::kMaxSide);
    c.height = std::clamp(height, 1, FrameBuffer::kMaxSide);
    c.depth = depth;
    c.filter = filter;
    c.format = format;
    commands_.push_back(std::move(c));
}

void CommandList::ReleaseTemporaryRT(const std::string& id) {
    RenderCommand c;
    c.type = RenderCommand::Type::ReleaseTemporary;
    c.name = id;
    commands_.push_back(std::move(c));
}

void CommandList::Blit(RenderTargetId source, RenderTargetId destination) {
    Blit(std::move(source), std::move(destination), nullptr);
}

void CommandList::Blit(RenderTargetId source, RenderTargetId destination,
                       std::shared_ptr<Material> material) {
    RenderCommand c;
    c.type = RenderCommand::Type::Blit;
    c.source = std::move(source);
    c.destination = std::move(destination);
    // The command shares ownership, so the material lives at least as long as the recorded
    // command.
    c.material = std::move(material);
    commands_.push_back(std::move(c));
}

void CommandList::SetGlobalVector(const std::string& name, Vector4 value) {
    RenderCommand c;
    c.type = RenderCommand::Type::SetGlobalVector;
    c.name = name;
    c.vector = value;
    commands_.push_back(std::move(c));
}

void CommandList::SetGlobalTexture(const std::string& name, RenderTargetId texture) {
    RenderCommand c;
    c.type = RenderCommand::Type::SetGlobalTexture;
    c.name = name;
    // The texture to publish travels in the source field; destination stays unused.
    c.source = std::move(texture);
    commands_.push_back(std::move(c));
}

}  // namespace VornEngine
