#pragma once
// Unzipping an archive into a folder and zipping files and folders into an archive, over
// libzip. The launcher's installers call it directly (blocking the calling thread) and through
// ZipHandle on worker threads; results come back through a callback object and the return value.
#include <cstdint>
#include <ctime>
#include <functional>
#include <istream>
#include <string>
#include <vector>

// An archive entry as the callbacks see it. A name that ends in "/" is a folder entry.
struct ZipEntry {
    std::string name;
    bool isDirectory = false;
    std::time_t time = 0;
    int64_t size = 0;
};

class ZipUtility {
public:
    // The unzip callbacks; a caller plugs plain functions into the three fields.
    class UnzipCallback {
    public:
        UnzipCallback() = default;
        virtual ~UnzipCallback() = default;

        std::function<void(const ZipEntry&)> OnPre;
        std::function<void(const ZipEntry&)> OnPost;
        std::function<void(bool)> OnFinish;

        // Invokes OnPre when set; always true.
        bool OnPreUnzip(const ZipEntry& _entry);
        // Invokes OnPost when set (after a file entry is written).
        void OnPostUnzip(const ZipEntry& _entry);
        // Invokes OnFinish when set.
        virtual void OnFinished(bool _result);
    };

    // The zip callbacks; a caller derives and overrides what it needs.
    class ZipCallback {
    public:
        virtual ~ZipCallback() = default;
        // False leaves the entry out (a folder with everything below it).
        virtual bool OnPreZip(const ZipEntry& _entry);
        virtual void OnPostZip(const ZipEntry& _entry);
        virtual void OnFinished(bool _result);

    protected:
        ZipCallback() = default;
    };

    // Each unzip form unpacks every entry into `_outputPath` and, before it returns, calls the
    // callback object's OnFinished exactly once with the value it returns: true when every entry
    // was written, leaving out only these, each logged: an entry whose name would land outside
    // the folder, holds a NUL byte or is a symbolic link (a warning), and an entry whose name
    // resolves to the same path as an earlier one's (an error; the earlier one stays). An empty
    // password means none; the callback object may be null.
    static bool UnzipFile(const std::string& _filePathName, const std::string& _outputPath,
                          const std::string& _password = "", UnzipCallback* _unzipCallback = nullptr);
    static bool UnzipFile(const std::vector<uint8_t>& _fileBytes, const std::string& _outputPath,
                          const std::string& _password = "", UnzipCallback* _unzipCallback = nullptr);
    static bool UnzipFile(std::istream* _inputStream, const std::string& _outputPath,
                          const std::string& _password = "", UnzipCallback* _unzipCallback = nullptr);

    // Zips files and folders (with everything below them) into `_outputPathName`, which is
    // replaced only when the whole archive was written. True only when nothing was left out
    // but what the callback chose to leave out.
    static bool Zip(const std::vector<std::string>& _fileOrDirectoryArray, const std::string& _outputPathName,
                    const std::string& _password = "", ZipCallback* _zipCallback = nullptr);

    // The most bytes the entries of one archive may unpack to (4 GiB unless set).
    static void SetMaxUnzipBytes(uint64_t bytes);
    static uint64_t MaxUnzipBytes();
    // The most that an entry of more than 1 MiB may unpack to per byte of its compressed data
    // (1000 unless set). Like the total, it is checked before anything is written: one entry
    // beyond it, or two entries whose stored data overlap, stop the unzip with false.
    static void SetMaxCompressionRatio(uint64_t ratio);
    static uint64_t MaxCompressionRatio();

private:
    struct Writer;
    static bool ZipFile(const std::string& _filePathName, const std::string& _parentRelPath,
                        Writer& _zipOutputStream, ZipCallback* _zipCallback);
    static bool ZipDirectory(const std::string& _path, const std::string& _parentRelPath,
                             Writer& _zipOutputStream, ZipCallback* _zipCallback);
};
