#pragma once
// A picture fetched over HTTP: a GET with caching off whose body is kept up to kMaxBodyBytes
// (a longer one ends the request in state Error, HttpRequest::bodyTooLarge), then decoded into a
// texture of at most TextureDecoder::kMaxSide pixels a side, and a texture encoded back as PNG.
// Main thread, as the HTTP client: the handler given to Get runs once, in a later frame, whatever
// the end.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/HttpClient.h"
#include "engine/Texture.h"

namespace VornEngine {

class TextureDownload {
public:
    static constexpr size_t kMaxBodyBytes = size_t{16} * 1024 * 1024;

    // The request, made and not sent.
    static HttpRequest::Ptr Get(std::string url, HttpRequest::FinishedHandler onFinished);

    // The response's body as a texture named `name`; null with the reason in `error` for a body
    // that is not a PNG or JPEG picture, is broken, or is larger than the side cap.
    static std::shared_ptr<Texture> Decode(const HttpResponse& response, std::string name,
                                           std::string& error);

    // The texture's pixels as PNG file bytes; empty for a texture without pixels.
    static std::string EncodePng(const Texture& texture);
};

}  // namespace VornEngine
