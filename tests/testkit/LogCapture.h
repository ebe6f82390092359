#pragma once
// Collecting the engine log's messages into a test's lists.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace VornTest {

// Subscribes to the engine log: the messages of `types` (of every type when none is given) are
// appended to `into`, each behind `prefix`. Returns the subscription, for Log::Unsubscribe.
int CaptureLog(std::vector<std::string>& into, std::initializer_list<VornEngine::LogType> types = {},
               std::string prefix = {});

// Subscribes to the engine log: the messages of type `type` go to `matching`, all others to `rest`.
int CaptureLog(std::vector<std::string>& matching, VornEngine::LogType type, std::vector<std::string>& rest);

}  // namespace VornTest
