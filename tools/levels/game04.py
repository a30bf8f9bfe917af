"""Level 4: the sunken tomb.

Under the sand, in the tomb's halls, the armoured vehicle appears: it bars the corridor
(the hero cannot pass it while it lives) and shrugs off pistol and rifle fire. The rocket
launcher lies a few steps before it; four rockets, two to a vehicle. The first vehicle
stands alone on a flat floor with the launcher in front of it and a rifle behind it, for
rockets run out and a spent launcher fires nothing. Later vehicles come after soldiers,
mummies and walkers, and between them the springs and ledges of the mesas return as
slots in the tomb floor and shelves on its walls.
"""
from levelkit import Level

RAISED = 5      # a raised hall: reached by a spring or by two shelves
SLOT_DEPTH = 0.7  # a spring sits in a slot one unit wide, its top just under the floor


def build():
    L = Level(4, "tomb", "Level4_Flag", limit=3)

    def spring(x):
        """A spring in the slot from x to x + 1 (that unit is left out of the floor)."""
        L.place("SpringTomb", x + 0.5, -SLOT_DEPTH)

    def up_marker(x, top=RAISED):
        L.marker(x, top)

    def vehicle(x, left, right, barrier):
        """A vehicle patrolling between two markers; the hero cannot pass `barrier` while it lives."""
        L.marker(left)
        L.marker(right)
        v = L.place("Vehicle", x)
        L.barrier(v, barrier)

    # terrain
    L.ground(-12, 40)
    L.ground(44, 82)
    L.ground(86, 160)
    L.ground(160, 172, 1)
    L.ground(172, 186)
    L.ground(190, 226)   # the unit after 226 is the spring's slot
    L.ground(227, 232)
    L.ground(232, 254, RAISED)
    L.ground(254, 300)
    L.ground(304, 372)
    L.ground(372, 396, RAISED)
    L.ground(396, 430)
    L.ground(434, 520)
    L.ground(520, 532, 1)
    L.ground(532, 600)
    L.platform(26, 2.5, 4)
    L.platform(206, 2.5, 4)
    L.platform(456, 2.5, 5)
    L.place("LedgeTomb", 366, 2.6)
    L.place("LedgeTomb", 370, 5.1)
    L.checkpoint(96)
    L.checkpoint(212)
    L.checkpoint(316)
    L.checkpoint(442)
    L.use_sections(200, 410)

    # the pistol, a soldier, a pit, the rifle, a mummy and a scorpion
    L.place("PistolPickup", 2, 0.8)
    L.coins(6, 1.2, 4)
    L.marker(16)
    L.marker(34)
    L.place("Soldier", 24)
    L.coins(26.5, 3.7, 3)
    L.coins(40, 2.2, 3, step=1.5)
    L.place("RiflePickup", 50, 0.8)
    L.marker(54)
    L.marker(70)
    L.place("Mummy", 62)
    L.marker(72)
    L.marker(81)
    L.place("Scorpion", 77)
    L.coins(82, 2.2, 3, step=1.5)

    # the first vehicle, alone: the launcher, the vehicle, the rifle again
    L.coins(100, 1.2, 4)
    L.place("LauncherPickup", 108, 0.8)
    vehicle(118, 113, 124, 125)
    L.place("RiflePickup", 130, 0.8)
    L.place("Heart", 136, 1.2)
    L.coins(140, 1.2, 5)
    L.marker(146)
    L.marker(159)
    L.place("Soldier", 152)
    L.place("Beetle", 156)
    L.coins(162, 2.2, 5)
    L.marker(162)
    L.marker(171)
    L.place("Mummy", 168, 1.05)
    L.marker(174)
    L.marker(185)
    L.place("Scorpion", 180)
    L.coins(186, 2.2, 3, step=1.5)

    # the spring up to a raised hall, a pair of soldiers on it
    L.coins(206.5, 3.7, 3)
    L.place("Diamond", 208, 5.2)
    spring(226)
    L.coins(228, 4.5, 3, step=1.2)
    up_marker(233)
    up_marker(253)
    L.place("Soldier", 242, RAISED + 0.05)
    L.place("Soldier", 247, RAISED + 0.05)
    L.coins(235, RAISED + 1.2, 5)
    L.coins(255, 3, 3, step=1.5)
    L.marker(258)
    L.marker(276)
    L.place("Mummy", 264)
    L.place("Scorpion", 270)

    # the second vehicle behind a soldier: the launcher is past the soldier
    L.coins(300, 2.2, 3, step=1.5)
    L.place("Heart", 308, 1.2)
    L.marker(320)
    L.marker(332)
    L.place("Soldier", 326)
    L.place("LauncherPickup", 338, 0.8)
    vehicle(348, 343, 354, 355)
    L.place("RiflePickup", 358, 0.8)

    # shelves up to a raised hall, walkers and a mummy on it
    L.coins(365, 4.0, 3)
    L.coins(369, 6.5, 3)
    up_marker(373)
    up_marker(395)
    L.place("Beetle", 380, RAISED + 0.05)
    L.place("Mummy", 388, RAISED + 0.05)
    L.coins(376, RAISED + 1.2, 5)
    L.place("Diamond", 384, RAISED + 3)
    L.coins(397, 3, 3, step=1.5)

    # a pack, a pit, a heart, and the last vehicle guarded by mummies
    L.marker(414)
    L.marker(429)
    L.place("Soldier", 420)
    L.place("Scorpion", 425)
    L.coins(430, 2.2, 3, step=1.5)
    L.place("Heart", 450, 1.2)
    L.coins(456.5, 3.7, 4)
    L.marker(462)
    L.marker(478)
    L.place("Mummy", 468)
    L.place("Mummy", 473)
    L.place("LauncherPickup", 484, 0.8)
    vehicle(494, 489, 500, 501)
    L.place("RiflePickup", 504, 0.8)
    L.coins(508, 1.2, 5)
    L.marker(521)
    L.marker(531)
    L.place("Soldier", 527, 1.05)
    L.coins(522, 2.2, 5)
    L.marker(536)
    L.marker(554)
    L.place("Soldier", 542)
    L.place("Beetle", 548)
    L.coins(556, 1.2, 5)
    L.finish(flag_x=574)
    return L
