#pragma once
// Runs one engine callback into user code: an exception it throws is logged and the engine
// carries on with the next callback.
#include <exception>
#include <string>

#include "engine/Log.h"

namespace VornEngine {

struct EngineCallback {
    template <class Fn>
    static bool Run(Fn&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            Log::Exception(e.what());
        } catch (...) {
            Log::Exception("unknown exception");
        }
        return false;
    }
};

}  // namespace VornEngine
