#include "engine/BundleFile.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/ByteReader.h"

namespace VornEngine {
namespace {

constexpr size_t kMinEntry = 1 + 2 + 8 + 8;

}  // namespace

std::shared_ptr<const BundleFile> BundleFile::Parse(std::string bytes, std::string& error) {
    auto file = std::make_shared<BundleFile>();
    file->bytes_ = std::move(bytes);
    ByteReader r(file->bytes_);
    std::string_view magic;
    uint32_t version = 0, count = 0;
    if (!r.Bytes(4, magic) || magic != std::string_view(kMagic, 4)) {
        error = "not a bundle file (bad magic)";
        return nullptr;
    }
    if (!r.U32(version) || version != kVersion) {
        error = r.ok() ? "unsupported bundle version " + std::to_string(version) : "truncated header";
        return nullptr;
    }
    if (!r.U32(count)) {
        error = "truncated header";
        return nullptr;
    }
    if (count > r.left() / kMinEntry) {
        error = "asset count " + std::to_string(count) + " larger than the header can hold";
        return nullptr;
    }
    file->entries_.resize(count);
    for (auto& e : file->entries_) {
        uint8_t type;
        if (!r.U8(type) || !r.ShortString(e.name) || !r.U64(e.offset) || !r.U64(e.size)) {
            error = "truncated header";
            return nullptr;
        }
        if (!StoredAssetType(type, e.type)) {
            error = "unknown asset type " + std::to_string(type) + " of '" + e.name + "'";
            return nullptr;
        }
        if (e.name.empty()) {
            error = "an asset without a name";
            return nullptr;
        }
    }
    const uint64_t headerEnd = r.position();
    const uint64_t total = file->bytes_.size();
    for (size_t i = 0; i < file->entries_.size(); ++i) {
        const BundleEntry& e = file->entries_[i];
        if (e.offset < headerEnd || e.offset > total || e.size > total - e.offset) {
            error = "payload of '" + e.name + "' lies outside the file";
            return nullptr;
        }
        if (!file->index_.emplace(e.name, i).second) {
            error = "asset '" + e.name + "' stored twice";
            return nullptr;
        }
    }
    return file;
}

const BundleEntry* BundleFile::Find(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

std::string_view BundleFile::Payload(const BundleEntry& entry) const {
    return std::string_view(bytes_).substr(entry.offset, entry.size);
}

std::optional<AssetContent> BundleFile::Decode(const BundleEntry& entry, std::string& error) const {
    return AssetPayload::Decode(entry.type, Payload(entry), error);
}

void BundleWriter::Add(std::string name, const AssetContent& content) {
    if (name.empty()) throw std::invalid_argument("an asset needs a name");
    for (auto& item : items_)
        if (item.name == name) throw std::invalid_argument("asset '" + name + "' added twice");
    items_.push_back({std::move(name), AssetPayload::TypeOf(content), AssetPayload::Encode(content)});
}

std::string BundleWriter::Finish() const {
    uint64_t headerSize = 4 + 4 + 4;
    for (auto& item : items_) headerSize += kMinEntry + item.name.size();
    ByteWriter w;
    w.Bytes(std::string_view(BundleFile::kMagic, 4));
    w.U32(BundleFile::kVersion);
    w.U32(static_cast<uint32_t>(items_.size()));
    uint64_t offset = headerSize;
    for (auto& item : items_) {
        w.U8(static_cast<uint8_t>(item.type));
        w.ShortString(item.name);
        w.U64(offset);
        w.U64(item.payload.size());
        offset += item.payload.size();
    }
    for (auto& item : items_) w.Bytes(item.payload);
    return std::move(w.str());
}

void BundleWriter::WriteFile(const std::string& path) const {
    namespace fs = std::filesystem;
    std::string bytes = Finish();
    fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    fs::path temp = target;
    temp += ".writing";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) throw std::runtime_error("cannot write " + temp.string());
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace VornEngine
