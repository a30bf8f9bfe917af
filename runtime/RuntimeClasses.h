// The runtime's own component classes, registered under the names scene data uses.
#pragma once

namespace rt {
class Registry;
void registerRuntimeClasses(Registry& registry);
}  // namespace rt
