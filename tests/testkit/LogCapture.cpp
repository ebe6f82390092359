/*
 * Subscribes callbacks that copy engine log messages into a test's own lists, which must outlive
 * the subscription because they are held by reference.
 */
#include "tests/testkit/LogCapture.h"

#include <algorithm>

namespace VornTest {

using VornEngine::Log;
using VornEngine::LogType;

int CaptureLog(std::vector<std::string>& into, std::initializer_list<LogType> types, std::string prefix) {
    // Copied, since an initializer_list's array may be gone once this call returns, while the
    // callback runs later.
    std::vector<LogType> kept(types);
    return Log::Subscribe(
        [&into, kept, prefix](const std::string& message, const std::string&, LogType type) {
            if (kept.empty() || std::find(kept.begin(), kept.end(), type) != kept.end())
                into.push_back(prefix + message);
        });
}

int CaptureLog(std::vector<std::string>& matching, LogType type, std::vector<std::string>& rest) {
    return Log::Subscribe(
        [&matching, type, &rest](const std::string& message, const std::string&, LogType t) {
            (t == type ? matching : rest).push_back(message);
        });
}

}  // namespace VornTest
