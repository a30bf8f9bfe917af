/*
 * Inverts the player's facingRight, since fire() takes true for -x.
 */
#include "game/enemies/PlayerFacingGun.h"

#include "game/frame/Vocabulary.h"
#include "game/player/Hero.h"

void PlayerFacingGun::BulletFire(int) { fire(!findWithTag(tag::Player)->getComponent<Hero>()->movement.facingRight); }
