// Turns the JSON of a scene or template file into an ObjectTreeDesc, checking every
// class, setting, type and reference against the class descriptions. Internal to the
// content loader.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "runtime/content/Content.h"

namespace rt {

class TreeParser {
public:
    // Finds a template by name, parsing it first if need be (nullptr: no such template).
    using PrefabLookup = std::function<const PrefabDesc*(std::string_view name, bool needParsed)>;

    TreeParser(const Registry& registry, const RuntimeSettings& settings, PrefabLookup prefabs, std::string file,
               Problems& problems);

    // Objects shared by several scenes (a level's interface, screens and sounds), from a
    // file of their own: {"objects": [...]}.
    struct SceneFrame {
        const nlohmann::json& root;
        std::string file;
    };

    // A scene file: {"frame": path, "objects": [...], "set": {id: {class: settings}}}.
    // A template file: one object.
    void parseScene(const nlohmann::json& root, ObjectTreeDesc& out, const SceneFrame* frame = nullptr);
    void parsePrefab(const nlohmann::json& root, ObjectTreeDesc& out);

private:
    struct Pending {
        int object;
        const nlohmann::json* components;
    };

    int parseObject(const nlohmann::json& j, int parent, const std::string& idPrefix, ObjectTreeDesc& out);
    // layer, position, rotation and scale of an object or an instance's root.
    void parsePlacement(const nlohmann::json& j, ObjectDesc& d, const std::string& where);
    int expandInstance(const nlohmann::json& j, int parent, const std::string& idPrefix, ObjectTreeDesc& out);
    void parseComponents(ObjectTreeDesc& out, int object, const nlohmann::json& list);
    bool parseSetting(const FieldInfo& f, const nlohmann::json& v, SettingValue& out, const std::string& place);
    void applyOverrides(ObjectTreeDesc& out, int object, const nlohmann::json& set, const std::string& place);
    void resolveReferences(ObjectTreeDesc& out);
    bool classIsA(const ClassInfoBase& cls, const FieldInfo& f);
    std::string placeOf(const ObjectTreeDesc& out, int object) const;
    void problem(const std::string& place, const std::string& message);
    // True when `text` has at most `longest` bytes; else a problem at `place`.
    bool fits(const std::string& text, std::size_t longest, const std::string& place);

    const Registry& registry_;
    const RuntimeSettings& settings_;
    PrefabLookup prefabs_;
    std::string file_;
    Problems& problems_;
    std::unordered_map<std::string, int> ids_;
    // Object references by id wait until every object of the file is known.
    struct RefFixup {
        int object;
        size_t component;
        size_t setting;
        std::vector<std::string> ids;  // one for a single reference
        std::string bindingTarget;     // for bindings
        std::string place;
        std::string file;  // the scene or its frame
    };
    std::vector<RefFixup> fixups_;
    std::unordered_map<const ClassInfoBase*, std::unordered_map<const FieldInfo*, bool>> isA_;
};

// "line 3, column 14" for a byte offset into text.
std::string lineColumn(std::string_view text, size_t byte);

}  // namespace rt
