#include "engine/TextureDecoder.h"

#include <climits>
#include <memory>

// The decoder is compiled here and nowhere else, for the two formats the engine reads.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace VornEngine {

std::optional<TextureData> TextureDecoder::Decode(std::string_view bytes, std::string& error) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = bytes.empty() ? "no picture data" : "picture data too large";
        return std::nullopt;
    }
    auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
        // stb refuses a header whose pixels would pass 1 GiB here already.
        error = std::string("not a PNG or JPEG picture, or its header is refused: ") + stbi_failure_reason();
        return std::nullopt;
    }
    // The decode below reads the same header, so this bounds what it allocates.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " exceeds " +
                std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide);
        return std::nullopt;
    }
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data, length, &w, &h, &channels, 4), stbi_image_free);
    if (!pixels) {
        error = std::string("broken picture: ") + stbi_failure_reason();
        return std::nullopt;
    }
    TextureData out;
    out.width = static_cast<uint32_t>(w);
    out.height = static_cast<uint32_t>(h);
    out.pixels.assign(reinterpret_cast<const char*>(pixels.get()), static_cast<size_t>(w) * h * 4);
    return out;
}

}  // namespace VornEngine
