// What the three sound banks share: clips kept at class level (one set per bank class,
// kept from scene to scene), the bank's sound player, and the play-by-name procedure.
// Each bank class lists its own slots and sound table as literals in its own file.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "runtime/audio/Audio.h"
#include "runtime/core/World.h"

namespace soundbank {

// One clip slot: its name and the clip resource it loads.
struct Slot {
    std::string_view name;
    const char* resource;
};

// One row of a bank's sound table: the name callers use, the slot it plays, its volume.
struct Row {
    std::string_view sound;
    size_t slot;
    float volume;
};

// The class-level state of one bank class. It lives in the world, which outlives every
// scene of a run; each new world (a test) starts with empty banks.
struct State {
    std::array<rt::ClipRef, 9> clips;  // the largest bank has nine slots
    rt::Ref<rt::SoundPlayer> audioSrc;
};

template <class Bank>
struct StateOf : rt::WorldState {
    explicit StateOf(rt::World&) {}
    State state;
};

template <class Bank>
State& stateOf(rt::World& world) {
    return world.state<StateOf<Bank>>().state;
}

// A bank's onBegin: loads every slot's clip (a clip whose file is missing leaves its
// slot empty, and is reported once) and takes the sound player of the bank's object.
void load(rt::Component& bank, State& state, std::span<const Slot> slots);

// PlaySound: silent when the bank has no enabled sound player or the name is not in its
// table (exact, case-sensitive); otherwise sets the player's volume to the row's and
// plays the clip once over whatever is playing, panned by where `source` is on the
// screen (none: in the middle).
void play(State& state, std::span<const Row> rows, std::string_view sound, std::string_view bankName,
          const rt::GameObject* source = nullptr);

}  // namespace soundbank
