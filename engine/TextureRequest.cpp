#include "engine/TextureRequest.h"

#include "engine/TextureDecoder.h"

namespace VornEngine {

TextureRequest::Ptr TextureRequest::GetTexture(std::string uri) {
    return Ptr(new TextureRequest(std::move(uri)));
}

AsyncOperationPtr TextureRequest::SendWebRequest() {
    if (op_) return op_;
    op_ = std::make_shared<AsyncOperation>();
    // Weak: the web request's operation must not keep this request (which holds it) alive.
    // Once nobody holds this request, its operation still completes, without a texture.
    std::weak_ptr<TextureRequest> weak = shared_from_this();
    request_->SendWebRequest()->OnCompleted([weak, op = op_] {
        if (auto self = weak.lock())
            self->Finish();
        else
            op->Complete();
    });
    return op_;
}

void TextureRequest::Finish() {
    if (!request_->succeeded()) {
        error_ = request_->error();
    } else {
        std::string why;
        if (auto data = TextureDecoder::Decode(request_->rawBody(), why))
            texture_ = std::make_shared<Texture>(request_->uri(), std::move(*data));
        else
            error_ = request_->uri() + ": " + why;
    }
    op_->Complete();
}

}  // namespace VornEngine
