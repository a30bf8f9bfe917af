/*
 * Negates facingRight because fire() takes true for -x; the player is looked up at each shot.
 */
#include "game/enemies/Attack.h"

#include "game/frame/Vocabulary.h"
#include "game/player/PlayerScript.h"

void Attack::BulletFire(int) { fire(!findWithTag(tag::Player)->getComponent<PlayerScript>()->facingRight); }
