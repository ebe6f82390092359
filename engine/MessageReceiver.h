#pragma once
// Methods that a component offers by name, each taking one string: what a native message or an
// animation event calls. A component class derives from MessageReceiver beside Component and
// registers its methods when it is made. SendTo calls a method on every component of one object
// that offers it. Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VornEngine {

class SceneObject;

class MessageReceiver {
public:
    using Method = std::function<void(const std::string& text)>;

    // Calls `method` with `text` on every component of `object` (not destroyed, enabled or not)
    // that offers it, in component order; one that throws is logged and the next one still runs.
    // Returns how many components offered it.
    static int SendTo(SceneObject* object, std::string_view method, const std::string& text);

    // The method of that name, or null.
    const Method* FindMethod(std::string_view name) const;

protected:
    MessageReceiver() = default;
    virtual ~MessageReceiver() = default;
    // A later registration of the same name replaces the earlier one.
    void RegisterMethod(std::string name, Method method);

private:
    std::vector<std::pair<std::string, Method>> methods_;
};

}  // namespace VornEngine
