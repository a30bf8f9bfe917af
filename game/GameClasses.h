// Every component class of the game, registered under its scene-data name. This is the
// one table: a class missing here cannot appear in a scene.
#pragma once

namespace rt {
class Registry;
}

void registerGameClasses(rt::Registry& registry);
