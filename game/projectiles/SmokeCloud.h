// The mummy's smoke cloud; its own animation ends it through Destroy().
#pragma once

#include "game/projectiles/Projectile.h"

class SmokeCloud : public Projectile {
public:
    static void describe(rt::ClassInfo<SmokeCloud>& c) {
        describeFlight(c);
        c.method("Destroy", &SmokeCloud::Destroy);
    }
    void Destroy() { destroy(object()); }
};
