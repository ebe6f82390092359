#pragma once
// The texture web request: a web request (a package file or an http/https address) whose body
// is decoded as a PNG or JPEG picture into a texture. Completion comes on the main thread in a
// later frame, once, as for the web request; the texture is decoded there before completion.
// A request that failed, or whose body is not a picture that decodes (TextureDecoder), succeeds
// not: its error says why and it has no texture.
#include <memory>
#include <string>

#include "engine/AsyncOperation.h"
#include "engine/Texture.h"
#include "engine/WebRequest.h"

namespace VornEngine {

class TextureRequest : public std::enable_shared_from_this<TextureRequest> {
public:
    using Ptr = std::shared_ptr<TextureRequest>;

    static Ptr GetTexture(std::string uri);

    // Starts the request (once; later calls return the same operation).
    AsyncOperationPtr SendWebRequest();

    const std::string& uri() const { return request_->uri(); }
    bool isDone() const { return op_ && op_->isDone(); }
    bool succeeded() const { return texture_ != nullptr; }
    // Why it failed ("" on success or before completion).
    const std::string& error() const { return error_; }
    // The decoded texture (named after the URI), or null.
    const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    explicit TextureRequest(std::string uri) : request_(WebRequest::Get(std::move(uri))) {}
    void Finish();

    WebRequest::Ptr request_;
    AsyncOperationPtr op_;
    std::shared_ptr<Texture> texture_;
    std::string error_;
};

}  // namespace VornEngine
