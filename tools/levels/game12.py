"""Level 12, laid out with levelkit (see gen_levels.py)."""
from levelkit import Level, Ref


def build():
    """The dusk road: armoured vehicles hold the way behind their barriers and fall
    quickest to the rocket launcher, scorpions and beetles crawl between them, and on
    the last stretch missiles fly in from ahead."""
    L = Level(12, "dusk", "Flag12", limit=3)
    L.use_sections(300, 350)

    # The first gun and the walkers.
    L.ground(-12, 46)
    L.place("PistolPickup", -2, 0.8)
    L.coins(2, 1.2, 4)
    L.marker(10)
    L.marker(26)
    L.place("Scorpion", 18)
    L.platform(22, 2.5, 5)
    L.coins(22.5, 3.7, 4)
    L.marker(30)
    L.marker(43)
    L.place("Beetle", 36)
    L.ground(50, 120)
    L.coins(46.5, 3.2, 3)
    L.checkpoint(62)

    # The first vehicle: rockets to break through, a rifle behind the barrier.
    L.place("LauncherPickup", 70, 0.8)
    L.marker(82)
    L.marker(100)
    first = L.place("Vehicle", 92)
    L.place("", 101, 0, name="Vehicle Barrier",
            settings={"add": "Bmp_Stops", "Bmp_Stops.bmp": Ref(first), "Bmp_Stops.bmpPostion": 101.0})
    L.place("RiflePickup", 106, 0.8)
    L.coins(108, 1.2, 5)
    L.ground(120, 132, 2)
    L.marker(121)
    L.marker(131)
    L.place("Scorpion", 126, 2.05)
    L.ground(132, 160)
    L.place("Heart", 140, 1.2)
    L.marker(144)
    L.marker(158)
    L.place("Beetle", 150)
    L.ground(164, 200)
    L.platform(170, 2.5, 4)
    L.platform(176, 4.5, 4)
    L.place("Diamond", 178, 5.8)
    L.coins(170.5, 3.7, 3)
    L.checkpoint(186)

    # The second vehicle, tougher, on the long flat.
    L.ground(200, 272)
    L.place("LauncherPickup", 204, 0.8)
    L.marker(212)
    L.marker(232)
    second = L.place("Vehicle", 224, settings={"Bmp5Script.health": 250.0})
    L.place("", 233, 0, name="Vehicle Barrier",
            settings={"add": "Bmp_Stops", "Bmp_Stops.bmp": Ref(second), "Bmp_Stops.bmpPostion": 233.0})
    L.place("RiflePickup", 238, 0.8)
    L.coins(242, 1.2, 5)
    L.marker(250)
    L.marker(268)
    L.place("Scorpion", 258)
    L.place("Beetle", 264)
    L.ground(276, 296, 2)
    L.coins(278, 3.2, 5)
    L.ground(296, 320)
    L.checkpoint(312)

    # Missiles over the last walkers.
    L.place("Heart", 318, 1.2)
    L.ground(324, 370)
    L.marker(330)
    L.marker(346)
    L.place("Beetle", 338)
    L.marker(354)
    L.marker(368)
    L.place("Scorpion", 362)
    L.ground(374, 390, 2)
    L.ground(390, 430)
    L.platform(396, 2.5, 5)
    L.coins(396.5, 3.7, 4)
    L.marker(404)
    L.marker(424)
    L.place("Scorpion", 412)
    L.place("Beetle", 418)
    L.checkpoint(436)
    L.ground(430, 470)
    L.marker(444)
    L.marker(462)
    L.place("Soldier", 454)
    L.place("Heart", 440, 1.2)
    L.ground(474, 540)
    L.place("", 494, 0, name="Flag_2")
    L.coins(486, 1.2, 6)
    L.finish(flag_x=516, camera_settings={"add": "CameraMissile", "CameraMissile.missilePrefab": "Missile"})
    return L
