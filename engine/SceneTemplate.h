#pragma once
// A scene-object template: a tree of named objects that Instantiate copies into the scene.
#include <string>

#include "engine/Asset.h"
#include "engine/AssetPayload.h"

namespace VornEngine {

class SceneObject;

class SceneTemplate : public Asset {
public:
    SceneTemplate(std::string name, TemplateNode root)
        : Asset(std::move(name), AssetType::SceneTemplate), root_(std::move(root)) {}
    const TemplateNode& root() const { return root_; }
    // A new object tree under `parent` (or at the root of the active scene), with the template's
    // names and active flags; nullptr once the template is destroyed.
    SceneObject* Instantiate(SceneObject* parent = nullptr) const;

private:
    TemplateNode root_;
};

}  // namespace VornEngine
