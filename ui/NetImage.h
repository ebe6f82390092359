#pragma once
// Shows a picture from a web address in a UI image and keeps it on disk, so that each address
// is fetched once per installation. The cache is the folder "png" of the writable data folder;
// a picture is stored as PNG in "<key>.text", where the key is the address's last segment up to
// its first "."; a record beside it, "<key>.text.url", holds the full address it came from.
// A cached file recorded for another address is fetched again and replaced; one without a
// record is used as it is; one that does not decode is deleted and fetched again. An address
// whose key is empty (or holds a NUL or a slash) is fetched every time and never stored. Files are written beside and
// renamed over their targets.
//
// Main thread only: LoadImage is called by Lua; a download completes in a later frame, when
// the HTTP client ends the request. Every load reports through its callback exactly once: true
// when the picture was shown, false when it was not (also for an image destroyed meanwhile,
// whose picture is still stored).
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/HttpClient.h"
#include "engine/Image.h"
#include "engine/Texture.h"

class NetImage : public VornEngine::Component {
public:
    using Callback = std::function<void(bool)>;

    static void LoadImage(VornEngine::Image* image, const std::string& url, Callback cb);
    // The completion of a download of picture `name` (the address's last segment).
    static void on_request_online_param(VornEngine::HttpRequest* originalRequest,
                                        VornEngine::HttpResponse* response, VornEngine::Image* image,
                                        const std::string& name, Callback cb);

    // The picture name and cache key of an address (empty key: not stored), and the cache files.
    static std::string PictureName(const std::string& url);
    static std::string CacheKey(const std::string& name);
    static std::string CacheFolder();
    static std::string CacheFile(const std::string& key);
    static std::string RecordFile(const std::string& key);

private:
    static std::shared_ptr<VornEngine::Texture> duplicateTexture(const VornEngine::Texture& source);
};
