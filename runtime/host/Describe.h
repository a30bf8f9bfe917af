// A reference of every component class for level designers, made from the class
// descriptions themselves (so it is never out of step with the loader).
#pragma once

#include <string>

namespace rt {
class Content;
class Registry;
std::string describeClasses(const Registry& registry);

// Tiled's object types (an objecttypes.json for the project): one type per template,
// with a property "Class.setting" for every setting of its root's components, holding the
// template's value or the class's default. The map editor then offers the templates as
// object types and fills their properties in.
std::string tiledObjectTypes(const Content& content);
// A Tiled project for content/levels: it names the object types file and carries every
// component class as a class property type, so a map may also set a class's settings
// with one class-typed property.
std::string tiledProject(const Registry& registry);
}  // namespace rt
