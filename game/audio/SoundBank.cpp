/*
 * Loads and plays clips for the bank classes, which supply their tables and class-level state.
 * load checks that a file exists or is on its way, stores clip names by slot position and takes
 * the bank's sound player. play then turns a sound name into a row, and the row into a clip and
 * volume, so load has to run first.
 */
#include "game/audio/SoundBank.h"

#include "runtime/content/Content.h"
#include "runtime/content/ContentArrival.h"
#include "runtime/core/GameObject.h"

#include <cstdio>
#include <filesystem>

namespace soundbank {

namespace {
// A file still being downloaded (a browser's content comes after start-up) counts: the
// banks keep their clips across scenes, and it is here by the time a level plays.
bool clipFileExists(rt::World& world, const char* resource) {
    rt::Content& content = world.content();
    const rt::ContentArrival* arrival = content.arrival();
    for (const char* pattern : {"sounds/%s.wav", "sounds/%s.ogg", "music/%s.ogg"}) {
        char path[128];
        std::snprintf(path, sizeof path, pattern, resource);
        if (std::filesystem::exists(content.resolve(path)) || (arrival && arrival->willCome(path))) return true;
    }
    return false;
}
}  // namespace

void load(rt::Component& bank, State& state, std::span<const Slot> slots) {
    rt::World& world = bank.world();
    for (size_t i = 0; i < slots.size() && i < state.clips.size(); ++i) {
        bool found = false;
        world.guarded(bank, [&] { found = clipFileExists(world, slots[i].resource); });
        if (found) {
            state.clips[i].name = slots[i].resource;
        } else {
            // Cleared because the state outlives scenes and could still hold a clip from an
            // earlier load.
            state.clips[i] = {};
            world.log().warn(std::string("sound clip '") + slots[i].resource + "' for " + bank.classInfo().name() +
                             "." + std::string(slots[i].name) + " is missing (content/sounds/" + slots[i].resource +
                             ".wav)");
        }
    }
    // Taken again on each load, since the previous scene's sound player may be gone while the
    // state lives on.
    state.audioSrc = bank.getComponent<rt::SoundPlayer>();
}

void play(State& state, std::span<const Row> rows, std::string_view sound, std::string_view bankName,
          const rt::GameObject* source) {
    rt::SoundPlayer* player = state.audioSrc.get();
    if (!player || !player->enabled()) return;
    for (const Row& row : rows) {
        if (sound != row.sound) continue;
        // For "gun_1" in the player's bank this sets 0.6 and plays clips[0]. The first matching
        // row ends the search.
        player->volume = row.volume;
        player->playOneShot(state.clips[row.slot], 1.0f, bankName, row.sound, source);
        return;
    }
}

}  // namespace soundbank
