"""Level 2, laid out with levelkit (see gen_levels.py)."""
from levelkit import Level


def build():
    """The second gun, mummies, and the walkers that can be stomped."""
    L = Level(2, "desert", "Level2_Flag", limit=3)
    L.ground(-12, 36)
    L.ground(41, 76)
    L.ground(80, 150)
    L.platform(18, 2.5, 4)
    L.platform(50, 2.5, 4)
    L.platform(57, 4.5, 4)
    L.checkpoint(46)
    L.checkpoint(85)
    L.use_sections(250, 350)
    L.place("PistolPickup", 1, 0.8)
    L.coins(4, 1.2, 3)
    L.coins(18.5, 3.7, 3)
    L.marker(10)
    L.marker(33)
    L.place("Scorpion", 16)
    L.place("Beetle", 26)
    L.place("RiflePickup", 48, 0.8)
    L.marker(47)
    L.marker(74)
    L.place("Mummy", 62)
    L.place("Heart", 66, 1.2)
    L.coins(50.5, 3.7, 3)
    L.place("Diamond", 59, 5.8)
    L.marker(88)
    L.marker(116)
    L.place("Soldier", 96)
    L.place("Beetle", 104)
    L.place("Mummy", 110)
    L.coins(120, 1.2, 4)
    L.finish(flag_x=128)
    return L
