/*
 * Looks up component classes, fields and methods by name, and hands out the class numbers behind
 * the isA cache. Registry::insert takes ownership of each description and indexes it by name and,
 * if asked, by C++ type. Both find overloads then return borrowed pointers, null when nothing
 * matches.
 */
#include "runtime/core/ClassInfo.h"

#include <atomic>
#include <stdexcept>

namespace rt {

const char* fieldTypeName(FieldType t) {
    switch (t) {
        case FieldType::Bool: return "bool";
        case FieldType::Int: return "int";
        case FieldType::Float: return "float";
        case FieldType::String: return "string";
        case FieldType::Vec2: return "vector2";
        case FieldType::Vec3: return "vector3";
        case FieldType::Vec2List: return "list of vector2";
        case FieldType::Color: return "colour";
        case FieldType::Object: return "object";
        case FieldType::ObjectList: return "list of objects";
        case FieldType::Component: return "component";
        case FieldType::Prefab: return "template";
        case FieldType::LayerMask: return "layer mask";
        case FieldType::Clip: return "audio clip";
        case FieldType::Binding: return "method binding";
    }
    return "?";
}

ArgType argTypeOf(const Arg& a) {
    // The cases are positions in Arg's list of alternatives, so reordering that list means
    // changing them too.
    switch (a.index()) {
        case 1: return ArgType::Bool;
        case 2: return ArgType::Int;
        case 3: return ArgType::Float;
        case 4: return ArgType::String;
        default: return ArgType::None;
    }
}

const char* argTypeName(ArgType t) {
    switch (t) {
        case ArgType::None: return "no argument";
        case ArgType::Bool: return "bool";
        case ArgType::Int: return "int";
        case ArgType::Float: return "float";
        case ArgType::String: return "string";
    }
    return "?";
}

uint32_t detail::newClassIndex() {
    // Atomic, so two classes first asked about on different threads still get different numbers.
    static std::atomic<uint32_t> next{0};
    return next++;
}

bool ClassInfoBase::learnKinship(uint32_t index, bool yes) const {
    // New entries start at 0, "not asked yet": learning index 5 in a table of 2 grows it to 6 and
    // leaves 2 to 4 open.
    if (index >= kinship_.size()) kinship_.resize(index + 1, 0);
    kinship_[index] = yes ? 1 : -1;
    return yes;
}

const FieldInfo* ClassInfoBase::findField(std::string_view name) const {
    // Fields are searched in order of registration, so the first of two with the same name wins.
    for (const FieldInfo& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

const MethodInfo* ClassInfoBase::findMethod(std::string_view name) const {
    for (const MethodInfo& m : methods_)
        if (m.name == name) return &m;
    return nullptr;
}

void Registry::insert(std::unique_ptr<ClassInfoBase> info, bool byType) {
    // Checked before anything is stored, so a duplicate name leaves the registry unchanged.
    if (byName_.count(info->name())) throw std::logic_error("class registered twice: " + info->name());
    byName_[info->name()] = info.get();
    // A second name for the same C++ type replaces the first here, while both stay findable by
    // name.
    if (byType) byType_[info->type()] = info.get();
    // Comes last because the move empties info, which the lines above still read.
    classes_.push_back(std::move(info));
}

const ClassInfoBase* Registry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ClassInfoBase* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

}  // namespace rt
