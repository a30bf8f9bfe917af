// The digest of the content a scene plays from, so that a run can tell whether it meets
// the level it was played on. It covers every data file of content/ (.json, .tmj, .tsj,
// .tsx: scenes, maps, tilesets, templates, animations, runtime settings, the scene list),
// by path and bytes in path order, except the other scenes' own files of the scene list:
// a changed template changes every level's digest, a changed map only its own. Pictures,
// sounds and music are left out; their names and sizes come from the data files.
#pragma once

#include <cstdint>
#include <string>

namespace rt {

class Content;

// False with the reason when the scene is not in the list or a file cannot be read.
bool contentDigest(const Content& content, const std::string& scene, uint64_t& digest, std::string& error);

}  // namespace rt
