#pragma once
// An image widget: the sprite it shows and, for a filled image such as a progress bar, the
// fraction of it that is drawn. SetNativeSize gives its rectangle the sprite's size in pixels.
#include <cmath>
#include <memory>

#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"

namespace VornEngine {

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;

    float fill() const { return fillAmount_; }
    // Kept within [0, 1]; a value that is not a number draws nothing.
    void SetFill(float amount) {
        if (std::isnan(amount)) amount = 0;
        fillAmount_ = amount < 0 ? 0 : amount > 1 ? 1 : amount;
    }

    // Collapses the anchors to their minimum and sizes the rectangle to the sprite; nothing
    // without a sprite or a rectangle transform.
    void SetNativeSize() {
        RectTransform* rt = RectTransform::Of(sceneObject());
        if (!sprite || !rt) return;
        rt->SetAnchorMax(rt->anchorMin());
        rt->SetSizeDelta({static_cast<float>(sprite->width), static_cast<float>(sprite->height)});
    }

protected:
    void CopyFrom(const Component& source, const CloneMap& map) override {
        Graphic::CopyFrom(source, map);
        auto& from = static_cast<const Image&>(source);
        sprite = from.sprite;
        fillAmount_ = from.fillAmount_;
    }

private:
    float fillAmount_ = 1;
};

}  // namespace VornEngine
