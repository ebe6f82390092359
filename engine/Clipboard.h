#pragma once
// The system clipboard of a headless player: a text held in memory. Main thread only.
#include <string>

namespace VornEngine {

class Clipboard {
public:
    static const std::string& text() { return text_; }
    static void SetText(std::string text) { text_ = std::move(text); }
    static void Reset() { text_.clear(); }

private:
    static inline std::string text_;
};

}  // namespace VornEngine
