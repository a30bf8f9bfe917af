// A reference of every component class for level designers, made from the class
// descriptions themselves (so it is never out of step with the loader).
#pragma once

#include <string>

namespace rt {
class Registry;
std::string describeClasses(const Registry& registry);
}  // namespace rt
