/*
 * Plays a bank's sounds by name: onBegin fills the clip state the world keeps for this class, and
 * the static PlaySound reads it, so callers need no component at hand.
 */
#include "game/audio/AudioManager.h"

#include "game/audio/SoundBank.h"

namespace {
// Slots in the order they load.
constexpr soundbank::Slot kSlots[] = {
    {"gun_1", "A_10"}, {"gun_2", "A_11"}, {"jumpsound", "A_12"}, {"SHeart", "A_03"}, {"coin", "A_04"},
    {"hit", "A_13"},   {"death", "A_14"}, {"button", "A_15"},    {"Door", "A_16"},
};
// The middle number is a position in kSlots, not in this table: "hit" stands fourth here but plays
// slot 5, A_13.
constexpr soundbank::Row kSounds[] = {
    {"gun_1", 0, 0.6f}, {"gun_2", 1, 0.6f}, {"jump", 2, 1.0f},   {"hit", 5, 1.0f},  {"death", 6, 1.0f},
    {"SHeart", 3, 1.0f}, {"coin", 4, 1.0f}, {"button", 7, 1.0f}, {"Door", 8, 1.0f},
};
}  // namespace

void AudioManager::onBegin() { soundbank::load(*this, soundbank::stateOf<AudioManager>(world()), kSlots); }

void AudioManager::PlaySound(rt::World& world, std::string_view clip) {
    soundbank::play(soundbank::stateOf<AudioManager>(world), kSounds, clip, "AudioManager");
}
