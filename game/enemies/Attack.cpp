#include "game/enemies/Attack.h"

#include "game/player/PlayerScript.h"

void Attack::BulletFire(int) { fire(!findWithTag("Player")->getComponent<PlayerScript>()->facingRight); }
