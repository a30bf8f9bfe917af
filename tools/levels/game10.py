"""Level 10, laid out with levelkit (see gen_levels.py)."""
from levelkit import Level, MISSILE_LAUNCHER


def build():
    """The oasis gardens: the way crosses open water on moving platforms and climbs
    terraces on lifts, under soldiers and their turrets; at the end missiles fly in
    over the last terraces."""
    L = Level(10, "oasis", "Flag10", limit=3)
    L.use_sections(330, 380)

    # The landing: the first gun, a soldier, a short step up.
    L.ground(-12, 40)
    L.place("PistolPickup", -2, 0.8)
    L.coins(2, 1.2, 4)
    L.marker(12)
    L.marker(30)
    L.place("Soldier", 22)
    L.ground(40, 54, 2)
    L.coins(42, 3.2, 5)
    L.ground(54, 62)

    # Open water: the first moving platform.
    L.place("MovingPlatformOasis", 63.5, -0.25)
    L.coins(64, 1.6, 6)
    L.ground(70, 104)
    L.platform(80, 2.5, 5)
    L.coins(80.5, 3.7, 4)
    L.marker(76)
    L.marker(100)
    L.place("Soldier", 90)
    L.checkpoint(108)

    # A turret on a terrace, guarded by a soldier.
    L.ground(104, 124)
    L.ground(124, 134, 2)
    L.place("SoldierTurret", 126, 3.2)
    L.ground(134, 160)
    L.marker(136)
    L.marker(156)
    L.place("Soldier", 148)
    L.coins(138, 1.2, 4)
    L.ground(164, 178)

    # The first lift, up to the high garden.
    L.place("LiftOasis", 176.5, -2.6)
    L.ground(178, 204, 4)
    L.coins(180, 5.2, 5)
    L.place("Diamond", 177, 7.8)
    L.marker(186)
    L.marker(202)
    L.place("Soldier", 194, 4.05)
    L.ground(204, 216)
    L.place("Heart", 210, 1.2)
    L.checkpoint(214)

    # Two moving platforms in a row.
    L.ground(216, 220)
    L.place("MovingPlatformOasis", 221.5, -0.25)
    L.ground(228, 250)
    L.coins(232, 1.2, 4)
    L.place("MovingPlatformOasis", 251.5, -0.25)
    L.coins(252, 1.6, 6)
    L.ground(258, 290)
    L.place("RiflePickup", 261, 0.8)
    L.marker(264)
    L.marker(287)
    L.place("Soldier", 274)
    L.place("Soldier", 282)
    L.platform(268, 2.5, 6)
    L.coins(268.5, 3.7, 5)
    L.ground(290, 302, 2)
    L.place("SoldierTurret", 294, 3.2)
    L.ground(302, 340)
    L.marker(306)
    L.marker(326)
    L.place("Soldier", 318)
    L.checkpoint(336)

    # Missiles over the last terraces.
    L.place("Heart", 342, 1.2)
    L.ground(340, 356, 2)
    L.coins(343, 3.2, 5)
    L.ground(356, 372)
    L.ground(376, 400)
    L.marker(380)
    L.marker(398)
    L.place("Soldier", 390)
    L.ground(400, 412, 2)
    L.ground(412, 430)
    L.checkpoint(420)
    L.place("LiftOasis", 428.5, -2.6)
    L.ground(430, 446, 4)
    L.coins(432, 5.2, 5)
    L.ground(446, 520)
    L.marker(452)
    L.marker(470)
    L.place("Soldier", 462)
    L.place("", 480, 0, name="Flag_2")
    L.coins(476, 1.2, 6)
    L.finish(flag_x=500, camera_settings=MISSILE_LAUNCHER)
    return L
