#include "engine/TextureDownload.h"

#include "engine/TextureDecoder.h"

// The encoder is compiled here, kept to this file.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace VornEngine {

namespace {

void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

HttpRequest::Ptr TextureDownload::Get(std::string url, HttpRequest::FinishedHandler onFinished) {
    auto request = HttpRequest::Create(HttpMethod::Get, std::move(url), std::move(onFinished));
    request->disableCache = true;
    request->maxBodySize = kMaxBodyBytes;
    return request;
}

std::shared_ptr<Texture> TextureDownload::Decode(const HttpResponse& response, std::string name,
                                                 std::string& error) {
    auto data = TextureDecoder::Decode(response.data(), error);
    if (!data) return nullptr;
    return std::make_shared<Texture>(std::move(name), std::move(*data));
}

std::string TextureDownload::EncodePng(const Texture& texture) {
    int w = texture.width(), h = texture.height();
    if (w <= 0 || h <= 0 || texture.pixels().size() != static_cast<size_t>(w) * h * 4) return {};
    std::string out;
    if (!stbi_write_png_to_func(&Append, &out, w, h, 4, texture.pixels().data(), w * 4)) return {};
    return out;
}

}  // namespace VornEngine
