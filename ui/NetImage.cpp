#include "ui/NetImage.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/EngineCallback.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TextureDecoder.h"
#include "engine/TextureDownload.h"

using namespace VornEngine;
namespace fs = std::filesystem;

namespace {

void Report(const NetImage::Callback& cb, bool shown) {
    if (cb) EngineCallback::Run([&] { cb(shown); });
}

// Nothing for a file that is missing, not a regular file or cannot be read.
std::optional<std::string> ReadAll(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return std::nullopt;
        return bytes;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void Show(Image& image, std::shared_ptr<Texture> texture) {
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    image.sprite = Sprite::Create(std::move(texture), Rect{0, 0, w, h}, Vector2{0.5f, 0.5f});
    image.SetNativeSize();
}

void WriteAtomically(const std::string& target, std::string_view bytes) {
    AtomicFile file(target);
    file.Write(bytes);
    file.Commit();
}

// The picture first, then its record: a failure between them leaves a record that names another
// address (fetched again) or, when the record cannot be written, no picture at all.
void Store(const std::string& key, const std::string& url, std::string_view png) {
    std::string picture = NetImage::CacheFile(key);
    try {
        WriteAtomically(picture, png);
    } catch (const std::exception& e) {
        Log::Warning("NetImage: cannot write " + picture + ": " + e.what());
        return;
    }
    try {
        WriteAtomically(NetImage::RecordFile(key), url);
    } catch (const std::exception& e) {
        Log::Warning("NetImage: cannot write the record of " + picture + ": " + e.what());
        std::error_code ec;
        fs::remove(picture, ec);
    }
}

void Forget(const std::string& key) {
    std::error_code ec;
    fs::remove(NetImage::CacheFile(key), ec);
    fs::remove(NetImage::RecordFile(key), ec);
}

// The cached picture for `url`, or null when it must be fetched.
std::shared_ptr<Texture> Cached(const std::string& key, const std::string& url) {
    std::string picture = NetImage::CacheFile(key);
    std::error_code ec;
    if (!fs::exists(picture, ec)) return nullptr;
    if (auto record = ReadAll(NetImage::RecordFile(key)); record && *record != url) return nullptr;
    std::string why;
    std::optional<TextureData> data;
    if (auto bytes = ReadAll(picture))
        data = TextureDecoder::Decode(*bytes, why);
    else
        why = "cannot read it";
    if (!data) {
        Log::Warning("NetImage: dropped cached " + picture + ": " + why);
        Forget(key);
        return nullptr;
    }
    return std::make_shared<Texture>(key, std::move(*data));
}

}  // namespace

std::string NetImage::PictureName(const std::string& url) {
    size_t slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

std::string NetImage::CacheKey(const std::string& name) {
    std::string key = name.substr(0, name.find('.'));
    // A NUL would cut the file name short on disk, a slash (from a name given to the completion
    // directly) would leave the folder: such a picture is not stored.
    return key.find_first_of(std::string_view("\0/\\", 3)) == std::string::npos ? key : std::string();
}

std::string NetImage::CacheFolder() {
    return Application::writableDataPath() + "/png";
}

std::string NetImage::CacheFile(const std::string& key) {
    return CacheFolder() + "/" + key + ".text";
}

std::string NetImage::RecordFile(const std::string& key) {
    return CacheFile(key) + ".url";
}

void NetImage::LoadImage(Image* image, const std::string& url, Callback cb) {
    std::error_code ec;
    fs::create_directories(CacheFolder(), ec);
    if (ec) Log::Warning("NetImage: cannot make " + CacheFolder() + ": " + ec.message());
    std::string name = PictureName(url);
    std::string key = CacheKey(name);
    if (!key.empty()) {
        if (auto texture = Cached(key, url)) {
            if (!image) return Report(cb, false);
            Show(*image, std::move(texture));
            return Report(cb, true);
        }
    }
    Handle<Image> target(image);
    auto request = TextureDownload::Get(url, [target, name, cb](HttpRequest& r, HttpResponse* response) {
        on_request_online_param(&r, response, target.get(), name, cb);
    });
    request->Send();
}

void NetImage::on_request_online_param(HttpRequest* originalRequest, HttpResponse* response, Image* image,
                                       const std::string& name, Callback cb) {
    if (!originalRequest || !response) {
        Log::Info("无网络，下载失败");
        return Report(cb, false);
    }
    if (originalRequest->state() != HttpRequestState::Finished || !response->isSuccess()) {
        Report(cb, false);
        Log::Info("http 请求出错，请重试");
        if (originalRequest->bodyTooLarge())
            Log::Warning("NetImage: " + originalRequest->url + ": " + originalRequest->errorDetail());
        return;
    }
    Log::Info("成功了？？2222？？");
    std::string key = CacheKey(name);
    std::string why;
    auto body = TextureDownload::Decode(*response, key, why);
    if (!body) {
        Log::Warning("NetImage: " + originalRequest->url + ": " + why);
        return Report(cb, false);
    }
    auto copy = duplicateTexture(*body);
    if (!key.empty()) {
        std::string png = TextureDownload::EncodePng(*copy);
        if (png.empty())
            Log::Warning("NetImage: cannot encode " + originalRequest->url + " as PNG");
        else
            Store(key, originalRequest->url, png);
    }
    if (!image) return Report(cb, false);
    Show(*image, std::move(copy));
    Report(cb, true);
}

std::shared_ptr<Texture> NetImage::duplicateTexture(const Texture& source) {
    TextureData data;
    data.width = static_cast<uint32_t>(source.width());
    data.height = static_cast<uint32_t>(source.height());
    data.pixels = source.pixels();
    return std::make_shared<Texture>(source.name(), std::move(data));
}
