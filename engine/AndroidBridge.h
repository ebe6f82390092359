#pragma once
// The engine's Android bridge: references to Java objects of the app's Android side, calls of
// their methods with typed arguments and results, and the player class whose static field
// "currentActivity" holds the current activity. This headless engine has no Java VM: the Java
// side is made of JavaObject stand-ins (the scripted activity, the player object and its views,
// "android.graphics.Rect"). Every reference taken across the bridge is counted, so that a test
// can see each one released. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace VornEngine {

class JavaObject;
using JavaRef = std::shared_ptr<JavaObject>;

// A Java value: null, boolean, int, String or an object.
using JavaValue = std::variant<std::nullptr_t, bool, int32_t, std::string, JavaRef>;

// The result type named by a call's signature.
enum class JavaType { Void, Boolean, Int, String, Object };

const char* JavaTypeName(JavaType type);
// "null", "boolean", "int", "String" or the object's class name.
std::string JavaValueTypeName(const JavaValue& value);

// An exception thrown on the Java side (or by the bridge's lookups), as it reaches the caller.
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An object on the Java side. Unknown methods and fields throw NoSuchMethodError and
// NoSuchFieldError, as the Java side would.
class JavaObject {
public:
    explicit JavaObject(std::string className) : className_(std::move(className)) {}
    virtual ~JavaObject() = default;
    const std::string& className() const { return className_; }

    // Runs `method` as a call whose signature returns `returns`.
    virtual JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args, JavaType returns);
    virtual JavaValue GetField(const std::string& field, JavaType type);

private:
    std::string className_;
};

// A Java-side object made of plain methods and fields (the player's views, test doubles).
class JavaStub : public JavaObject {
public:
    using Method = std::function<JavaValue(const std::vector<JavaValue>& args)>;
    using JavaObject::JavaObject;

    void SetMethod(const std::string& name, Method method) { methods_[name] = std::move(method); }
    void SetField(const std::string& name, JavaValue value) { fields_[name] = std::move(value); }

    JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args,
                     JavaType returns) override;
    JavaValue GetField(const std::string& field, JavaType type) override;

private:
    std::map<std::string, Method> methods_;
    std::map<std::string, JavaValue> fields_;
};

// A counted reference to a Java object; released by Dispose or when it goes away. Results of
// Call and Get: void, bool, int32_t, std::optional<std::string> (a null String is nullopt) or
// JavaObjectRef (possibly null). A result of another type than asked throws.
class JavaObjectRef {
public:
    JavaObjectRef() = default;
    explicit JavaObjectRef(JavaRef object);
    // A new object of a framework class ("android.graphics.Rect").
    JavaObjectRef(const std::string& className, const std::vector<JavaValue>& args);
    ~JavaObjectRef() { Dispose(); }
    JavaObjectRef(JavaObjectRef&& other) noexcept : object_(std::move(other.object_)) {}
    JavaObjectRef& operator=(JavaObjectRef&& other) noexcept;
    JavaObjectRef(const JavaObjectRef&) = delete;
    JavaObjectRef& operator=(const JavaObjectRef&) = delete;

    void Dispose();
    bool isNull() const { return object_ == nullptr; }
    const JavaRef& object() const { return object_; }
    // As an argument of another call.
    operator JavaValue() const { return JavaValue(object_); }

    template <class R = void>
    R Call(const std::string& method, const std::vector<JavaValue>& args = {}) const;
    template <class R>
    R Get(const std::string& field) const;

private:
    JavaRef object_;
};

// A counted reference to a Java class, for its static fields.
class JavaClassRef {
public:
    // Throws ClassNotFoundException for a class the bridge does not know.
    explicit JavaClassRef(const std::string& className);
    ~JavaClassRef() { Dispose(); }
    JavaClassRef(const JavaClassRef&) = delete;
    JavaClassRef& operator=(const JavaClassRef&) = delete;

    void Dispose();
    template <class R>
    R GetStatic(const std::string& field) const;

private:
    JavaValue ReadStatic(const std::string& field, JavaType type) const;
    std::string className_;
    bool held_ = false;
};

class AndroidBridge {
public:
    // The engine's player class and what its objects hold.
    static constexpr const char* kPlayerClass = "org.vorn.engine.VornPlayer";
    static constexpr const char* kCurrentActivityField = "currentActivity";
    static constexpr const char* kActivityPlayerField = "mVornPlayer";  // on the activity
    static constexpr const char* kPlayerViewMethod = "getView";         // on the player object
    static constexpr const char* kSoftInputDialogField = "mSoftInputDialog";

    // The activity that the player class's "currentActivity" field holds (null: none).
    static void SetCurrentActivity(JavaRef activity);
    static const JavaRef& currentActivity();

    // References taken and not yet released.
    static int liveReferences();

    // One call of a current-activity method: takes the class and activity references, calls,
    // and releases both whether the call succeeded or threw.
    template <class R = void>
    static R CallActivity(const std::string& method, const std::vector<JavaValue>& args = {}) {
        JavaClassRef player(kPlayerClass);
        JavaObjectRef activity = player.GetStatic<JavaObjectRef>(kCurrentActivityField);
        if (activity.isNull()) throw JavaException("java.lang.NullPointerException: no current activity");
        return activity.Call<R>(method, args);
    }

    // Clears the current activity (tests).
    static void Reset();

private:
    friend class JavaObjectRef;
    friend class JavaClassRef;
    static void CountReference(int delta);
};

// ---- Templates -----------------------------------------------------------------------------

namespace detail {
template <class R>
constexpr JavaType JavaTypeOf() {
    if constexpr (std::is_void_v<R>)
        return JavaType::Void;
    else if constexpr (std::is_same_v<R, bool>)
        return JavaType::Boolean;
    else if constexpr (std::is_same_v<R, int32_t>)
        return JavaType::Int;
    else if constexpr (std::is_same_v<R, std::optional<std::string>>)
        return JavaType::String;
    else {
        static_assert(std::is_same_v<R, JavaObjectRef>, "unsupported Java result type");
        return JavaType::Object;
    }
}

[[noreturn]] void WrongResult(const std::string& member, JavaType asked, const JavaValue& got);

template <class R>
R FromJava(const std::string& member, JavaValue v) {
    constexpr JavaType type = JavaTypeOf<R>();
    if constexpr (type == JavaType::Void) {
        return;
    } else if constexpr (type == JavaType::Boolean || type == JavaType::Int) {
        if (auto* p = std::get_if<R>(&v)) return *p;
        WrongResult(member, type, v);
    } else if constexpr (type == JavaType::String) {
        if (std::holds_alternative<std::nullptr_t>(v)) return std::nullopt;
        if (auto* p = std::get_if<std::string>(&v)) return std::move(*p);
        WrongResult(member, type, v);
    } else {
        if (std::holds_alternative<std::nullptr_t>(v)) return JavaObjectRef();
        if (auto* p = std::get_if<JavaRef>(&v)) return JavaObjectRef(std::move(*p));
        WrongResult(member, type, v);
    }
}

const JavaRef& Checked(const JavaRef& object, const std::string& member);
}  // namespace detail

template <class R>
R JavaObjectRef::Call(const std::string& method, const std::vector<JavaValue>& args) const {
    constexpr JavaType type = detail::JavaTypeOf<R>();
    JavaValue v = detail::Checked(object_, method)->Invoke(method, args, type);
    return detail::FromJava<R>(method, std::move(v));
}

template <class R>
R JavaObjectRef::Get(const std::string& field) const {
    constexpr JavaType type = detail::JavaTypeOf<R>();
    static_assert(type != JavaType::Void);
    JavaValue v = detail::Checked(object_, field)->GetField(field, type);
    return detail::FromJava<R>(field, std::move(v));
}

template <class R>
R JavaClassRef::GetStatic(const std::string& field) const {
    constexpr JavaType type = detail::JavaTypeOf<R>();
    static_assert(type != JavaType::Void);
    return detail::FromJava<R>(field, ReadStatic(field, type));
}

}  // namespace VornEngine
