/*
 * Gives tests scratch folders of their own and helpers that read or write a whole file at once.
 * Making a folder, or opening a file to write, throws on failure; the destructor never does.
 */
#include "tests/testkit/TempFolder.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "engine/Digest.h"

namespace VornTest {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path();
    // The process id separates test programs running at once, the counter the folders within one:
    // vorn-test-812-0, then vorn-test-812-1.
    path_ = base / ("vorn-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Clears what an earlier process with the same id may have left.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // A test may have taken away its own rights to the folder, so they are added back before
    // removal; errors go to ec.
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::string& path, const std::string& content) {
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    out << content;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& content) {
    WriteFile(path, std::string(content.begin(), content.end()));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen());
    return s;
}

std::string Md5FileHex(const std::string& path) {
    auto md5 = VornEngine::Digest::Md5File(path);
    return md5 ? VornEngine::Digest::ToHex(*md5) : std::string("<missing>");
}

}  // namespace VornTest
