// The game's content folder: runtime settings, the scene list, spawn templates and
// scene files. Every path in data is relative to content/ and may not leave it.
//
// Problems are collected, not thrown: a validation run reports every one of them with
// its file and place (object, component, field), and the game refuses only what it
// cannot load.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "runtime/content/SceneDesc.h"

namespace rt {

class ContentArrival;
class Registry;
struct RuntimeSettings;

struct Problem {
    std::string file;
    std::string place;  // e.g. "object 'player' > PlayerScript > movementSpeed"; may be empty
    std::string message;
    std::string text() const;
};

class Problems {
public:
    // A file name, place or message too long to read (a damaged list, a hostile name
    // quoted whole) is cut short.
    void add(std::string file, std::string place, std::string message) {
        list_.push_back(made(std::move(file), std::move(place), std::move(message)));
    }
    const std::vector<Problem>& list() const { return list_; }
    bool empty() const { return list_.empty(); }
    size_t size() const { return list_.size(); }
    void append(const Problems& o) {
        list_.insert(list_.end(), o.list_.begin(), o.list_.end());
        warnings_.insert(warnings_.end(), o.warnings_.begin(), o.warnings_.end());
    }
    // What the game reads all the same, as it always has (a key given twice: the last one
    // counts), but a validation run refuses. Not counted by size() or empty().
    void warn(std::string file, std::string place, std::string message) {
        warnings_.push_back(made(std::move(file), std::move(place), std::move(message)));
    }
    const std::vector<Problem>& warnings() const { return warnings_; }
    // The warnings become problems, after those found so far (a validation run).
    void refuseWarnings() {
        list_.insert(list_.end(), warnings_.begin(), warnings_.end());
        warnings_.clear();
    }

private:
    static Problem made(std::string file, std::string place, std::string message) {
        return {cut(std::move(file), 160), cut(std::move(place), 160), cut(std::move(message), 1000)};
    }
    static std::string cut(std::string s, size_t longest) {
        if (s.size() <= longest) return s;
        size_t at = longest;  // on a character boundary of UTF-8
        while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
        return s.substr(0, at) + "...";
    }
    std::vector<Problem> list_;
    std::vector<Problem> warnings_;
};

struct SceneEntry {
    std::string name;
    std::string file;  // relative to content/
};

class Content {
public:
    Content(std::string root, const Registry& registry);
    ~Content();

    const std::string& root() const { return root_; }
    const Registry& registry() const { return registry_; }
    // Files that come after start-up (runtime/content/ContentArrival.h); null when all
    // of content/ is here from the start. Set before the scene list is loaded.
    void setArrival(ContentArrival* arrival) { arrival_ = arrival; }
    ContentArrival* arrival() const { return arrival_; }
    // The full path of a file given relative to content/, or "" when the path is
    // absolute or climbs out of content/.
    std::string resolve(std::string_view relative) const;
    bool readText(std::string_view relative, std::string& out, std::string& error) const;
    // The files of a folder of content/ (and of its subfolders when `recursive`) whose
    // names end in `extension`, relative to content/ and sorted. What cannot be listed or
    // followed (a link in a loop, a folder that cannot be read) is a problem naming the
    // file and the reason; the rest are listed. A missing folder holds no files.
    std::vector<std::string> listFiles(std::string_view folder, std::string_view extension, bool recursive,
                                       Problems& problems) const;

    // content/runtime.json (missing file: the defaults).
    bool loadRuntimeSettings(RuntimeSettings& out, Problems& problems);
    // content/scenes.json.
    bool loadSceneList(Problems& problems);
    // Every content/prefabs/*.json, parsed and checked once at start-up; templates are
    // read-only afterwards, so scenes may be parsed on another thread.
    bool loadPrefabs(const RuntimeSettings& settings, Problems& problems);

    const std::vector<SceneEntry>& scenes() const { return scenes_; }
    const PrefabDesc* prefab(std::string_view name) const;
    std::vector<std::string> prefabNames() const;

    // Thread-safe once the templates are loaded. All of SceneParse's stages at once.
    std::unique_ptr<ObjectTreeDesc> parseScene(const SceneEntry& scene, Problems& problems) const;
    // Parses scene-shaped JSON text (tests, tools).
    std::unique_ptr<ObjectTreeDesc> parseSceneText(std::string_view text, const std::string& file,
                                                   Problems& problems) const;

    // A scene file that is a Tiled map (.tmj) rather than scene JSON.
    static bool isMapFile(std::string_view file);

private:
    friend class SceneParse;
    std::unique_ptr<ObjectTreeDesc> parseSceneJson(const nlohmann::json& j, const std::string& file,
                                                   Problems& problems) const;

    std::string root_;
    const Registry& registry_;
    const RuntimeSettings* settings_ = nullptr;
    ContentArrival* arrival_ = nullptr;
    std::vector<SceneEntry> scenes_;
    std::map<std::string, std::unique_ptr<PrefabDesc>, std::less<>> prefabs_;
};

// A scene parsed a step at a time, so that a load on the game thread can spread its work
// over frames (no step of the longest level takes more than a few milliseconds). Its
// stages, in order:
//   Read      the file is read and its JSON parsed (one step);
//   Convert   a Tiled map becomes scene JSON, a step per top-level layer (none for
//             scene JSON);
//   Describe  the scene's description is made, with its frame and templates (one step).
// The result is the same as Content::parseScene's, which runs every step at once.
class SceneParse {
public:
    enum class Stage { Read, Convert, Describe, Done };

    // Problems are added to `problems` as the steps find them; both must outlive this.
    SceneParse(const Content& content, const SceneEntry& scene, Problems& problems);
    ~SceneParse();
    SceneParse(const SceneParse&) = delete;
    SceneParse& operator=(const SceneParse&) = delete;

    Stage stage() const { return stage_; }
    // Runs the next step; false once the parse is done (or has failed).
    bool step();
    // Runs the steps left in this stage, if the parse is in it.
    void finish(Stage stage) {
        while (stage_ == stage) step();
    }
    // The description once done; null when the scene had problems.
    std::unique_ptr<ObjectTreeDesc> take();

private:
    struct Work;
    const Content& content_;
    const SceneEntry& scene_;
    Problems& problems_;
    std::unique_ptr<Work> work_;
    Stage stage_ = Stage::Read;
    std::unique_ptr<ObjectTreeDesc> desc_;
};

}  // namespace rt
