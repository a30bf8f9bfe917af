/*
 * Plays a bank's sounds by name from clips that onBegin loads; until a bank object has begun, the
 * state holds no sound player and PlaySound stays silent.
 */
#include "game/audio/AudioPickUp.h"

#include "game/audio/SoundBank.h"

namespace {
// Order matters, as kSounds refers to these by position: "coin" is slot 5, A_04. Nine entries fill
// State::clips.
constexpr soundbank::Slot kSlots[] = {
    {"gun_1", "A_01"},   {"gun_2", "A_02"}, {"rpg", "A_06"},      {"SHeart", "A_03"}, {"diamond", "A_05"},
    {"coin", "A_04"},    {"rpgrelees", "A_07"}, {"LevelWin", "A_08"}, {"spring", "A_09"},
};
constexpr soundbank::Row kSounds[] = {
    {"gun_1", 0, 1.0f},     {"gun_2", 1, 1.0f},    {"rpg", 2, 1.0f},      {"SHeart", 3, 1.0f}, {"diamond", 4, 1.0f},
    {"coin", 5, 1.0f},      {"rpgrelees", 6, 1.0f}, {"LevelWin", 7, 1.0f}, {"spring", 8, 1.0f},
};
}  // namespace

void AudioPickUp::onBegin() { soundbank::load(*this, soundbank::stateOf<AudioPickUp>(world()), kSlots); }

void AudioPickUp::PlaySound(rt::World& world, std::string_view clip) {
    soundbank::play(soundbank::stateOf<AudioPickUp>(world), kSounds, clip, "AudioPickUp");
}
