#include "runtime/content/Content.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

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

std::string Content::resolve(std::string_view relative) const {
    if (relative.empty()) return {};
    fs::path rel(relative);
    if (rel.is_absolute() || rel.has_root_name()) return {};
    // Refuse any climb out of content/, however it is spelt.
    for (const fs::path& part : rel.lexically_normal())
        if (part == "..") return {};
    return (fs::path(root_) / rel.lexically_normal()).string();
}

bool Content::readText(std::string_view relative, std::string& out, std::string& error) const {
    std::string full = resolve(relative);
    if (full.empty()) {
        error = "the path must stay inside content/";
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
bool parseJson(const std::string& text, const std::string& file, json& out, Problems& problems) {
    try {
        out = json::parse(text);
        return true;
    } catch (const json::parse_error& e) {
        std::string msg = e.what();
        // nlohmann's message starts with "[json.exception.parse_error.101] parse error at ...".
        size_t colon = msg.find(": ", msg.find("parse error"));
        problems.add(file, lineColumn(text, e.byte > 0 ? e.byte - 1 : 0),
                     "broken JSON: " + (colon == std::string::npos ? msg : msg.substr(colon + 2)));
        return false;
    }
}
}  // namespace

bool Content::loadRuntimeSettings(RuntimeSettings& out, Problems& problems) {
    const std::string file = "runtime.json";
    settings_ = &out;
    std::string text, error;
    if (!readText(file, text, error)) return true;  // the defaults serve
    json j;
    if (!parseJson(text, file, j, problems)) return false;
    size_t before = problems.size();
    auto num = [&](const char* key, auto& dst) {
        if (auto v = j.find(key); v != j.end()) {
            if (v->is_number()) dst = v->get<std::remove_reference_t<decltype(dst)>>();
            else problems.add(file, key, "expected a number");
        }
    };
    num("fixedStep", out.fixedStep);
    num("maxStepsPerFrame", out.maxStepsPerFrame);
    num("maxFrameTime", out.maxFrameTime);
    if (auto v = j.find("gravity"); v != j.end()) {
        if (v->is_array() && v->size() == 2) out.gravity = {(*v)[0].get<float>(), (*v)[1].get<float>()};
        else problems.add(file, "gravity", "expected [x, y]");
    }
    if (auto v = j.find("neutralTag"); v != j.end() && v->is_string()) out.neutralTag = v->get<std::string>();
    if (auto v = j.find("layers"); v != j.end()) {
        if (!v->is_array() || v->size() > 32) problems.add(file, "layers", "expected a list of up to 32 layer names");
        else {
            out.layers.clear();
            for (const json& l : *v) out.layers.push_back(l.is_string() ? l.get<std::string>() : "");
        }
    }
    if (auto v = j.find("ignoredLayerPairs"); v != j.end() && v->is_array()) {
        for (const json& p : *v) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string()) {
                problems.add(file, "ignoredLayerPairs", "each entry is a pair of layer names");
                continue;
            }
            std::string a = p[0].get<std::string>(), b = p[1].get<std::string>();
            if (out.layerIndex(a) < 0 || out.layerIndex(b) < 0)
                problems.add(file, "ignoredLayerPairs", "unknown layer in [" + a + ", " + b + "]");
            out.ignoredLayerPairs.emplace_back(a, b);
        }
    }
    if (auto v = j.find("sortingLayers"); v != j.end()) {
        if (!v->is_array()) problems.add(file, "sortingLayers", "expected a list of sorting layer names, back to front");
        else {
            out.sortingLayers.clear();
            for (const json& l : *v) out.sortingLayers.push_back(l.is_string() ? l.get<std::string>() : "");
        }
    }
    if (out.fixedStep <= 0) problems.add(file, "fixedStep", "must be above 0");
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
    if (!parseJson(text, file, j, problems)) return false;
    auto list = j.find("scenes");
    if (!j.is_object() || list == j.end() || !list->is_array()) {
        problems.add(file, "", "expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}");
        return false;
    }
    size_t before = problems.size();
    scenes_.clear();
    for (size_t i = 0; i < list->size(); ++i) {
        const json& e = (*list)[i];
        std::string place = "scene #" + std::to_string(i);
        if (!e.is_object() || !e.contains("name") || !e.contains("file") || !e["name"].is_string() ||
            !e["file"].is_string()) {
            problems.add(file, place, "each scene needs a \"name\" and a \"file\"");
            continue;
        }
        SceneEntry s{e["name"].get<std::string>(), e["file"].get<std::string>()};
        if (resolve(s.file).empty()) problems.add(file, place, "the file '" + s.file + "' is outside content/");
        else if (!fs::exists(resolve(s.file))) problems.add(file, place, "the file '" + s.file + "' does not exist");
        for (const SceneEntry& o : scenes_)
            if (o.name == s.name) problems.add(file, place, "the scene name '" + s.name + "' is listed twice");
        scenes_.push_back(std::move(s));
    }
    return problems.size() == before;
}

bool Content::loadPrefabs(const RuntimeSettings& settings, Problems& problems) {
    settings_ = &settings;
    prefabs_.clear();
    size_t before = problems.size();
    fs::path dir = fs::path(root_) / "prefabs";
    std::vector<std::string> names;
    std::error_code ec;
    if (fs::is_directory(dir, ec))
        for (const auto& entry : fs::directory_iterator(dir, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    // Every template exists (empty) before any is parsed, so templates may name each
    // other in their settings, whatever the order.
    for (const std::string& n : names) {
        auto p = std::make_unique<PrefabDesc>();
        p->name = n;
        p->file = "prefabs/" + n + ".json";
        prefabs_.emplace(n, std::move(p));
    }
    std::map<std::string, int, std::less<>> state;  // 0 unparsed, 1 parsing, 2 done
    std::function<const PrefabDesc*(std::string_view, bool)> lookup = [&](std::string_view name,
                                                                         bool needParsed) -> const PrefabDesc* {
        auto it = prefabs_.find(name);
        if (it == prefabs_.end()) return nullptr;
        PrefabDesc& p = *it->second;
        if (!needParsed) return &p;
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
            else if (parseJson(text, p.file, j, problems)) {
                TreeParser parser(registry_, settings, lookup, p.file, problems);
                parser.parsePrefab(j, p);
            }
            st = 2;
        }
        return &p;
    };
    for (const std::string& n : names) lookup(n, true);
    return problems.size() == before;
}

const PrefabDesc* Content::prefab(std::string_view name) const {
    auto it = prefabs_.find(name);
    return it == prefabs_.end() ? nullptr : it->second.get();
}

std::vector<std::string> Content::prefabNames() const {
    std::vector<std::string> names;
    for (const auto& [n, p] : prefabs_) names.push_back(n);
    return names;
}

std::unique_ptr<ObjectTreeDesc> Content::parseScene(const SceneEntry& scene, Problems& problems) const {
    SceneParse parse(*this, scene, problems);
    while (parse.step()) {
    }
    return parse.take();
}

struct SceneParse::Work {
    json j;  // the file's JSON, then (for a map) the scene JSON made from it
    ReadContentFile read;
    std::unique_ptr<TiledMapConversion> conversion;
    json converted;
};

SceneParse::SceneParse(const Content& content, const SceneEntry& scene, Problems& problems)
    : content_(content), scene_(scene), problems_(problems), work_(std::make_unique<Work>()) {}

SceneParse::~SceneParse() = default;

bool SceneParse::step() {
    const std::string& file = scene_.file;
    switch (stage_) {
        case Stage::Read: {
            std::string text, error;
            if (!content_.readText(file, text, error)) {
                problems_.add(file, "", error);
                stage_ = Stage::Done;
            } else if (!parseJson(text, file, work_->j, problems_)) {
                stage_ = Stage::Done;
            } else {
                stage_ = Content::isMapFile(file) ? Stage::Convert : Stage::Describe;
            }
            break;
        }
        case Stage::Convert:
            if (!work_->conversion) {
                work_->read = [this](std::string_view rel, std::string& out, std::string& err) {
                    return content_.readText(rel, out, err);
                };
                work_->conversion = std::make_unique<TiledMapConversion>(work_->j, file, work_->read, problems_);
            }
            if (!work_->conversion->step(work_->converted)) {
                stage_ = work_->conversion->ok() ? Stage::Describe : Stage::Done;
                work_->conversion.reset();
                work_->j = std::move(work_->converted);
            }
            break;
        case Stage::Describe:
            desc_ = content_.parseSceneJson(work_->j, file, problems_);
            if (desc_) desc_->name = scene_.name;
            stage_ = Stage::Done;
            break;
        case Stage::Done: break;
    }
    if (stage_ == Stage::Done) work_.reset();
    return stage_ != Stage::Done;
}

std::unique_ptr<ObjectTreeDesc> SceneParse::take() { return std::move(desc_); }

bool Content::isMapFile(std::string_view file) {
    return file.size() > 4 && file.substr(file.size() - 4) == ".tmj";
}

std::unique_ptr<ObjectTreeDesc> Content::parseSceneText(std::string_view text, const std::string& file,
                                                        Problems& problems) const {
    json j;
    if (!parseJson(std::string(text), file, j, problems)) return nullptr;
    return parseSceneJson(j, file, problems);
}

std::unique_ptr<ObjectTreeDesc> Content::parseSceneJson(const json& j, const std::string& file,
                                                        Problems& problems) const {
    static const RuntimeSettings kDefaults;
    auto desc = std::make_unique<ObjectTreeDesc>();
    desc->file = file;
    size_t before = problems.size();
    auto lookup = [this](std::string_view name, bool) -> const PrefabDesc* { return prefab(name); };
    TreeParser parser(registry_, settings_ ? *settings_ : kDefaults, lookup, file, problems);
    json frameJson;
    std::optional<TreeParser::SceneFrame> frame;
    if (auto f = j.is_object() ? j.find("frame") : j.end(); f != j.end()) {
        std::string frameText, error;
        if (!f->is_string()) {
            problems.add(file, "frame", "\"frame\" must be the path of a frame file, e.g. \"frames/Level.json\"");
        } else if (!readText(f->get<std::string>(), frameText, error)) {
            problems.add(file, "frame", f->get<std::string>() + ": " + error);
        } else if (parseJson(frameText, f->get<std::string>(), frameJson, problems)) {
            frame.emplace(TreeParser::SceneFrame{frameJson, f->get<std::string>()});
        }
    }
    parser.parseScene(j, *desc, frame ? &*frame : nullptr);
    if (problems.size() != before) return nullptr;
    return desc;
}

}  // namespace rt
