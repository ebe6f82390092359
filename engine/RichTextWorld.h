#pragma once
// The rich-text widget placed in the scene's world space.
#include "engine/RichText.h"

namespace VornEngine {

class RichTextWorld final : public RichText {
public:
    bool worldSpace() const override { return true; }
};

}  // namespace VornEngine
