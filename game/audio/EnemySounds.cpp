/*
 * Plays enemy sounds by literal name from clips that onBegin loads into this class's own state.
 */
#include "game/audio/EnemySounds.h"

#include "game/audio/SoundBank.h"

namespace {
constexpr soundbank::Slot kSlots[] = {
    {"mummy", "A_17"}, {"soldier", "A_18"}, {"tb3ij", "A_19"}, {"soso", "A_20"}, {"missile", "A_21"}, {"bullet", "A_10"},
};
// The last three rows play at 0.8 along with "tb3ij"; "bullet" uses slot 5, A_10.
constexpr soundbank::Row kSounds[] = {
    {"mummy", 0, 1.0f}, {"soldier", 1, 1.0f}, {"tb3ij", 2, 0.8f}, {"soso", 3, 0.8f}, {"missile", 4, 0.8f}, {"bullet", 5, 0.8f},
};
}  // namespace

void EnemySounds::onBegin() { soundbank::load(*this, soundbank::stateOf<EnemySounds>(world()), kSlots); }

void EnemySounds::PlaySound(rt::World& world, std::string_view clip) {
    soundbank::play(soundbank::stateOf<EnemySounds>(world), kSounds, clip, "EnemySounds");
}
