#pragma once
// A text widget whose links (link markup) can be hit under a screen point. It has a rectangle
// transform (added when missing). Its UI variant lives under a canvas, its world variant in the
// scene; both lay out and hit-test alike. The link boxes are rebuilt before a hit test when the
// text, its layout settings, font, canvas scale or rectangle changed since the last build.
// Main thread only.
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Text.h"

namespace VornEngine {

class RichText : public Text {
public:
    virtual bool worldSpace() const = 0;

    // The links of the current text.
    const std::vector<TextLinkInfo>& links();
    // Whether the screen point falls inside the text's rectangle, seen through the camera (none:
    // world space is screen pixels).
    bool IsIntersectingRectTransform(Vector2 screen, const CanvasCamera* camera) const;
    // The index of the link under the screen point, or -1.
    int FindIntersectingLink(Vector2 screen, const CanvasCamera* camera);

protected:
    void Awake() override;
    void OnPopulateMesh(VertexBuilder& builder) override;

private:
    // What the text was last laid out from; a change to any of it lays the text out again.
    struct Built {
        std::string text;
        TextGenerationSettings settings;
        Rect rect;
        bool operator==(const Built&) const = default;
    };
    Built Current() const;
    Built built_;
    bool everBuilt_ = false;
};

}  // namespace VornEngine
