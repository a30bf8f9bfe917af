/*
 * Runs controller files through the parser and searches object trees for Animators whose
 * controller setting is empty or leads to no file. Both functions only add to the caller's problem
 * list and go on after a finding, so one run can report many mistakes.
 */
#include "runtime/anim/AnimationChecks.h"

#include <filesystem>

#include "runtime/anim/Animator.h"
#include "runtime/anim/Controller.h"

namespace rt {

namespace fs = std::filesystem;

void validateAnimations(const Content& content, const Registry& registry, Problems& problems) {
    for (const std::string& file : content.listFiles("animations", ".json", true, problems)) {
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
            for (const SettingDesc& s : c.settings)
                if (s.field->name == "controller") name = std::get_if<std::string>(&s.value);
            // The name is null when the setting is absent and empty when it is blank; both count
            // as no choice.
            if (!name || name->empty()) {
                problems.add(desc.file, place, "an Animator needs a controller");
                continue;
            }
            std::string full = content.resolve(controllerFile(*name));
            std::error_code ec;
            // An empty resolved path counts as a missing file. The error code overload reports
            // failures without throwing, and its message is added only when it says more than "not
            // found".
            if (full.empty() || !fs::is_regular_file(full, ec))
                problems.add(desc.file, place,
                             "no controller file " + controllerFile(*name) + (ec && ec != std::errc::no_such_file_or_directory ? " (" + ec.message() + ")" : ""));
        }
}

}  // namespace rt
