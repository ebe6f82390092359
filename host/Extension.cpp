#include "host/Extension.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "engine/AtomicFile.h"
#include "engine/Base64.h"
#include "engine/Digest.h"
#include "engine/Hex.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Path.h"
#include "engine/SecureRandom.h"
#include "engine/Utf8.h"
#include "host/LuaSourceCipher.h"
#include "host/TextEncoding.h"

namespace fs = std::filesystem;
using VornEngine::Digest;

namespace ZVFwk::Core {
namespace {

std::string_view AsChars(const Extension::Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

Extension::Bytes AsBytes(std::string_view chars) {
    return {chars.begin(), chars.end()};
}

std::string ErrnoMessage(int err) {
    return std::error_code(err, std::generic_category()).message();
}

[[noreturn]] void ThrowErrno(const std::string& what, const fs::path& path, int err) {
    throw fs::filesystem_error(what, path, std::error_code(err, std::generic_category()));
}

void CheckSlice(const Extension::Bytes& bytes, int index, int count, const char* op) {
    if (index < 0 || count < 0 || static_cast<int64_t>(index) + count > static_cast<int64_t>(bytes.size()))
        throw std::out_of_range(std::string(op) + ": index " + std::to_string(index) + " and count " +
                                std::to_string(count) + " lie outside an array of " +
                                std::to_string(bytes.size()) + " bytes");
}

uint16_t Crc16Modbus(std::string_view data, uint16_t crc = 0xFFFF) {
    for (char c : data) {
        crc ^= static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

// Hands the file's bytes to `consume` piece by piece. POSIX reads, so that a folder or a read
// error fails instead of reading as empty.
template <class Consume>
void ReadFile(const fs::path& path, Consume consume) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowErrno("cannot open file", path, errno);
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            ThrowErrno("cannot read file", path, err);
        }
        consume(std::string_view(buffer, static_cast<size_t>(n)));
    }
    ::close(fd);
}

std::string ReadWholeFile(const fs::path& path) {
    std::string bytes;
    ReadFile(path, [&](std::string_view piece) { bytes.append(piece); });
    return bytes;
}

// The system calls read a path only up to its first NUL byte: a name with one would stand for
// another file.
bool HasNul(std::string_view path) {
    return path.find('\0') != std::string_view::npos;
}

void RefuseNul(const std::string& path) {
    if (HasNul(path))
        throw fs::filesystem_error("a path cannot hold a NUL byte", path,
                                   std::make_error_code(std::errc::invalid_argument));
}

Digest::Md5Bytes FileMd5(const std::string& path) {
    if (HasNul(path)) throw std::runtime_error("GetMD5HashFromFile() fail, error:" + ErrnoMessage(EINVAL));
    errno = 0;
    if (auto md5 = Digest::Md5File(path)) return *md5;
    throw std::runtime_error("GetMD5HashFromFile() fail, error:" + ErrnoMessage(errno ? errno : EIO));
}

// A destination equal to or inside the source would copy into itself for ever.
void RefuseDestinationInsideSource(const std::string& srcPath, const std::string& destPath) {
    RefuseNul(srcPath);
    RefuseNul(destPath);
    // Resolved through symbolic links, so that a link cannot hide where the destination is.
    std::string src = fs::canonical(srcPath).string();
    std::string dest = VornEngine::Path::GetFullPath(fs::weakly_canonical(fs::absolute(destPath)).string());
    if (!VornEngine::Path::IsWithin(src, dest)) return;
    throw fs::filesystem_error("destination lies inside the source folder", srcPath, destPath,
                               std::make_error_code(std::errc::invalid_argument));
}

enum class EntryKind { Folder, File, Skipped };

EntryKind KindOf(const fs::directory_entry& entry) {
    if (entry.is_symlink()) return EntryKind::Skipped;  // a link could lead back into the tree
    if (entry.is_directory()) return EntryKind::Folder;
    if (entry.is_regular_file()) return EntryKind::File;
    return EntryKind::Skipped;  // pipes, sockets, devices: reading them could block
}

void LogSkipped(const fs::directory_entry& entry) {
    VornEngine::Log::Warning("skipped " + entry.path().string() + ": not a plain file or folder");
}

void CopyTree(const fs::path& src, const fs::path& dest) {
    for (const auto& entry : fs::directory_iterator(src)) {
        fs::path target = dest / entry.path().filename();
        switch (KindOf(entry)) {
            case EntryKind::Folder:
                fs::create_directory(target);
                CopyTree(entry.path(), target);
                break;
            case EntryKind::File: {
                VornEngine::AtomicFile out(target.string());
                fs::copy_file(entry.path(), out.path(), fs::copy_options::overwrite_existing);
                out.Commit();
                break;
            }
            case EntryKind::Skipped:
                LogSkipped(entry);
                break;
        }
    }
}

void EncryptTree(const fs::path& src, const fs::path& dest, const std::string& key) {
    for (const auto& entry : fs::directory_iterator(src)) {
        fs::path target = dest / entry.path().filename();
        switch (KindOf(entry)) {
            case EntryKind::Folder:
                fs::create_directory(target);
                EncryptTree(entry.path(), target, key);
                break;
            case EntryKind::File: {
                std::string plain = ReadWholeFile(entry.path());
                std::string text = LuaSourceCipher::Encrypt(VornEngine::Utf8::StripBom(plain), key);
                VornEngine::AtomicFile out(target.string());
                out.Write(text);
                out.Commit();
                break;
            }
            case EntryKind::Skipped:
                LogSkipped(entry);
                break;
        }
    }
}

}  // namespace

bool Extension::IsNull(const VornEngine::Object* o) {
    return o == nullptr || o->IsDestroyed();
}

std::string Extension::EncodeMd5(std::string_view source) {
    return Digest::ToHex(Digest::Md5(source));
}

Extension::Bytes Extension::EncodeMd5_byte(std::string_view source) {
    return AsBytes(EncodeMd5(source));
}

int Extension::bytelen(const Bytes& bytes) {
    return static_cast<int>(bytes.size());
}

int Extension::opcode(const Bytes& buff) {
    if (buff.size() < 6)
        throw std::out_of_range("opcode: a packet of " + std::to_string(buff.size()) +
                                " bytes has no opcode (6 bytes at least)");
    uint32_t value =
        uint32_t{buff[2]} | uint32_t{buff[3]} << 8 | uint32_t{buff[4]} << 16 | uint32_t{buff[5]} << 24;
    return static_cast<int32_t>(value);
}

int Extension::cpp_code(int opcode) {
    return opcode & 0xFFFF;
}

int Extension::lua_code(int opcode) {
    return opcode >> 16;
}

std::string Extension::bytes2string(const Bytes& bytes, int index, int count) {
    CheckSlice(bytes, index, count, "bytes2string");
    return VornEngine::Utf8::Sanitize(
        AsChars(bytes).substr(static_cast<size_t>(index), static_cast<size_t>(count)));
}

Extension::Bytes Extension::bytes2string1(const Bytes& bytes, int index, int count) {
    CheckSlice(bytes, index, count, "bytes2string1");
    return Bytes(bytes.begin() + index, bytes.begin() + index + count);
}

Extension::Bytes Extension::CRC16(const Bytes& data) {
    if (data.empty()) return {0x00, 0x00};
    uint16_t crc = Crc16Modbus(AsChars(data));
    return {static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc & 0xFF)};
}

std::string Extension::FoleToCRC16(const std::string& filePathName) {
    RefuseNul(filePathName);
    uint16_t crc = 0xFFFF;
    bool empty = true;
    ReadFile(filePathName, [&](std::string_view piece) {
        crc = Crc16Modbus(piece, crc);
        empty = false;
    });
    if (empty) crc = 0;  // as CRC16 of an empty array
    const uint8_t bytes[2] = {static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc & 0xFF)};
    return VornEngine::Hex::Encode(bytes, sizeof bytes, VornEngine::Hex::Case::Upper);
}

std::string Extension::ToCRC16(std::string_view content) {
    return VornEngine::Utf8::Sanitize(AsChars(CRC16(AsBytes(content))));
}

std::string Extension::EncodeMd5File(const std::string& path, bool) {
    return Digest::ToHex(FileMd5(path));
}

std::string Extension::EncodeMd5File_base64(const std::string& path, bool) {
    return Digest::ToBase64(FileMd5(path));
}

bool Extension::WriteFile(const std::string& path, const std::string& name, std::string_view content,
                          bool f) {
    if (HasNul(path) || HasNul(name)) return false;
    try {
        std::error_code ec;
        if (!fs::is_directory(path, ec)) {
            fs::create_directories(path, ec);
            if (ec) return false;
        }
        std::ofstream out(path + "/" + name, std::ios::binary | std::ios::app);
        if (!out) return false;
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!f) out.put('\n');
        out.close();
        return !out.fail();
    } catch (const std::exception&) {
        return false;
    }
}

void Extension::CopyDirectory(const std::string& srcPath, const std::string& destPath) {
    RefuseDestinationInsideSource(srcPath, destPath);
    CopyTree(srcPath, destPath);
}

void Extension::xxteaDirectory(const std::string& srcPath, const std::string& destPath,
                               const std::string& key) {
    RefuseDestinationInsideSource(srcPath, destPath);
    fs::create_directories(destPath);
    EncryptTree(srcPath, destPath, key);
}

std::string Extension::EncodeBase64(std::string_view code, const std::string& code_type) {
    auto encoding = TextEncoding::Find(code_type);
    if (!encoding) throw std::invalid_argument("'" + code_type + "' is not a supported encoding name");
    return VornEngine::Base64::Encode(encoding->GetBytes(code));
}

std::string Extension::DecodeBase64(std::string_view code, const std::string& code_type) {
    auto bytes = VornEngine::Base64::Decode(code);
    if (!bytes) throw std::invalid_argument("DecodeBase64: the input is not valid Base64 text");
    auto encoding = TextEncoding::Find(code_type);
    if (!encoding) return std::string(code);
    return encoding->GetString(*bytes);
}

std::string Extension::randomkey() {
    auto key = VornEngine::SecureRandom::Key();
    return std::string(key.begin(), key.end());
}

std::string Extension::dhsecret() {
    return {};
}

std::string Extension::dhexchange(std::string_view) {
    return {};
}

std::string Extension::ByteToOctString(const Bytes& buff, bool AddSpace) {
    return VornEngine::Hex::Encode(buff.data(), buff.size(), VornEngine::Hex::Case::Upper,
                                   AddSpace ? " " : "");
}

}  // namespace ZVFwk::Core
