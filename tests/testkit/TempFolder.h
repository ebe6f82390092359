#pragma once
// A fresh folder under the system's temporary folder, removed with its contents at the end.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace VornTest {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::string operator/(const std::string& rest) const { return (path_ / rest).string(); }

private:
    std::filesystem::path path_;
};

// Writes `content` to `path`, making its folders.
void WriteFile(const std::string& path, const std::string& content);
void WriteFile(const std::string& path, const std::vector<uint8_t>& content);
// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// The file's MD5 as 32 lower-case hex digits; "<missing>" when it cannot be read.
std::string Md5FileHex(const std::string& path);
// `n` pseudo-random bytes, the same for the same seed.
std::string RandomBytes(size_t n, unsigned seed);

}  // namespace VornTest
