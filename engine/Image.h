#pragma once
// An image widget: the sprite it shows and, for a filled image such as a progress bar, the
// fraction of it that is drawn. SetNativeSize gives its rectangle the sprite's size in pixels.
// An image draws with its own material when it has one, else with the shared default UI
// material, which every such image shares (write into it and every one of them changes).
#include <cmath>
#include <memory>

#include "engine/Graphic.h"
#include "engine/Material.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"

namespace VornEngine {

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;

    // The own material, else the shared default.
    const std::shared_ptr<Material>& material() const { return material_ ? material_ : defaultMaterial(); }
    // nullptr goes back to the shared default.
    void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }
    bool hasOwnMaterial() const { return material_ != nullptr; }
    // The shared default UI material (shader "UI/Default"), one for the process.
    static const std::shared_ptr<Material>& defaultMaterial() {
        static const auto shared =
            std::make_shared<Material>("Default UI Material", MaterialData{"UI/Default", {}});
        return shared;
    }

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
        material_ = from.material_;
        fillAmount_ = from.fillAmount_;
    }

private:
    std::shared_ptr<Material> material_;
    float fillAmount_ = 1;
};

}  // namespace VornEngine
