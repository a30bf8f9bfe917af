// Every component class of the game, registered under the name scene data gives it and
// with a line saying what it is (`mirage --classes` lists both). This is the one table:
// a class missing here cannot appear in a scene. The goal flag and the level button
// register one preset per level, from their own per-level tables.
#pragma once

namespace rt {
class Registry;
}

void registerGameClasses(rt::Registry& registry);
