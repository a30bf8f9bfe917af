/*
 * Turns the files of the content folder into settings, a scene list, templates and scene
 * descriptions. File text comes in through readText, which asks resolve to keep the path inside
 * the root, and parseContentJson makes JSON of it for the loaders. Settings and templates are to
 * be loaded before scenes, because parseSceneJson reads both through settings_ and prefabs_.
 * SceneParse is a small state machine over the same private helpers, and parseScene simply runs it
 * to its end.
 */
#include "runtime/content/Content.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "runtime/content/ContentArrival.h"
#include "runtime/content/ContentJson.h"
#include "runtime/content/TiledMap.h"
#include "runtime/content/TreeParser.h"
#include "runtime/core/World.h"

namespace rt {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Problem::text() const {
    std::string s = file;
    if (!place.empty()) s += ": " + place;
    return s + ": " + message;
}

Content::Content(std::string root, const Registry& registry) : root_(std::move(root)), registry_(registry) {}
Content::~Content() = default;

// Two checks in turn: the spelling of the path, then the place it really leads to. "a/../b"
// normalises to "b" and passes, while "a/../../b" becomes "../b" and is refused. The root name is
// tested apart from is_absolute because a Windows path such as "C:x" has a drive and is still
// relative. The result is the path as asked for, with links not replaced.
std::string Content::resolve(std::string_view relative) const {
    if (relative.empty()) return {};
    fs::path rel(relative);
    if (rel.is_absolute() || rel.has_root_name()) return {};
    // Refuse any climb out of content/, however it is spelt.
    for (const fs::path& part : rel.lexically_normal())
        if (part == "..") return {};
    fs::path full = fs::path(root_) / rel.lexically_normal();
    // A link inside content/ may point anywhere: judge where the file really is.
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(full, ec);
    if (ec) return full.string();  // cannot be followed; opening it fails with the reason
    fs::path base = fs::weakly_canonical(root_, ec);
    if (ec) return full.string();
    // A trailing slash leaves an empty last element, which would match nothing in the real path
    // and so refuse every file.
    if (!base.has_filename()) base = base.parent_path();  // "content/" names the folder too
    // Compared element by element, not as text: with the base "/g/content", the path
    // "/g/content2/x" differs at the last base element and is refused, though its text begins the
    // same.
    auto mismatch = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    if (mismatch.first != base.end()) return {};
    return full.string();
}

bool Content::readText(std::string_view relative, std::string& out, std::string& error) const {
    std::string full = resolve(relative);
    if (full.empty()) {
        error = "the path must stay inside content/";
        return false;
    }
    // Only a plain file of a sane size: a folder reads as nothing, a pipe would never end.
    std::error_code ec;
    // status follows links, so a link to a plain file counts as one.
    const fs::file_status st = fs::status(full, ec);
    if (ec || !fs::is_regular_file(st)) {
        // A missing file can set ec too, so that code is set apart and ends in the plain message,
        // while other errors quote the system's reason.
        error = ec && ec != std::errc::no_such_file_or_directory ? "cannot open the file (" + ec.message() + ")"
                : fs::exists(st)                                 ? "not a plain file"
                                                                 : "cannot open the file";
        return false;
    }
    if (const auto size = fs::file_size(full, ec); !ec && size > kMaxJsonBytes) {
        error = "the file is " + std::to_string(size >> 20) + " MB; content files stay under " +
                std::to_string(kMaxJsonBytes >> 20) + " MB";
        return false;
    }
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

namespace {
// Walks a folder with either iterator; every call takes an error code, so nothing throws.
template <class Iterator>
void listWith(const fs::path& dir, const std::string& folder, std::string_view extension,
              std::vector<std::string>& files, Problems& problems) {
    std::error_code ec;
    Iterator it(dir, ec);
    if (ec) problems.add(folder, "", "cannot list the folder (" + ec.message() + ")");
    // increment reports through ec, so a failure partway ends the loop; the files found until then
    // stay in the list and the failure is reported below.
    for (; !ec && it != Iterator(); it.increment(ec)) {
        // generic_string writes forward slashes on every platform, so the names match the paths
        // used in content data.
        const std::string file = folder + "/" + it->path().lexically_relative(dir).generic_string();
        if (it->path().extension() != extension) continue;
        // An error code of its own: the loop stops on ec, and one unreadable entry must not end
        // the walk.
        std::error_code fileError;
        if (it->is_regular_file(fileError)) files.push_back(file);
        else if (fileError) problems.add(file, "", "cannot read the file (" + fileError.message() + ")");
    }
    if (ec) problems.add(folder, "", "cannot list all of the folder (" + ec.message() + ")");
}
}  // namespace

std::vector<std::string> Content::listFiles(std::string_view folder, std::string_view extension, bool recursive,
                                            Problems& problems) const {
    const fs::path dir = fs::path(root_) / folder;
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        if (ec && ec != std::errc::no_such_file_or_directory)
            problems.add(std::string(folder), "", "cannot open the folder (" + ec.message() + ")");
        return files;
    }
    if (recursive) listWith<fs::recursive_directory_iterator>(dir, std::string(folder), extension, files, problems);
    else listWith<fs::directory_iterator>(dir, std::string(folder), extension, files, problems);
    // Directory iterators promise no order; sorting gives the same load order, and the same order
    // of problems, on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

bool Content::loadRuntimeSettings(RuntimeSettings& out, Problems& problems) {
    const std::string file = "runtime.json";
    // Kept as a pointer, not a copy, so `out` must live as long as scenes are parsed with this
    // Content. It is set before the file is read, so it also holds when the defaults serve.
    settings_ = &out;
    std::string text, error;
    if (!readText(file, text, error)) return true;  // the defaults serve
    json j;
    if (!parseContentJson(text, file, j, problems)) return false;
    // The list may already hold problems from earlier loads, so success means that it did not
    // grow, not that it is empty.
    size_t before = problems.size();
    if (!j.is_object()) {
        problems.add(file, "", "expected an object of settings, e.g. {\"fixedStep\": 0.02}");
        return false;
    }
    // Each setting within what the loop and the physics can take; a bad one keeps its default.
    auto number = [&](const char* key, double lo, double hi, const char* range, auto& dst) {
        auto v = j.find(key);
        if (v == j.end()) return;
        using T = std::remove_reference_t<decltype(dst)>;
        bool ok = v->is_number() && v->get<double>() >= lo && v->get<double>() <= hi;
        // A whole-number setting also refuses fractions: 2.0 passes and 2.5 does not. The test is
        // on the value, so it does not matter whether the JSON wrote an integer or a decimal.
        if constexpr (std::is_integral_v<T>) ok = ok && v->get<double>() == std::floor(v->get<double>());
        if (ok) dst = static_cast<T>(v->get<double>());
        else problems.add(file, key, std::string("expected ") + range + ", got " + excerpt(*v));
    };
    number("fixedStep", 0.001, 0.1, "seconds from 0.001 to 0.1", out.fixedStep);
    number("maxStepsPerFrame", 1, 100, "a whole number from 1 to 100", out.maxStepsPerFrame);
    number("maxFrameTime", 0.001, 10, "seconds from 0.001 to 10", out.maxFrameTime);
    if (auto v = j.find("gravity"); v != j.end()) {
        // Both axes are read into a local first, so a bad second number cannot leave gravity half
        // changed. axis indexes into the array, so the size test must come before it.
        float g[2] = {0, 0};
        auto axis = [&](size_t i) {
            return floatValue((*v)[i], g[i]) && std::fabs(g[i]) <= 1000.0f;
        };
        if (v->is_array() && v->size() == 2 && axis(0) && axis(1)) out.gravity = {g[0], g[1]};
        else problems.add(file, "gravity", "expected [x, y] in units per second squared, each within 1000, got " +
                                               excerpt(*v));
    }
    auto names = [&](const char* key, const char* what, size_t most, std::vector<std::string>& dst) {
        auto v = j.find(key);
        if (v == j.end()) return;
        bool ok = v->is_array() && v->size() >= 1 && v->size() <= most;
        for (size_t i = 0; ok && i < v->size(); ++i) ok = (*v)[i].is_string();
        if (!ok) {
            problems.add(file, key, std::string("expected ") + what + ", got " + excerpt(*v));
            return;
        }
        for (const json& l : *v)
            if (std::string why = tooLong(l.get_ref<const std::string&>(), kMaxNameLength); !why.empty()) {
                problems.add(file, key, why);
                return;
            }
        // Cleared only after each entry has passed, so a bad list leaves the defaults whole.
        dst.clear();
        for (const json& l : *v) dst.push_back(l.get<std::string>());
    };
    if (auto v = j.find("neutralTag"); v != j.end()) {
        if (!v->is_string()) problems.add(file, "neutralTag", "expected a tag name, got " + excerpt(*v));
        else if (std::string why = tooLong(v->get_ref<const std::string&>(), kMaxNameLength); !why.empty())
            problems.add(file, "neutralTag", why);
        else out.neutralTag = v->get<std::string>();
    }
    // Must come before ignoredLayerPairs, whose names are checked with out.layerIndex.
    names("layers", "a list of 1 to 32 layer names", 32, out.layers);
    if (auto v = j.find("ignoredLayerPairs"); v != j.end()) {
        if (!v->is_array()) problems.add(file, "ignoredLayerPairs", "expected a list of pairs of layer names");
        else
            for (const json& p : *v) {
                if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string()) {
                    problems.add(file, "ignoredLayerPairs", "each entry is a pair of layer names");
                    continue;
                }
                std::string a = p[0].get<std::string>(), b = p[1].get<std::string>();
                if (out.layerIndex(a) < 0 || out.layerIndex(b) < 0)
                    problems.add(file, "ignoredLayerPairs",
                                 "unknown layer in [" + excerptText(a) + ", " + excerptText(b) + "]");
                out.ignoredLayerPairs.emplace_back(a, b);
            }
    }
    names("sortingLayers", "a list of sorting layer names, back to front", 1000, out.sortingLayers);
    return problems.size() == before;
}

bool Content::loadSceneList(Problems& problems) {
    const std::string file = "scenes.json";
    std::string text, error;
    if (!readText(file, text, error)) {
        problems.add(file, "", error);
        return false;
    }
    json j;
    if (!parseContentJson(text, file, j, problems)) return false;
    // On a value that is not an object, find returns end(), so it may run before the type is
    // tested.
    auto list = j.find("scenes");
    if (!j.is_object() || list == j.end() || !list->is_array()) {
        problems.add(file, "", "expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}");
        return false;
    }
    size_t before = problems.size();
    scenes_.clear();
    struct Listing {
        size_t first, count;  // the entry that lists a name first, and how many do
    };
    std::map<std::string, Listing, std::less<>> listings;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& e = (*list)[i];
        std::string place = "scene #" + std::to_string(i);
        if (!e.is_object() || !e.contains("name") || !e.contains("file") || !e["name"].is_string() ||
            !e["file"].is_string()) {
            problems.add(file, place, "each scene needs a \"name\" and a \"file\"");
            // A skipped entry is missing from scenes_, so the number in a place counts entries of
            // the file and may differ from the index in scenes().
            continue;
        }
        SceneEntry s{e["name"].get<std::string>(), e["file"].get<std::string>()};
        const std::string shown = excerptText(s.file);
        std::error_code ec;
        if (resolve(s.file).empty()) problems.add(file, place, "the file '" + shown + "' is outside content/");
        else if (!fs::exists(resolve(s.file), ec) && !(arrival_ && arrival_->willCome(s.file)))
            problems.add(file, place,
                         "the file '" + shown + "' " + (ec ? "cannot be read (" + ec.message() + ")" : "does not exist"));
        // try_emplace inserts only at the first sight of a name, and the count rises each time.
        // The names A, B, A give A the listing {0, 2}, hence one problem, at scene #0.
        ++listings.try_emplace(s.name, Listing{i, 0}).first->second.count;
        scenes_.push_back(std::move(s));
    }
    // Once per name, at its first entry, however often it is repeated.
    for (const auto& [name, listing] : listings)
        if (listing.count > 1)
            problems.add(file, "scene #" + std::to_string(listing.first),
                         "the scene name '" + excerptText(name) + "' is listed " + std::to_string(listing.count) +
                             " times");
    return problems.size() == before;
}

bool Content::loadPrefabs(const RuntimeSettings& settings, Problems& problems) {
    // As in loadRuntimeSettings, only the address is kept, so the settings must outlive later
    // scene parsing.
    settings_ = &settings;
    prefabs_.clear();
    size_t before = problems.size();
    std::vector<std::string> names;
    // The template's name is the file name without its extension: "prefabs/Crate.json" gives
    // "Crate".
    for (const std::string& file : listFiles("prefabs", ".json", false, problems))
        names.push_back(fs::path(file).stem().string());
    // Every template exists (empty) before any is parsed, so templates may name each
    // other in their settings, whatever the order.
    for (const std::string& n : names) {
        auto p = std::make_unique<PrefabDesc>();
        p->name = n;
        p->file = "prefabs/" + n + ".json";
        prefabs_.emplace(n, std::move(p));
    }
    std::map<std::string, int, std::less<>> state;  // 0 unparsed, 1 parsing, 2 done
    // Finds a template, parsing it first when needParsed is set, so nested templates are parsed on
    // demand, depth first. If parsing A asks for B, B goes from 0 to 2 inside A's parse, and the
    // loop below then finds B done. If B asks for A in turn, A is still at 1, which is reported as
    // a cycle and answered with null. It is a std::function because the lambda hands itself to the
    // parser, which a lambda held by auto could not do.
    std::function<const PrefabDesc*(std::string_view, bool)> lookup = [&](std::string_view name,
                                                                         bool needParsed) -> const PrefabDesc* {
        auto it = prefabs_.find(name);
        if (it == prefabs_.end()) return nullptr;
        PrefabDesc& p = *it->second;
        if (!needParsed) return &p;
        // This reference is used again after the nested lookups, which add entries to the map;
        // std::map keeps it valid through insertions.
        int& st = state[std::string(name)];
        if (st == 1) {
            problems.add(p.file, "", "the template contains itself (through nested templates)");
            return nullptr;
        }
        if (st == 0) {
            st = 1;
            std::string text, error;
            json j;
            if (!readText(p.file, text, error)) problems.add(p.file, "", error);
            else if (parseContentJson(text, p.file, j, problems)) {
                TreeParser parser(registry_, settings, lookup, p.file, problems);
                parser.parsePrefab(j, p);
            }
            // Done even when reading or parsing failed, so a broken template named by several
            // others is reported once, not at every use.
            st = 2;
        }
        return &p;
    };
    for (const std::string& n : names) lookup(n, true);
    return problems.size() == before;
}

// Null for an unknown name. The pointer stays good until loadPrefabs runs again, which clears the
// map.
const PrefabDesc* Content::prefab(std::string_view name) const {
    auto it = prefabs_.find(name);
    return it == prefabs_.end() ? nullptr : it->second.get();
}

std::vector<std::string> Content::prefabNames() const {
    std::vector<std::string> names;
    for (const auto& [n, p] : prefabs_) names.push_back(n);
    return names;
}

// Null when the scene had problems; the reasons are then in `problems`.
std::unique_ptr<ObjectTreeDesc> Content::parseScene(const SceneEntry& scene, Problems& problems) const {
    SceneParse parse(*this, scene, problems);
    while (parse.step()) {
    }
    return parse.take();
}

// What only the parse itself needs, kept apart so that step can free it at the end. conversion is
// built from j and read, which are declared before it and are therefore destroyed after it.
struct SceneParse::Work {
    json j;  // the file's JSON, then (for a map) the scene JSON made from it
    ReadContentFile read;
    std::unique_ptr<TiledMapConversion> conversion;
    json converted;
};

// The scene entry is kept by reference as well: reloading the scene list while a parse is under
// way would leave it dangling.
SceneParse::SceneParse(const Content& content, const SceneEntry& scene, Problems& problems)
    : content_(content), scene_(scene), problems_(problems), work_(std::make_unique<Work>()) {}

// Defined here because unique_ptr can destroy a Work only where the type is complete.
SceneParse::~SceneParse() = default;

// One call does one unit of work: the whole of Read or Describe, or one step of a map's
// conversion. Failure jumps to Done with desc_ still null, so take tells the caller whether it
// worked.
bool SceneParse::step() {
    const std::string& file = scene_.file;
    switch (stage_) {
        case Stage::Read: {
            std::string text, error;
            if (!content_.readText(file, text, error)) {
                problems_.add(file, "", error);
                stage_ = Stage::Done;
            } else if (!parseContentJson(text, file, work_->j, problems_)) {
                stage_ = Stage::Done;
            } else {
                stage_ = Content::isMapFile(file) ? Stage::Convert : Stage::Describe;
            }
            break;
        }
        case Stage::Convert:
            if (!work_->conversion) {
                // Capturing this is sound because a SceneParse can be neither copied nor moved.
                work_->read = [this](std::string_view rel, std::string& out, std::string& err) {
                    return content_.readText(rel, out, err);
                };
                work_->conversion = std::make_unique<TiledMapConversion>(work_->j, file, work_->read, problems_);
            }
            // False means the conversion has finished, well or not; ok() tells which. The call
            // that creates the conversion also runs its first step.
            if (!work_->conversion->step(work_->converted)) {
                stage_ = work_->conversion->ok() ? Stage::Describe : Stage::Done;
                // Dropped before j is freed, since it was built from j. j then takes the converted
                // scene, so Describe reads the same member for both kinds of file.
                work_->conversion.reset();
                freeJson(work_->j);  // the map
                work_->j = std::move(work_->converted);
            }
            break;
        case Stage::Describe:
            // Null when anything was wrong. The scene's name comes from the scene list.
            desc_ = content_.parseSceneJson(work_->j, file, problems_);
            if (desc_) desc_->name = scene_.name;
            stage_ = Stage::Done;
            break;
        case Stage::Done: break;
    }
    // Frees the JSON as soon as it is no longer needed. A further call to step meets only the Done
    // case, which leaves work_ alone, and returns false again.
    if (stage_ == Stage::Done) work_.reset();
    return stage_ != Stage::Done;
}

// Hands over ownership, so a second call gives null, as does a call before the parse is done.
std::unique_ptr<ObjectTreeDesc> SceneParse::take() { return std::move(desc_); }

// The name must be longer than the extension, so ".tmj" alone is no map. Case counts: "Level.TMJ"
// is taken for scene JSON.
bool Content::isMapFile(std::string_view file) {
    return file.size() > 4 && file.substr(file.size() - 4) == ".tmj";
}

// The text must be scene JSON, whatever the name: `file` labels the problems and the description,
// and a .tmj name starts no conversion here.
std::unique_ptr<ObjectTreeDesc> Content::parseSceneText(std::string_view text, const std::string& file,
                                                        Problems& problems) const {
    json j;
    if (!parseContentJson(text, file, j, problems)) return nullptr;
    return parseSceneJson(j, file, problems);
}

std::unique_ptr<ObjectTreeDesc> Content::parseSceneJson(const json& j, const std::string& file,
                                                        Problems& problems) const {
    // Serves when no settings were loaded, for example when a tool parses text on a bare Content.
    static const RuntimeSettings kDefaults;
    auto desc = std::make_unique<ObjectTreeDesc>();
    desc->file = file;
    size_t before = problems.size();
    // The flag can be ignored because loadPrefabs has already parsed the templates. This lookup
    // only reads, which is what lets scenes be parsed on another thread.
    auto lookup = [this](std::string_view name, bool) -> const PrefabDesc* { return prefab(name); };
    TreeParser parser(registry_, settings_ ? *settings_ : kDefaults, lookup, file, problems);
    // Declared outside the if below so that it is still alive when parseScene runs.
    json frameJson;
    std::optional<TreeParser::SceneFrame> frame;
    if (auto f = j.is_object() ? j.find("frame") : j.end(); f != j.end()) {
        std::string frameText, error;
        if (!f->is_string()) {
            problems.add(file, "frame", "\"frame\" must be the path of a frame file, e.g. \"frames/Level.json\"");
        } else if (!readText(f->get<std::string>(), frameText, error)) {
            problems.add(file, "frame", f->get<std::string>() + ": " + error);
        } else if (parseContentJson(frameText, f->get<std::string>(), frameJson, problems)) {
            frame.emplace(TreeParser::SceneFrame{frameJson, f->get<std::string>()});
        }
    }
    // Runs even when the frame was refused, with null in its place, so the scene's own problems
    // are reported in the same pass. The check below then refuses the scene for either.
    parser.parseScene(j, *desc, frame ? &*frame : nullptr);
    if (problems.size() != before) return nullptr;
    return desc;
}

}  // namespace rt
