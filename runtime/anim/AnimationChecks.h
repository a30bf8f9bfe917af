// `mirage --validate` for animation: every controller file and every Animator's choice
// of controller, each problem with its file and place.
#pragma once

#include "runtime/content/Content.h"

namespace rt {

// Parses and checks every content/animations/**/*.json.
void validateAnimations(const Content& content, const Registry& registry, Problems& problems);

// Animators in a scene or template that name no controller or one whose file is not
// there.
void checkAnimatorControllers(const Content& content, const ObjectTreeDesc& desc, Problems& problems);

}  // namespace rt
