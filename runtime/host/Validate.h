// `mirage --validate`: loads every scene and template and reports every problem with
// its file and place.
#pragma once

#include "runtime/content/Content.h"

namespace rt {
// Adds the problems of every scene in the list to `problems` (templates and the lists
// themselves are checked when the engine boots). Also checks that every scene name a
// binding hands to a method that takes one is in the scene list, every picture's and
// sound's header (runtime/host/MediaChecks.h), and that the JSON files only drawing and
// ads read (sprite sidecars, the font, ads.json) are whole. The validator is strict: the
// warnings in `problems` (a key given twice), its own and those of the boot, become
// problems.
void validateScenes(const Content& content, Problems& problems);
}  // namespace rt
