/*
 * Joins the HTTP client to the picture codecs: Get prepares a request, the caller sends it, and
 * Decode turns the response into a texture.
 */
#include "engine/TextureDownload.h"

#include "engine/PngEncoder.h"
#include "engine/TextureDecoder.h"


namespace VornEngine {

HttpRequest::Ptr TextureDownload::Get(std::string url, HttpRequest::FinishedHandler onFinished) {
    auto request = HttpRequest::Create(HttpMethod::Get, std::move(url), std::move(onFinished));
    request->disableCache = true;
    request->maxBodySize = kMaxBodyBytes;
    return request;
}

std::shared_ptr<Texture> TextureDownload::Decode(const HttpResponse& response, std::string name,
                                                 std::string& error) {
    // Looks only at the body, not at the response's status.
    auto data = TextureDecoder::Decode(response.data(), error);
    if (!data) return nullptr;
    return std::make_shared<Texture>(std::move(name), std::move(*data));
}

std::string TextureDownload::EncodePng(const Texture& texture) {
    int w = texture.width(), h = texture.height();
    // The encoder gets a bare pointer without a length, so the pixel count must match first: 2 x 2
    // needs exactly 16 bytes.
    if (w <= 0 || h <= 0 || texture.pixels().size() != static_cast<size_t>(w) * h * 4) return {};
    return PngEncoder::Encode(w, h, reinterpret_cast<const uint8_t*>(texture.pixels().data()));
}

}  // namespace VornEngine
