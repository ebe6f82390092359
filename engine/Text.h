#pragma once
// A text widget: the string it shows. The view that owns it writes `text`; a headless player
// and the tests read it.
#include <string>

#include "engine/Component.h"

namespace VornEngine {

class Text : public Component {
public:
    std::string text;
};

}  // namespace VornEngine
