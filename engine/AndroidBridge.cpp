/*
 * Keeps one process-wide state, the current activity and a count of held references, and
 * implements the handles and lookups that work on it. A call goes from a handle to the virtual
 * Invoke of the object it holds; overrides answer the methods they know and pass the rest to the
 * JavaObject base, which throws. Results travel back as a JavaValue and are checked against the
 * type the caller asked for. A handle adds one to the count when it takes an object or class and
 * subtracts one when it lets go.
 */
#include "engine/AndroidBridge.h"

namespace VornEngine {
namespace {

struct BridgeState {
    JavaRef activity;
    int references = 0;
};

BridgeState& state() {
    static BridgeState s;
    return s;
}

// Indexes count from 0 but the message counts from 1, so a bad args[0] is reported as "argument
// 1". A list that is too short and a value of another type end in the same exception.
int32_t IntArg(const std::vector<JavaValue>& args, size_t i) {
    if (i < args.size())
        if (auto* v = std::get_if<int32_t>(&args[i])) return *v;
    throw JavaException("java.lang.IllegalArgumentException: argument " + std::to_string(i + 1) +
                        " must be an int");
}

// "android.graphics.Rect": four int edges.
class JavaRect : public JavaObject {
public:
    JavaRect() : JavaObject("android.graphics.Rect") {}

    JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args,
                     JavaType returns) override {
        // The 64-bit subtraction cannot overflow, while the int32_t one could: bottom 2147483647
        // and top -1 give 2147483648, which the cast wraps to -2147483648, as Java's int
        // arithmetic does.
        if (method == "height" && args.empty() && returns == JavaType::Int)
            return static_cast<int32_t>(int64_t{bottom_} - top_);
        if (method == "width" && args.empty() && returns == JavaType::Int)
            return static_cast<int32_t>(int64_t{right_} - left_);
        if (method == "set" && args.size() == 4 && returns == JavaType::Void) {
            left_ = IntArg(args, 0), top_ = IntArg(args, 1), right_ = IntArg(args, 2),
            bottom_ = IntArg(args, 3);
            return nullptr;
        }
        return JavaObject::Invoke(method, args, returns);
    }

private:
    int32_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

}  // namespace

const char* JavaTypeName(JavaType type) {
    switch (type) {
        case JavaType::Void:
            return "void";
        case JavaType::Boolean:
            return "boolean";
        case JavaType::Int:
            return "int";
        case JavaType::String:
            return "String";
        case JavaType::Object:
            break;
    }
    return "Object";
}

std::string JavaValueTypeName(const JavaValue& value) {
    // The case numbers are the positions of the alternatives in JavaValue, so a change of their
    // order must be made here too. An empty JavaRef also counts as "null".
    switch (value.index()) {
        case 0:
            return "null";
        case 1:
            return "boolean";
        case 2:
            return "int";
        case 3:
            return "String";
    }
    const JavaRef& ref = std::get<JavaRef>(value);
    return ref ? ref->className() : "null";
}

JavaValue JavaObject::Invoke(const std::string& method, const std::vector<JavaValue>& args,
                             JavaType returns) {
    throw JavaException("java.lang.NoSuchMethodError: no " + std::string(JavaTypeName(returns)) + " method " +
                        method + " with " + std::to_string(args.size()) + " arguments in class " +
                        className_);
}

JavaValue JavaObject::GetField(const std::string& field, JavaType type) {
    throw JavaException("java.lang.NoSuchFieldError: no " + std::string(JavaTypeName(type)) + " field " +
                        field + " in class " + className_);
}

JavaValue JavaStub::Invoke(const std::string& method, const std::vector<JavaValue>& args, JavaType returns) {
    auto it = methods_.find(method);
    // Methods are found by name alone. `returns` serves only the error text here; FromJava later
    // compares the value with the type asked for.
    if (it == methods_.end()) return JavaObject::Invoke(method, args, returns);
    return it->second(args);
}

JavaValue JavaStub::GetField(const std::string& field, JavaType type) {
    auto it = fields_.find(field);
    if (it == fields_.end()) return JavaObject::GetField(field, type);
    return it->second;
}

// ---- References ----------------------------------------------------------------------------

JavaObjectRef::JavaObjectRef(JavaRef object) : object_(std::move(object)) {
    // A null object makes a handle that counts nothing. Dispose tests the same condition, which
    // keeps additions and subtractions in balance.
    if (object_) AndroidBridge::CountReference(1);
}

JavaObjectRef::JavaObjectRef(const std::string& className, const std::vector<JavaValue>& args) {
    // Both checks and the allocation come before the count, because a constructor that throws gets
    // no destructor call and an earlier increment would never be undone.
    if (className != "android.graphics.Rect")
        throw JavaException("java.lang.ClassNotFoundException: " + className);
    if (!args.empty())
        throw JavaException("java.lang.NoSuchMethodError: no constructor with " +
                            std::to_string(args.size()) + " arguments in class " + className);
    object_ = std::make_shared<JavaRect>();
    AndroidBridge::CountReference(1);
}

// The old object is released and uncounted first. The move empties `other`, so the incoming
// object's count passes over unchanged. Without the self test, Dispose would drop the very object
// being assigned.
JavaObjectRef& JavaObjectRef::operator=(JavaObjectRef&& other) noexcept {
    if (this != &other) {
        Dispose();
        object_ = std::move(other.object_);
    }
    return *this;
}

void JavaObjectRef::Dispose() {
    // Makes a repeated Dispose, or the destructor after an explicit one, do nothing, so one
    // reference is subtracted once.
    if (!object_) return;
    object_.reset();
    AndroidBridge::CountReference(-1);
}

JavaClassRef::JavaClassRef(const std::string& className) : className_(className) {
    if (className != AndroidBridge::kPlayerClass)
        throw JavaException("java.lang.ClassNotFoundException: " + className);
    // `held_` does for a class what a non-null `object_` does for an object handle: it records
    // that one count is owed.
    held_ = true;
    AndroidBridge::CountReference(1);
}

void JavaClassRef::Dispose() {
    if (!held_) return;
    held_ = false;
    AndroidBridge::CountReference(-1);
}

JavaValue JavaClassRef::ReadStatic(const std::string& field, JavaType type) const {
    // A logic_error is not a JavaException, so code that catches Java-side failures does not
    // swallow a use after Dispose.
    if (!held_) throw std::logic_error("the class reference " + className_ + " was released");
    // Name and type must both match. With no activity set, the result is an empty JavaRef, which
    // GetStatic turns into a null JavaObjectRef.
    if (field == AndroidBridge::kCurrentActivityField && type == JavaType::Object)
        return JavaValue(AndroidBridge::currentActivity());
    throw JavaException("java.lang.NoSuchFieldError: no static " + std::string(JavaTypeName(type)) +
                        " field " + field + " in class " + className_);
}

namespace detail {

void WrongResult(const std::string& member, JavaType asked, const JavaValue& got) {
    throw JavaException("java.lang.NoSuchMethodError: " + member + " gives " + JavaValueTypeName(got) +
                        ", not " + JavaTypeName(asked));
}

const JavaRef& Checked(const JavaRef& object, const std::string& member) {
    if (!object) throw JavaException("java.lang.NullPointerException: " + member + " on a null object");
    return object;
}

}  // namespace detail

// ---- The bridge ----------------------------------------------------------------------------

void AndroidBridge::SetCurrentActivity(JavaRef activity) {
    state().activity = std::move(activity);
}

const JavaRef& AndroidBridge::currentActivity() {
    return state().activity;
}

int AndroidBridge::liveReferences() {
    return state().references;
}

void AndroidBridge::CountReference(int delta) {
    state().references += delta;
}

void AndroidBridge::Reset() {
    // The count is left alone: handles still alive subtract their own share later, and zeroing it
    // here would drive it negative.
    state().activity.reset();
}

}  // namespace VornEngine
