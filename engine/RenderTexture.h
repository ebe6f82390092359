#pragma once
// A texture that is drawn into: a frame buffer with its filter, depth bits and format. The
// engine's active target (what a read-back reads) is one of these or none.
// Main thread only.
#include <memory>
#include <string>

#include "engine/FrameBuffer.h"
#include "engine/Rect.h"
#include "engine/Texture.h"

namespace VornEngine {

enum class FilterMode { Point = 0, Bilinear = 1 };
// Default is 8 bits per channel; DefaultHDR a float per channel.
enum class RenderTextureFormat { Default = 0, DefaultHDR = 1 };

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depth = 0,
                  RenderTextureFormat format = RenderTextureFormat::Default, std::string name = {});

    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }
    FilterMode filterMode = FilterMode::Bilinear;
    FrameBuffer& buffer() { return buffer_; }
    const FrameBuffer& buffer() const { return buffer_; }

    static std::shared_ptr<RenderTexture> active();
    static void SetActive(std::shared_ptr<RenderTexture> target);
    // The pixels of `rect` (in pixels, from the lower-left corner, cut to the target) of the
    // active target as a new 8-bit texture; nullptr without an active target or for an empty rect.
    static std::shared_ptr<Texture> ReadActive(Rect rect, const std::string& name = {});

private:
    int depth_;
    RenderTextureFormat format_;
    FrameBuffer buffer_;
};

}  // namespace VornEngine
