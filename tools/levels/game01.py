"""Level 1: the desert road out of camp.

The first level teaches the basics on open sand: the pistol lies a few steps from the
start, soldiers come one at a time on flat ground, then on raised dunes and platforms,
and only in the last stretch in pairs. Small pits (three to four units) and low steps
teach the jump; coin rows and arcs show where to go, two diamonds sit on high planks.
Three checkpoints and three hearts keep it gentle.
"""
from levelkit import Level


def build():
    L = Level(1, "desert", "Level1_Flag", limit=3)
    # terrain: flat start, a first pit, dunes of one unit, a platform run, and a calm end
    L.ground(-12, 40)
    L.ground(43, 78)
    L.ground(78, 96, 1)
    L.ground(96, 130)
    L.ground(134, 168)
    L.ground(168, 180, 1)
    L.ground(180, 192, 2)
    L.ground(192, 204, 1)
    L.ground(204, 230)
    L.ground(233, 270)
    L.ground(274, 300)
    L.ground(300, 318, 1)
    L.ground(318, 350)
    L.ground(354, 392)
    L.ground(396, 440)
    L.ground(440, 456, 1)
    L.ground(456, 540)
    L.platform(30, 2.5, 4)
    L.platform(56, 2.5, 5)
    L.platform(64, 4.5, 4)
    L.platform(110, 2.5, 4)
    L.platform(116, 4.5, 3)
    L.platform(240, 2.5, 5)
    L.platform(248, 4.5, 4)
    L.platform(324, 2.5, 4)
    L.platform(404, 2.5, 4)
    L.platform(410, 4.5, 4)
    L.checkpoint(140)
    L.checkpoint(262)
    L.checkpoint(402)
    L.use_sections(180, 350)

    # the pistol at once, coins to follow, and the first soldier alone
    L.place("PistolPickup", 2, 0.8)
    L.coins(6, 1.2, 4)
    L.marker(14)
    L.marker(28)
    L.place("Soldier", 22)
    L.coins(30.5, 3.7, 3)
    L.coins(40, 2.2, 3, step=1.5)  # an arc over the first pit

    # a soldier on the plank run, another on the first dune
    L.coins(50, 1.2, 4)
    L.coins(56.5, 3.7, 4)
    L.place("Diamond", 66, 5.8)
    L.marker(52)
    L.marker(76)
    L.place("Soldier", 66)
    L.coins(80, 2.2, 5)
    L.marker(82)
    L.marker(94)
    L.place("Soldier", 90, 1.05)

    # rest, a high plank with coins, the second pit and the first checkpoint
    L.coins(100, 1.2, 5)
    L.coins(116.5, 5.7, 3)
    L.coins(130, 2.2, 3, step=1.5)
    L.place("Heart", 150, 1.2)
    L.marker(146)
    L.marker(164)
    L.place("Soldier", 158)

    # the dune steps up and down, one soldier on top
    L.coins(170, 2.2, 4)
    L.coins(182, 3.2, 6)
    L.marker(181)
    L.marker(191)
    L.place("Soldier", 188, 2.05)
    L.coins(194, 2.2, 4)

    # a pit, then soldiers one after the other around the planks
    L.marker(206)
    L.marker(228)
    L.place("Soldier", 218)
    L.coins(230, 2.2, 3, step=1.5)
    L.coins(240.5, 3.7, 5)
    L.place("Diamond", 250, 5.8)
    L.marker(236)
    L.marker(258)
    L.place("Soldier", 252)
    L.coins(270, 2.2, 3, step=1.5)

    # the first pair, after the second checkpoint and a heart
    L.place("Heart", 278, 1.2)
    L.coins(280, 1.2, 5)
    L.marker(286)
    L.marker(299)
    L.place("Soldier", 292)
    L.place("Soldier", 296)
    L.coins(302, 2.2, 6)
    L.marker(320)
    L.marker(348)
    L.place("Soldier", 334)
    L.coins(324.5, 3.7, 3)
    L.coins(350, 2.2, 3, step=1.5)

    # pairs now, with rests between them
    L.marker(358)
    L.marker(390)
    L.place("Soldier", 372)
    L.place("Soldier", 378)
    L.coins(380, 1.2, 5)
    L.coins(392, 2.2, 3, step=1.5)
    L.place("Heart", 406, 1.2)
    L.coins(404.5, 3.7, 3)
    L.coins(410.5, 5.7, 4)
    L.marker(418)
    L.marker(438)
    L.place("Soldier", 426)
    L.place("Soldier", 432)
    L.coins(442, 2.2, 6)
    L.marker(460)
    L.marker(486)
    L.place("Soldier", 470)
    L.place("Soldier", 476)
    L.coins(490, 1.2, 6)
    L.finish(flag_x=512)
    return L
