// `mirage --validate`'s look at the pictures and sounds: every PNG, WAV and Ogg file under
// content/ has its header read (never its pixels or samples, so the check stays quick)
// and checked as the game checks it before decoding.
#pragma once

#include "runtime/content/Content.h"

namespace rt {
// Adds a problem naming each picture or sound whose header is bad or over the limits.
void checkMediaHeaders(const Content& content, Problems& problems);
}  // namespace rt
