/*
 * Checks animation content without playing it, adding what it finds to the caller's problem list.
 * One check parses the controller files themselves; the other looks at the Animators in an object
 * tree and tests that the file each one names exists, without opening it.
 */
#include "runtime/anim/AnimationChecks.h"

#include <algorithm>
#include <filesystem>

#include "runtime/anim/Animator.h"
#include "runtime/anim/Controller.h"

namespace rt {

namespace fs = std::filesystem;

void validateAnimations(const Content& content, const Registry& registry, Problems& problems) {
    fs::path dir = fs::path(content.root()) / "animations";
    std::vector<std::string> files;
    std::error_code ec;
    // The error code makes a missing animations folder count as having no files instead of
    // throwing.
    if (fs::is_directory(dir, ec))
        for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                files.push_back((fs::path("animations") / entry.path().lexically_relative(dir)).generic_string());
    // Directory iteration has no fixed order, so sorting keeps the report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        std::string text, error;
        if (!content.readText(file, text, error))
            problems.add(file, "", error);
        else
            parseController(text, file, registry, problems);
    }
}

void checkAnimatorControllers(const Content& content, const ObjectTreeDesc& desc, Problems& problems) {
    for (const ObjectDesc& o : desc.objects)
        for (const ComponentDesc& c : o.components) {
            if (c.cls->type() != typeid(Animator)) continue;
            std::string place = "object '" + (o.id.empty() ? o.name : o.id) + "' > " + c.cls->name() + ".controller";
            const std::string* name = nullptr;
            // The name stays null when the setting is absent or is not a string; both are reported
            // like an empty name.
            for (const SettingDesc& s : c.settings)
                if (s.field->name == "controller") name = std::get_if<std::string>(&s.value);
            if (!name || name->empty()) {
                problems.add(desc.file, place, "an Animator needs a controller");
                continue;
            }
            std::string full = content.resolve(controllerFile(*name));
            std::error_code ec;
            // A path that resolve turns into an empty string is reported like a missing file.
            if (full.empty() || !fs::is_regular_file(full, ec))
                problems.add(desc.file, place, "no controller file " + controllerFile(*name));
        }
}

}  // namespace rt
