// The mummy's smoke cloud; its own animation ends it through Destroy().
#pragma once

#include "game/projectiles/Projectile.h"

class SmockScript : public Projectile {
public:
    static void describe(rt::ClassInfo<SmockScript>& c) {
        describeFlight(c);
        c.method("Destroy", &SmockScript::Destroy);
    }
    void Destroy() { destroy(object()); }
};
