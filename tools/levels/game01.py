"""Level 1, laid out with levelkit (see gen_levels.py)."""
from levelkit import Level


def build():
    """The desert. The first gun, soldiers one at a time, coins, two small pits."""
    L = Level(1, "desert", "Level1_Flag", limit=3)
    L.ground(-12, 40)
    L.ground(45, 82)
    L.ground(86, 160)
    L.platform(30, 2.5, 4)
    L.platform(56, 2.5, 5)
    L.platform(64, 4.5, 4)
    L.checkpoint(50)
    L.checkpoint(92)
    L.use_sections(42, 84)
    L.place("PistolPickup", 2, 0.8)
    L.coins(6, 1.2, 4)
    L.coins(30.5, 3.7, 3)
    L.marker(14)
    L.marker(28)
    L.place("Soldier", 22)
    L.coins(50, 1.2, 4)
    L.coins(56.5, 3.7, 4)
    L.place("Diamond", 66, 5.8)
    L.place("Heart", 75, 1.2)
    L.marker(52)
    L.marker(80)
    L.place("Soldier", 64)
    L.place("Soldier", 74)
    L.coins(96, 1.2, 5)
    L.marker(98)
    L.marker(118)
    L.place("Soldier", 106)
    L.place("Soldier", 114)
    L.coins(122, 1.2, 4)
    L.finish(flag_x=132)
    return L
