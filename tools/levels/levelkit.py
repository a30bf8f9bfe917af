"""Lays out a level in a few lines of Python and writes it as a Tiled map.

A level is described in world units, the way the game measures it: x runs right from the
fixed left edge at -12, height 0 is the top of ordinary ground, the camera shows ten
units from bottom to top. The kit turns the description into a map that opens in the
Tiled editor (tile layers for ground and platforms, object layers for everything placed,
group layers for the goal flag's sections) and that the game loads directly.

    from levelkit import Level
    L = Level(1, "desert", flag_class="Level1_Flag", limit=3)
    L.ground(-12, 40)
    L.place("Soldier", 22)
    L.finish(flag_x=110, sections=(40, 82))
    L.write()

Maps are written under content/levels/, tilesets under content/levels/tiles/ (or under
another content folder given to write()). Which settings a flag class takes comes from
the class list that `build/mirage --tiled-types content/levels` writes into the Tiled
project, so the kit never lists them itself.
"""
import json
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import repo  # noqa: E402

CONTENT = repo.CONTENT
TILED_PROJECT = os.path.join(CONTENT, "levels", "mirage.tiled-project")

TILE = 32            # pixels per tile, and per world unit
HEIGHT = 20          # tiles: world height -6 at the bottom up to 14
ORIGIN_Y = 6         # tiles of the map below height 0
LEFT_EDGE = -12      # the player can never go left of this
ORIGIN_X = 24        # tiles of the map left of x 0: ground shows left of the edge on wide screens

# The tiles of every theme, in tileset order (tile id = index).
TILES = ["ground_top", "ground_fill", "ground_left_edge", "ground_right_edge", "ground_fill_left",
         "ground_fill_right", "platform", "platform_left", "platform_right"]
THEMES = ("desert", "tomb", "oasis", "dusk")
# finish(camera_settings=MISSILE_LAUNCHER): missiles fly in from ahead until the hero nears "Flag_2".
MISSILE_LAUNCHER = {"add": "CameraMissile", "CameraMissile.missilePrefab": "Missile"}
# Where each theme's sky shows when nothing is drawn.
BACKGROUND = {"desert": [0.55, 0.76, 0.88, 1], "tomb": [0.16, 0.13, 0.2, 1],
              "oasis": [0.5, 0.8, 0.85, 1], "dusk": [0.42, 0.3, 0.45, 1]}


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def class_settings(cls):
    """The names of the settings component class `cls` has, in the game's order."""
    with open(TILED_PROJECT) as f:
        types = json.load(f)["propertyTypes"]
    for t in types:
        if t["type"] == "class" and t["name"] == cls:
            return [m["name"] for m in t["members"]]
    raise ValueError(f"{repo.shown(TILED_PROJECT)}: no class {cls!r}; "
                     "run  build/mirage --tiled-types content/levels  after adding it to the game")


def write_json(out, rel, data):
    return repo.shown(repo.write_json(os.path.join(out, rel), data))


def write_tilesets(out=CONTENT):
    """One tileset per theme: a collection of the theme's ground and platform images."""
    written = []
    for theme in THEMES:
        tiles = []
        for i, name in enumerate(TILES):
            image = f"../../sprites/theme_{theme}/{name}.png"
            w, h = png_size(os.path.join(CONTENT, "sprites", f"theme_{theme}", f"{name}.png"))
            tiles.append({"id": i, "image": image, "imagewidth": w, "imageheight": h})
        written.append(write_json(out, f"levels/tiles/{theme}.tsj", {
            "columns": 0, "grid": {"height": 1, "orientation": "orthogonal", "width": 1}, "margin": 0,
            "name": theme, "spacing": 0, "tilecount": len(tiles), "tiledversion": "1.8.2",
            "tileheight": TILE, "tiles": tiles, "tilewidth": TILE, "type": "tileset", "version": "1.8"}))
    return written


def prop(name, value):
    if isinstance(value, bool):
        kind = "bool"
    elif isinstance(value, int):
        kind = "int"
    elif isinstance(value, float):
        kind = "float"
    elif isinstance(value, Ref):
        return {"name": name, "type": "object", "value": value.obj["id"]}
    elif isinstance(value, (list, tuple)):
        return {"name": name, "type": "string", "value": json.dumps(list(value))}
    else:
        kind = "string"
    return {"name": name, "type": kind, "value": value}


class Ref:
    """A property that points at another placed object."""
    def __init__(self, obj):
        self.obj = obj


class Level:
    def __init__(self, number, theme, flag_class, limit, music="LevelTheme"):
        self.number = number
        self.theme = theme
        self.flag_class = flag_class
        self.limit = limit          # minutes
        self.music = music
        self.grounds = []           # (x0, x1, top)
        self.platforms = []         # (x, y, width)
        self.objects = {"Things": []}
        self.sections = {}          # name -> list of objects
        self.next_id = 1
        self.section_bounds = None  # x where half_2 and half_3 begin

    # --- terrain ---
    def ground(self, x0, x1, top=0):
        """Solid ground from x0 to x1 (whole units) whose surface is at height `top`."""
        self.grounds.append((int(x0), int(x1), int(top)))

    def platform(self, x, y, width):
        """A thin platform `width` tiles long from x; its surface is at height y, which is a
        whole number and a half (the plank fills the lower half of its tile)."""
        assert y % 1 == 0.5, f"a platform's surface is at n + 0.5, not {y}"
        self.platforms.append((int(x), y, int(width)))

    # --- objects ---
    def _object(self, cls, x, y, name="", props=None, layer=None, w=0, h=0):
        o = {"id": self.next_id, "name": name, "type": cls, "rotation": 0, "visible": True,
             "x": (x + ORIGIN_X) * TILE, "y": (HEIGHT - ORIGIN_Y - y) * TILE, "width": 0, "height": 0}
        self.next_id += 1
        if w and h:
            o.update({"x": (x + ORIGIN_X) * TILE, "y": (HEIGHT - ORIGIN_Y - y) * TILE - h * TILE,
                      "width": w * TILE, "height": h * TILE})
        else:
            o["point"] = True
        if props:
            o["properties"] = [prop(k, v) for k, v in props.items()]
        target = self._section_of(x) if layer is None else layer
        if target in self.sections or target.startswith("half_"):
            self.sections.setdefault(target, []).append(o)
        else:
            self.objects.setdefault(target, []).append(o)
        return o

    def _section_of(self, x):
        if not self.section_bounds:
            return "Things"
        first, second = self.section_bounds
        return "half_1" if x < first else "half_2" if x < second else "half_3"

    def place(self, cls, x, y=0.05, name="", layer=None, settings=None):
        """A template at (x, y) (cls "" for a plain marker that the game finds by its name).
        `settings` maps "Class.setting" to values, e.g. {"SdrScript.health": 40}; a Ref(obj)
        points at another placed object; {"add": "Class, ..."} adds classes the template lacks."""
        return self._object(cls, x, y, name, dict(settings or {}), layer)

    def coins(self, x, y, count, step=1.0):
        for i in range(count):
            self.place("Coin", x + i * step, y)

    def marker(self, x, y=0):
        """A turn marker standing at height y (it reaches 3 units up, so raised ground
        needs its own)."""
        self.place("TurnMarker", x, y, name="Marker")

    def barrier(self, vehicle, x):
        """The hero cannot pass x while `vehicle` (a placed Vehicle) lives."""
        return self.place("", x, 0, name="Vehicle Barrier",
                          settings={"add": "Bmp_Stops", "Bmp_Stops.bmp": Ref(vehicle), "Bmp_Stops.bmpPostion": float(x)})

    def vehicle_gate(self, x, health=150.0):
        """A launcher pickup, an armoured vehicle patrolling x-8..x+8 and its barrier just
        beyond, then a rifle to pick the fight with guns back up."""
        self.place("LauncherPickup", x - 18, 0.8)
        self.marker(x - 8)
        self.marker(x + 8)
        v = self.place("Vehicle", x, settings={"Bmp5Script.health": health})
        self.barrier(v, x + 9)
        self.place("RiflePickup", x + 14, 0.8)

    def checkpoint(self, x, y=0):
        """A checkpoint; the player comes back four units before it, so keep ground there."""
        self.place("CheckpointR", x, y, layer="Markers")

    def use_sections(self, first, second):
        """Splits what is placed from now on into the flag's three sections by x."""
        self.section_bounds = (first, second)

    # --- the map ---
    def finish(self, flag_x, goal_line=None, camera_top=12, camera_settings=None, **flag_settings):
        """The goal flag at flag_x; past the goal line (7 units on by default) the next
        scene loads. `camera_settings` go to the camera, e.g. MISSILE_LAUNCHER riding on it."""
        self.flag_x = flag_x
        self.goal_line = goal_line if goal_line is not None else flag_x + 7
        self.camera_top = camera_top
        self.camera_settings = dict(camera_settings or {})
        self.flag_settings = flag_settings

    def _tile_layers(self, width):
        ground = [[0] * width for _ in range(HEIGHT)]
        plats = [[0] * width for _ in range(HEIGHT)]
        gid = {name: i + 1 for i, name in enumerate(TILES)}
        for x0, x1, top in self.grounds:
            # ground that starts at the left edge runs on to the map's border
            c0, c1 = (0 if x0 <= LEFT_EDGE else x0 + ORIGIN_X), x1 + ORIGIN_X
            r_top = HEIGHT - ORIGIN_Y - top
            for c in range(max(c0, 0), min(c1, width)):
                left, right = c == c0 and c0 > 0, c == c1 - 1
                ground[r_top][c] = gid["ground_left_edge" if left else "ground_right_edge" if right else "ground_top"]
                for r in range(r_top + 1, HEIGHT):
                    ground[r][c] = gid["ground_fill_left" if left else "ground_fill_right" if right else "ground_fill"]
        for x, y, w in self.platforms:
            r = HEIGHT - ORIGIN_Y - 1 - int(y - 0.5)
            for i in range(w):
                c = x + ORIGIN_X + i
                plats[r][c] = gid["platform_left" if i == 0 else "platform_right" if i == w - 1 else "platform"]
        def layer(lid, name, grid):
            return {"id": lid, "name": name, "type": "tilelayer", "width": width, "height": HEIGHT, "x": 0, "y": 0,
                    "opacity": 1, "visible": True, "data": [g for row in grid for g in row],
                    "properties": [prop("solid", True)]}
        return [layer(1, "Ground", ground), layer(2, "Platforms", plats)]

    def _pits(self):
        """Kill zones under every gap between ground pieces."""
        spans = sorted((x0, x1) for x0, x1, _ in self.grounds)
        for (a0, a1), (b0, b1) in zip(spans, spans[1:]):
            if b0 > a1:
                self._object("KillZone", a1 - 1, -4, "Pit", layer="Markers", w=b0 - a1 + 2, h=2)

    def map(self):
        end = self.goal_line + 14
        width = end + ORIGIN_X
        self._pits()
        player = self.place("Player", -8, 0.1, name="PlayerObject", layer="Characters")
        flag_settings = self._flag_settings(player)
        flag = self._object("GoalFlag", self.flag_x, 0, "", None, layer="Markers")
        # The level's own flag class is added to the shared flag template.
        flag["properties"] = [prop("add", self.flag_class)] + [
            prop(f"{self.flag_class}.{k}", v) for k, v in flag_settings.items()]
        # PlayerScript walks off by itself past the flag
        player.setdefault("properties", []).append(prop("PlayerScript.EndFlag", Ref(flag)))
        camera = {"CameraFollow.xMin": -6.0, "CameraFollow.xMax": float(end - 9), "CameraFollow.yMin": 3.0,
                  "CameraFollow.yMax": float(self.camera_top), "Camera.backgroundColor": BACKGROUND[self.theme]}
        camera.update(self.camera_settings)
        self._object("LevelCamera", -6, 3, "Main Camera", camera, layer="Characters")
        self._object("Backdrop" + self.theme.title(), (end - ORIGIN_X) / 2, 0, "Backdrop", layer="Scenery")

        layers = self._tile_layers(width)
        lid = 3
        for name in ("Scenery", "Markers", "Things", "Characters"):
            if self.objects.get(name):
                layers.append({"id": lid, "name": name, "type": "objectgroup", "draworder": "topdown",
                               "opacity": 1, "visible": True, "x": 0, "y": 0, "objects": self.objects[name]})
                lid += 1
        for name in ("half_1", "half_2", "half_3"):
            if name in self.sections or self.section_bounds:
                inner = {"id": lid + 1, "name": name + " things", "type": "objectgroup", "draworder": "topdown",
                         "opacity": 1, "visible": True, "x": 0, "y": 0, "objects": self.sections.get(name, [])}
                layers.append({"id": lid, "name": name, "type": "group", "opacity": 1, "visible": True,
                               "x": 0, "y": 0, "layers": [inner]})
                lid += 2
        minutes = int(self.limit)
        return {
            "compressionlevel": -1, "height": HEIGHT, "infinite": False, "layers": layers,
            "nextlayerid": lid, "nextobjectid": self.next_id, "orientation": "orthogonal",
            "properties": [prop("frame", "frames/Level.json"), prop("originX", ORIGIN_X), prop("originY", ORIGIN_Y),
                           prop("clock.Time_Script.maxmin", float(minutes)),
                           prop("clock.Time_Script.timeoff", f"{minutes:02d}:00"),
                           prop("music.Audio_01.MusicClip", self.music)],
            "renderorder": "right-down", "tiledversion": "1.8.2", "tileheight": TILE,
            "tilesets": [{"firstgid": 1, "source": f"tiles/{self.theme}.tsj"}], "tilewidth": TILE,
            "type": "map", "version": "1.8", "width": width}

    def _flag_settings(self, player):
        """What the level's flag class is told, limited to the settings that class has."""
        has = class_settings(self.flag_class)
        where = f"level {self.number} ({self.flag_class})"
        wanted = {"healthcanvas": "hud", "canvas": "controls", "Player": Ref(player), "levelmngr": "gc"}
        if self.section_bounds:
            if "half_1" not in has:
                raise ValueError(f"{where}: the flag has no sections, so use_sections() has nothing to split")
            wanted["firstposition"], wanted["secondposition"] = map(float, self.section_bounds)
            for h in ("half_1", "half_2", "half_3"):
                wanted[h] = h
        wanted["lastposition"] = float(self.goal_line)
        settings = {k: v for k, v in wanted.items() if k in has}
        unknown = [k for k in self.flag_settings if k not in has]
        if unknown:
            raise ValueError(f"{where}: finish() sets {', '.join(unknown)}, which the flag does not have")
        settings.update(self.flag_settings)
        return settings

    def write(self, out=CONTENT):
        """Writes levels/Game<N>.tmj under the content folder `out`."""
        return write_json(out, f"levels/Game{self.number}.tmj", self.map())
