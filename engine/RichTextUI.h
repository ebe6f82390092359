#pragma once
// The rich-text widget of a canvas.
#include "engine/RichText.h"

namespace VornEngine {

class RichTextUI final : public RichText {
public:
    bool worldSpace() const override { return false; }
};

}  // namespace VornEngine
