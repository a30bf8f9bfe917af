"""Level 3: the mesas.

The desert rises into flat-topped rocks. Springs throw the hero far higher than a jump
and pass-through ledges let him climb from below: each is shown first where it only leads
to a reward (a plank of coins, a diamond), then where it is the one way up a mesa too
tall to jump. On the mesas and between them the fights of the first two levels come back:
soldiers, mummies, scorpions and beetles, with the rifle from the first rest on.
"""
from levelkit import Level

MESA = 5  # a mesa's top: out of reach of a jump, in reach of a spring or two ledges
# A spring sits in a slot one unit wide, its top just under the sand: the hero runs onto it
# and is thrown about six and a half units up, landing some eight units on.
SLOT_DEPTH = 0.7


def build():
    L = Level(3, "desert", "Level3_Flag", limit=3)

    def on_mesa(x):
        L.marker(x, MESA)

    def spring(x):
        """A spring in the slot from x to x + 1 (leave that unit out of the ground)."""
        L.place("SpringDesert", x + 0.5, -SLOT_DEPTH)

    # terrain
    L.ground(-12, 40)
    L.ground(44, 56)
    L.ground(57, 94)
    L.ground(95, 100)
    L.ground(100, 124, MESA)       # the first mesa: reached by a spring
    L.ground(124, 156)
    L.ground(156, 182, MESA)       # the second: reached by two ledges
    L.ground(182, 208)
    L.ground(212, 250)
    L.ground(250, 262, 1)
    L.ground(262, 282)
    L.ground(283, 336)
    L.ground(337, 342)
    L.ground(342, 362, MESA)       # a spring, then a ledge, up to a mesa with a gap
    L.ground(366, 384, MESA)
    L.ground(384, 430)
    L.ground(434, 470)
    L.ground(470, 500, MESA)       # ledges under fire
    L.ground(500, 530)
    L.ground(534, 566)
    L.ground(566, 580, 1)
    L.ground(580, 640)
    L.platform(24, 2.5, 4)
    L.platform(62, 5.5, 5)
    L.platform(230, 2.5, 4)
    L.platform(288, 5.5, 5)
    L.platform(544, 2.5, 4)
    L.place("LedgeDesert", 150, 2.6)
    L.place("LedgeDesert", 154, 5.1)
    L.place("LedgeDesert", 464, 2.6)
    L.place("LedgeDesert", 468, 5.1)
    L.checkpoint(136)
    L.checkpoint(270)
    L.checkpoint(394)
    L.checkpoint(540)
    L.use_sections(220, 420)

    # the pistol, one soldier, a pit
    L.place("PistolPickup", 2, 0.8)
    L.coins(6, 1.2, 4)
    L.marker(16)
    L.marker(34)
    L.place("Soldier", 26)
    L.coins(24.5, 3.7, 3)
    L.coins(40, 2.2, 3, step=1.5)

    # the first spring, on safe ground: it throws the hero onto a plank of coins
    spring(56)
    L.coins(58, 4.5, 3, step=1.2)
    L.coins(62.5, 6.7, 3)
    L.place("Diamond", 66, 6.9)
    L.place("RiflePickup", 76, 0.8)
    L.marker(78)
    L.marker(90)
    L.place("Mummy", 84)

    # the second spring is the only way onto the first mesa
    spring(94)
    L.coins(96, 5.5, 3, step=1.5)
    on_mesa(101)
    on_mesa(123)
    L.place("Soldier", 114, MESA + 0.05)
    L.coins(104, MESA + 1.2, 5)
    L.coins(125, 4, 3, step=1.5)

    # ledges: two steps up through the planks to the second mesa
    L.place("Heart", 142, 1.2)
    L.coins(149, 4.0, 3)
    L.coins(153, 6.5, 3)
    on_mesa(157)
    on_mesa(181)
    L.place("Scorpion", 166, MESA + 0.05)
    L.place("Mummy", 174, MESA + 0.05)
    L.coins(160, MESA + 1.2, 4)
    L.coins(183, 3, 3, step=1.5)

    # down on the sand: walkers and a soldier across a pit
    L.marker(186)
    L.marker(206)
    L.place("Beetle", 194)
    L.place("Soldier", 200)
    L.coins(208, 2.2, 3, step=1.5)
    L.marker(226)
    L.marker(248)
    L.place("Mummy", 236)
    L.place("Scorpion", 242)
    L.coins(230.5, 3.7, 3)
    L.coins(251, 2.2, 5)
    L.marker(252)
    L.marker(261)
    L.place("Beetle", 258, 1.05)

    # after the checkpoint: a spring-high plank with a diamond to jump for
    spring(282)
    L.coins(288.5, 6.7, 3)
    L.place("Diamond", 292, 8.2)
    L.marker(290)
    L.marker(299)
    L.place("Soldier", 296)

    # combined: walkers, then a spring up to a mesa split by a gap
    L.marker(306)
    L.marker(320)
    L.place("Scorpion", 312)
    L.place("Mummy", 316)
    spring(336)
    L.coins(338, 5.5, 3, step=1.2)
    on_mesa(343)
    on_mesa(361)
    L.place("Soldier", 354, MESA + 0.05)
    L.coins(362, MESA + 2, 3, step=1.5)
    on_mesa(367)
    on_mesa(383)
    L.place("Beetle", 374, MESA + 0.05)
    L.place("Heart", 378, MESA + 1.2)
    L.coins(386, 3, 3, step=1.5)

    # a pack on the sand
    L.marker(398)
    L.marker(408)
    L.place("Soldier", 404)
    L.coins(430, 2.2, 3, step=1.5)
    L.marker(436)
    L.marker(460)
    L.place("Mummy", 444)
    L.place("Scorpion", 450)
    L.place("Soldier", 456)

    # ledges up to a mesa held by a soldier
    L.coins(463, 4.0, 3)
    L.coins(467, 6.5, 3)
    on_mesa(471)
    on_mesa(499)
    L.place("Soldier", 484, MESA + 0.05)
    L.place("Scorpion", 492, MESA + 0.05)
    L.coins(474, MESA + 1.2, 6)
    L.coins(501, 3, 3, step=1.5)
    L.marker(504)
    L.marker(529)
    L.place("Mummy", 514)
    L.place("Beetle", 522)
    L.coins(530, 2.2, 3, step=1.5)

    # the last stretch: a heart, a bank, soldiers in a pair
    L.place("Heart", 546, 3.7)
    L.coins(544.5, 3.7, 3)
    L.coins(568, 2.2, 5)
    L.marker(568)
    L.marker(579)
    L.place("Scorpion", 574, 1.05)
    L.marker(584)
    L.marker(606)
    L.place("Soldier", 592)
    L.place("Soldier", 598)
    L.coins(608, 1.2, 5)
    L.finish(flag_x=626)
    return L
