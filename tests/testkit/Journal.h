#pragma once
// Reading a test's journal: the words its components and callbacks noted, in order.
#include <string>
#include <vector>

namespace VornTest {

// The words joined by single spaces.
inline std::string Joined(const std::vector<std::string>& journal) {
    std::string out;
    for (auto& word : journal) out += (out.empty() ? "" : " ") + word;
    return out;
}

}  // namespace VornTest
