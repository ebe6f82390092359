#pragma once
// Static utilities that the scripts, the launcher and the asset managers share: digests, CRC-16,
// Base64 with a named text encoding, byte and packet functions, file writing, folder copy and
// folder encryption into the encrypted Lua source format. Strings are byte strings (host text
// is UTF-8); byte arrays are std::vector<uint8_t>. Failures throw std::exception subclasses,
// which reach Lua as Lua errors. A path or file name holding a NUL byte fails like a bad path.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace VornEngine {
class Object;
}

namespace ZVFwk::Core {

class Extension {
public:
    using Bytes = std::vector<uint8_t>;

    // True for no object or a destroyed one.
    static bool IsNull(const VornEngine::Object* o);

    static std::string EncodeMd5(std::string_view source);  // 32 lower-case hex digits
    static Bytes EncodeMd5_byte(std::string_view source);   // the same digits as ASCII bytes

    static int bytelen(const Bytes& bytes);
    // The signed 32-bit little-endian integer at offsets 2 to 5 of a packet; throws
    // std::out_of_range for a packet of fewer than 6 bytes.
    static int opcode(const Bytes& buff);
    static int cpp_code(int opcode);  // low 16 bits
    static int lua_code(int opcode);  // high 16 bits, sign kept

    // `count` bytes from `index` as UTF-8 text (U+FFFD for ill-formed input), or a copy of them;
    // a slice outside the array throws std::out_of_range.
    static std::string bytes2string(const Bytes& bytes, int index, int count);
    static Bytes bytes2string1(const Bytes& bytes, int index, int count);

    // CRC-16/MODBUS, high byte first; an empty array gives 0x00, 0x00.
    static Bytes CRC16(const Bytes& data);
    // The CRC of a file as 4 upper-case hex digits; throws when the file cannot be read.
    static std::string FoleToCRC16(const std::string& filePathName);
    // The two CRC bytes of `content` decoded as UTF-8 text.
    static std::string ToCRC16(std::string_view content);

    // MD5 of a file as hex or as Base64 of the 16 digest bytes; `is_hex` is ignored. A file that
    // cannot be read throws std::runtime_error "GetMD5HashFromFile() fail, error:" + reason.
    static std::string EncodeMd5File(const std::string& path, bool is_hex);
    static std::string EncodeMd5File_base64(const std::string& path, bool is_hex);

    // Appends `content` (and "\n" unless `f`) to path/name, creating both as needed; false on
    // any failure.
    static bool WriteFile(const std::string& path, const std::string& name, std::string_view content, bool f);

    // Copies the tree under srcPath into the existing folder destPath, replacing files.
    // Symbolic links and special files are skipped; a destination inside the source is refused.
    // Throws on the first failure.
    static void CopyDirectory(const std::string& srcPath, const std::string& destPath);
    // Writes every file under srcPath, encrypted under `key` into the Lua source format, to the
    // same relative path under destPath (created when missing). A leading UTF-8 byte-order mark
    // is dropped; the bytes are otherwise taken as they are. Skips and refuses as CopyDirectory.
    static void xxteaDirectory(const std::string& srcPath, const std::string& destPath,
                               const std::string& key);

    // Base64 of `code` in the encoding named `code_type`; an unknown name throws.
    static std::string EncodeBase64(std::string_view code, const std::string& code_type);
    // The text of the Base64-decoded `code` in the named encoding; text that is not Base64
    // throws; an unknown encoding name returns `code` unchanged.
    static std::string DecodeBase64(std::string_view code, const std::string& code_type);

    // 8 bytes from the secure random source whose XOR is not 0 unless the first is odd.
    static std::string randomkey();
    static std::string dhsecret();
    static std::string dhexchange(std::string_view s);

private:
    static std::string ByteToOctString(const Bytes& buff, bool AddSpace);
};

}  // namespace ZVFwk::Core
