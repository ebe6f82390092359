#pragma once
// A text widget: the string it shows. The view that owns it writes `text`; a headless player
// and the tests read it.
#include <string>

#include "engine/Graphic.h"

namespace VornEngine {

class Text : public Graphic {
public:
    std::string text;

protected:
    void CopyFrom(const Component& source, const CloneMap& map) override {
        Graphic::CopyFrom(source, map);
        text = static_cast<const Text&>(source).text;
    }
};

}  // namespace VornEngine
