// One description per component class.
//
// Each class describes itself once, in a static describe() function: which fields it
// has (settings are filled from scene data, other fields are only read, e.g. by the
// headless dump), which public methods controls and animation events may call by name,
// and, found by the compiler, which hooks it defines. The scene loader, the validator,
// the dump and the runtime's hook lists all read this one description, so a field is
// never declared twice and the runtime calls only the hooks a class really has.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"
#include "runtime/core/Math.h"
#include "runtime/core/Values.h"

namespace rt {

class Collider;
struct Contact;

enum class FieldType {
    Bool, Int, Float, String, Vec2, Vec3,
    Vec2List,    // std::vector<Vec2>: outlines of colliders
    Color,       // [r, g, b] or [r, g, b, a], 0 to 1
    Object,      // ObjectRef: an object of the same file, by id
    ObjectList,  // std::vector<ObjectRef>
    Component,   // Ref<T>: the T on an object of the same file
    Prefab,      // spawn template by name
    LayerMask,   // physics layers by name
    Clip,        // audio clip by resource name
    Binding,     // method call of a component, for controls
};

const char* fieldTypeName(FieldType t);

struct FieldInfo {
    std::string name;
    FieldType type = FieldType::Float;
    bool setting = false;
    std::string doc;
    // For strings that must be one of a few words (a body type, say); empty: any.
    std::vector<std::string> choices;
    // For component references: the referenced class and a test that a component is one.
    std::type_index componentType = typeid(void);
    bool (*componentMatches)(const Component&) = nullptr;
    std::function<void*(Component&)> address;

    FieldInfo& describe(std::string text) {
        doc = std::move(text);
        return *this;
    }
    FieldInfo& oneOf(std::vector<std::string> words) {
        choices = std::move(words);
        return *this;
    }
    // A reference every placement in a scene must give: --validate reports one left empty.
    FieldInfo& required() {
        mustBeGiven = true;
        return *this;
    }
    bool mustBeGiven = false;
};

struct MethodInfo {
    std::string name;
    ArgType arg = ArgType::None;
    bool returnsBool = false;
    // The string argument names a scene (checked against the scene list by --validate).
    bool sceneNameArg = false;
    std::function<bool(Component&, const Arg&)> call;

    MethodInfo& takesSceneName() {
        sceneNameArg = true;
        return *this;
    }
};

struct Hooks {
    void (*onBegin)(Component&) = nullptr;
    void (*onFrame)(Component&) = nullptr;
    void (*onPhysicsStep)(Component&) = nullptr;
    void (*onSensorEnter)(Component&, Collider&) = nullptr;
    void (*onSensorExit)(Component&, Collider&) = nullptr;
    void (*onContactEnter)(Component&, const Contact&) = nullptr;
    void (*onContactExit)(Component&, const Contact&) = nullptr;
    void (*onLeftView)(Component&) = nullptr;
};

namespace detail {
uint32_t newClassIndex();
}  // namespace detail

// A small number of its own for every C++ class asked about, given on its first question.
template <class T>
uint32_t classIndex() {
    static const uint32_t index = detail::newClassIndex();
    return index;
}

class ClassInfoBase {
public:
    virtual ~ClassInfoBase() = default;

    // Whether the components of this class are T's (T itself, or a class it derives
    // from). Every component of a class has the same answer, so the first question asks
    // the C++ runtime with `one` (a component of this class) and the answer is kept by
    // T's class index: finding components costs a table look-up, not a dynamic_cast.
    template <class T>
    bool isA(const Component& one) const {
        uint32_t i = classIndex<T>();
        if (i < kinship_.size() && kinship_[i] != 0) return kinship_[i] > 0;
        return learnKinship(i, dynamic_cast<const T*>(&one) != nullptr);
    }

    // The name scene data uses; the class's C++ name; one line saying what it is.
    const std::string& name() const { return name_; }
    const std::string& cppName() const { return cppName_; }
    const std::string& summary() const { return summary_; }
    // For a preset (the class made with some values fixed, under a name of its own):
    // those values in words; empty for a class registered plainly.
    const std::string& preset() const { return preset_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const FieldInfo* findField(std::string_view name) const;
    const std::vector<MethodInfo>& methods() const { return methods_; }
    const MethodInfo* findMethod(std::string_view name) const;
    const Hooks& hooks() const { return hooks_; }
    std::type_index type() const { return type_; }
    bool isInstance(const Component& c) const { return isInstance_(c); }

    virtual std::unique_ptr<Component> create() const = 0;

protected:
    ClassInfoBase(std::string name, std::string cppName, std::type_index type)
        : name_(std::move(name)), cppName_(std::move(cppName)), type_(type) {
        kinship_.reserve(kKnownClasses);  // no allocation while the game runs
    }

    std::string name_;
    std::string cppName_;
    std::string summary_;
    std::string preset_;
    std::type_index type_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    Hooks hooks_;
    bool (*isInstance_)(const Component&) = nullptr;

private:
    bool learnKinship(uint32_t index, bool yes) const;
    // By class index: 0 not asked yet, 1 a T, -1 not.
    static constexpr size_t kKnownClasses = 256;
    mutable std::vector<signed char> kinship_;
};

namespace detail {
template <class M> struct FieldTypeOf;
template <> struct FieldTypeOf<bool> { static constexpr FieldType value = FieldType::Bool; };
template <> struct FieldTypeOf<int> { static constexpr FieldType value = FieldType::Int; };
template <> struct FieldTypeOf<float> { static constexpr FieldType value = FieldType::Float; };
template <> struct FieldTypeOf<std::string> { static constexpr FieldType value = FieldType::String; };
template <> struct FieldTypeOf<Vec2> { static constexpr FieldType value = FieldType::Vec2; };
template <> struct FieldTypeOf<Vec3> { static constexpr FieldType value = FieldType::Vec3; };
template <> struct FieldTypeOf<std::vector<Vec2>> { static constexpr FieldType value = FieldType::Vec2List; };
template <> struct FieldTypeOf<Color> { static constexpr FieldType value = FieldType::Color; };
template <> struct FieldTypeOf<ObjectRef> { static constexpr FieldType value = FieldType::Object; };
template <> struct FieldTypeOf<std::vector<ObjectRef>> { static constexpr FieldType value = FieldType::ObjectList; };
template <> struct FieldTypeOf<Prefab> { static constexpr FieldType value = FieldType::Prefab; };
template <> struct FieldTypeOf<LayerMask> { static constexpr FieldType value = FieldType::LayerMask; };
template <> struct FieldTypeOf<ClipRef> { static constexpr FieldType value = FieldType::Clip; };
template <> struct FieldTypeOf<Binding> { static constexpr FieldType value = FieldType::Binding; };
template <class U> struct FieldTypeOf<Ref<U>> { static constexpr FieldType value = FieldType::Component; };

template <class M> struct RefTarget { using type = void; };
template <class U> struct RefTarget<Ref<U>> { using type = U; };

consteval const char* bareClassName(const char* name) {
    for (const char* c = name; *c; ++c) {
        bool letter = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '_';
        if (!letter) throw "RT_REGISTER takes the bare class name";
    }
    return name;
}

template <class A> struct ArgTypeOf;
template <> struct ArgTypeOf<bool> { static constexpr ArgType value = ArgType::Bool; };
template <> struct ArgTypeOf<int> { static constexpr ArgType value = ArgType::Int; };
template <> struct ArgTypeOf<float> { static constexpr ArgType value = ArgType::Float; };
template <> struct ArgTypeOf<std::string> { static constexpr ArgType value = ArgType::String; };
}  // namespace detail

template <class T>
class ClassInfo final : public ClassInfoBase {
public:
    ClassInfo(std::string name, std::string cppName) : ClassInfoBase(std::move(name), std::move(cppName), typeid(T)) {
        isInstance_ = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        detectHooks();
    }

    std::unique_ptr<Component> create() const override {
        if (make_) return make_();
        if constexpr (std::is_default_constructible_v<T>) return std::make_unique<T>();
        throw std::logic_error(name_ + " has no way to be made");
    }

    using ClassInfoBase::summary;
    ClassInfo& summary(std::string text) {
        summary_ = std::move(text);
        return *this;
    }
    // Components of this class are made by `make`: a class that is handed what it works
    // with when it is made (a table of the game's), rather than looking for it.
    ClassInfo& madeBy(std::function<std::unique_ptr<T>()> make) {
        make_ = std::move(make);
        return *this;
    }

    // A field the scene data fills in.
    template <class M, class U>
    FieldInfo& setting(const char* name, M U::*member) {
        return add(name, member, true);
    }
    // A field that only code writes; dumped by the headless runner.
    template <class M, class U>
    FieldInfo& field(const char* name, M U::*member) {
        return add(name, member, false);
    }

    // A field of a part: the member `inner` of the plain object the component holds as
    // `outer`, so a component made of parts still describes each field once, by its name.
    template <class M, class P, class U>
    FieldInfo& setting(const char* name, P U::*outer, M P::*inner) {
        static_assert(std::is_base_of_v<U, T>, "field of another class");
        return add<M>(name, true, [outer, inner](Component& c) -> void* { return &(static_cast<T&>(c).*outer.*inner); });
    }
    template <class M, class P, class U>
    FieldInfo& field(const char* name, P U::*outer, M P::*inner) {
        static_assert(std::is_base_of_v<U, T>, "field of another class");
        return add<M>(name, false, [outer, inner](Component& c) -> void* { return &(static_cast<T&>(c).*outer.*inner); });
    }

    // One element of an array member, under a name of its own ("sptRder3").
    template <class M, size_t N, class U>
    FieldInfo& fieldElement(const char* name, M (U::*array)[N], size_t index, bool isSetting = false) {
        static_assert(std::is_base_of_v<U, T>, "field of another class");
        return add<M>(name, isSetting,
                      [array, index](Component& c) -> void* { return &(static_cast<T&>(c).*array)[index]; });
    }
    // One element of an array member of a part.
    template <class M, size_t N, class P, class U>
    FieldInfo& fieldElement(const char* name, P U::*outer, M (P::*array)[N], size_t index) {
        static_assert(std::is_base_of_v<U, T>, "field of another class");
        return add<M>(name, false, [outer, array, index](Component& c) -> void* {
            return &(static_cast<T&>(c).*outer.*array)[index];
        });
    }

    // A method with no argument: void() or bool().
    template <class U, class R>
    MethodInfo& method(const char* name, R (U::*fn)()) {
        static_assert(std::is_base_of_v<U, T>, "method of another class");
        static_assert(std::is_void_v<R> || std::is_same_v<R, bool>, "methods return nothing or a bool");
        MethodInfo m;
        m.name = name;
        m.returnsBool = std::is_same_v<R, bool>;
        m.call = [fn](Component& c, const Arg&) -> bool {
            if constexpr (std::is_void_v<R>) {
                (static_cast<T&>(c).*fn)();
                return false;
            } else {
                return (static_cast<T&>(c).*fn)();
            }
        };
        methods_.push_back(std::move(m));
        return methods_.back();
    }

    // A method with one bool, int, float or string argument.
    template <class U, class R, class A>
    MethodInfo& method(const char* name, R (U::*fn)(A)) {
        static_assert(std::is_base_of_v<U, T>, "method of another class");
        static_assert(std::is_void_v<R> || std::is_same_v<R, bool>, "methods return nothing or a bool");
        using Raw = std::remove_cvref_t<A>;
        MethodInfo m;
        m.name = name;
        m.returnsBool = std::is_same_v<R, bool>;
        m.arg = detail::ArgTypeOf<Raw>::value;
        m.call = [fn](Component& c, const Arg& a) -> bool {
            const Raw* v = std::get_if<Raw>(&a);
            Raw value = v ? *v : Raw{};
            if constexpr (std::is_void_v<R>) {
                (static_cast<T&>(c).*fn)(value);
                return false;
            } else {
                return (static_cast<T&>(c).*fn)(value);
            }
        };
        methods_.push_back(std::move(m));
        return methods_.back();
    }

private:
    friend class Registry;
    std::function<std::unique_ptr<T>()> make_;

    template <class M, class U>
    FieldInfo& add(const char* name, M U::*member, bool isSetting) {
        static_assert(std::is_base_of_v<U, T>, "field of another class");
        return add<M>(name, isSetting, [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); });
    }

    template <class M>
    FieldInfo& add(const char* name, bool isSetting, std::function<void*(Component&)> address) {
        FieldInfo f;
        f.name = name;
        f.type = detail::FieldTypeOf<M>::value;
        f.setting = isSetting;
        f.address = std::move(address);
        if constexpr (detail::FieldTypeOf<M>::value == FieldType::Component) {
            using Target = typename detail::RefTarget<M>::type;
            f.componentType = typeid(Target);
            f.componentMatches = [](const Component& c) { return dynamic_cast<const Target*>(&c) != nullptr; };
        }
        fields_.push_back(std::move(f));
        return fields_.back();
    }

    void detectHooks() {
        if constexpr (requires(T& t) { t.onBegin(); })
            hooks_.onBegin = [](Component& c) { static_cast<T&>(c).onBegin(); };
        if constexpr (requires(T& t) { t.onFrame(); })
            hooks_.onFrame = [](Component& c) { static_cast<T&>(c).onFrame(); };
        if constexpr (requires(T& t) { t.onPhysicsStep(); })
            hooks_.onPhysicsStep = [](Component& c) { static_cast<T&>(c).onPhysicsStep(); };
        if constexpr (requires(T& t, Collider& o) { t.onSensorEnter(o); })
            hooks_.onSensorEnter = [](Component& c, Collider& o) { static_cast<T&>(c).onSensorEnter(o); };
        if constexpr (requires(T& t, Collider& o) { t.onSensorExit(o); })
            hooks_.onSensorExit = [](Component& c, Collider& o) { static_cast<T&>(c).onSensorExit(o); };
        if constexpr (requires(T& t, const Contact& k) { t.onContactEnter(k); })
            hooks_.onContactEnter = [](Component& c, const Contact& k) { static_cast<T&>(c).onContactEnter(k); };
        if constexpr (requires(T& t, const Contact& k) { t.onContactExit(k); })
            hooks_.onContactExit = [](Component& c, const Contact& k) { static_cast<T&>(c).onContactExit(k); };
        if constexpr (requires(T& t) { t.onLeftView(); })
            hooks_.onLeftView = [](Component& c) { static_cast<T&>(c).onLeftView(); };
    }
};

// The component as a T, or none when it is not one (by its class's kinship table).
template <class T>
T* componentCast(Component* c) {
    return c && c->classInfo().isA<T>(*c) ? static_cast<T*>(c) : nullptr;
}
template <class T>
const T* componentCast(const Component* c) {
    return c && c->classInfo().isA<T>(*c) ? static_cast<const T*>(c) : nullptr;
}

// Every component class the game can put into scene data, by name.
class Registry {
public:
    // Under the name scene data uses, which need not be the C++ name: RT_REGISTER passes
    // the class's own name for both, RT_REGISTER_AS a data name and the C++ name.
    template <class T>
    ClassInfo<T>& add(const char* name, const char* cppName = nullptr) {
        auto info = std::make_unique<ClassInfo<T>>(name, cppName ? cppName : name);
        if constexpr (requires(ClassInfo<T>& c) { T::describe(c); }) T::describe(*info);
        ClassInfo<T>& ref = *info;
        insert(std::move(info), true);
        return ref;
    }

    // T made by `make`, with the values `preset` says in words, under a data name of its
    // own. The caller describes it (what a preset's scene data gives may depend on its
    // values). Several presets of one class share its C++ type, so find<T>() finds none
    // of them: a preset is made by name only.
    template <class T>
    ClassInfo<T>& addPreset(const char* name, const char* cppName, std::string preset,
                            std::function<std::unique_ptr<T>()> make) {
        auto info = std::make_unique<ClassInfo<T>>(name, cppName);
        info->preset_ = std::move(preset);
        info->make_ = std::move(make);
        ClassInfo<T>& ref = *info;
        insert(std::move(info), false);
        return ref;
    }

    const ClassInfoBase* find(std::string_view name) const;
    const ClassInfoBase* find(std::type_index type) const;
    template <class T>
    const ClassInfoBase* find() const { return find(std::type_index(typeid(T))); }
    const std::vector<std::unique_ptr<ClassInfoBase>>& all() const { return classes_; }

private:
    void insert(std::unique_ptr<ClassInfoBase> info, bool byType);

    std::vector<std::unique_ptr<ClassInfoBase>> classes_;
    std::unordered_map<std::string, const ClassInfoBase*> byName_;
    std::unordered_map<std::type_index, const ClassInfoBase*> byType_;
};

}  // namespace rt

// Registers the component class T under its name as the code spells it, so the name scene
// data uses is written once. Give the bare name, from inside the class's namespace: a
// qualified one ("rt::Camera") would not be the name scenes use, and does not compile.
#define RT_REGISTER(registry, T) (registry).add<T>(::rt::detail::bareClassName(#T))
// Registers T under the name scene data uses for it, keeping its C++ name beside it.
#define RT_REGISTER_AS(registry, T, dataName) (registry).add<T>(dataName, ::rt::detail::bareClassName(#T))
