#!/usr/bin/env python3
"""Builds the menu scenes: the title menu, the level select and the closing credits.

The three share a desert backdrop, the sound banks, the music and the loading screen, so
they are written from one place. A level card's button is bound only to a level that
content/scenes.json already lists (the scene loader refuses unknown names, and so does
`mirage --validate`); run this again whenever a level is added. Run from the repository
root:

    python3 tools/content/gen_menus.py

It writes content/scenes/{Menu,LevelSelect,Credit_Scene}.json and
content/animations/ui/{level_strip,sounds_panel}.json.
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import repo  # noqa: E402

LEVELS = 14
CARD_SPACING = 480          # reference pixels between neighbouring level cards
STRIP_Y = -30               # the strip's height from the middle of the screen
STRIP_DAMPING = 0.2         # seconds the strip takes to glide to the chosen card
SOUNDS_PANEL_WIDTH = 460
SOUNDS_PANEL_MARGIN = 40    # from the right edge of the screen when it is out
# The menu's buttons stand this far left of the middle, so that on a landscape phone,
# zoomed for fingers (runtime/ui/TouchZoom.h), they keep clear of the sound panel;
# upright they stand in the middle, under it.
MENU_X = -200

BROWN = [0.35, 0.18, 0.08, 1]
DARK_BROWN = [0.25, 0.15, 0.1, 1]
GOLD = [1, 0.86, 0.32, 1]
SHADOW = [0.3, 0.14, 0.05, 0.75]
CREAM = [1, 0.95, 0.82, 1]
WHITE = [1, 1, 1, 1]


# The reference pixels across that every menu layer needs, the loading screen's 820-wide
# panel with a margin: an upright screen narrower than that shows the layers smaller.
UPRIGHT_WIDTH = 880
SETTINGS_WIDTH = 1000       # the settings screen's 940-wide panel with a margin

def scene_names():
    with open(os.path.join(repo.CONTENT, "scenes.json")) as f:
        return {s["name"] for s in json.load(f)["scenes"]}


# ---- interface pieces -------------------------------------------------------------------

def rect(anchor=(0.5, 0.5), pivot=None, position=(0, 0), size=(100, 100), anchor_max=None, padding=0):
    r = {"class": "UiRect", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
         "pivot": list(pivot or anchor), "position": list(position), "size": list(size)}
    if padding:
        r["touchPadding"] = padding
    return r


FILL = dict(anchor=(0, 0), anchor_max=(1, 1), pivot=(0.5, 0.5), size=(0, 0))


def obj(id_, name, components=(), children=(), **extra):
    o = {"id": id_, "name": name}
    o.update(extra)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def text(id_, name, string, size, color, r, align=0.5):
    return obj(id_, name, [r, {"class": "Text", "text": string, "size": size, "align": align, "color": color}])


def shadowed_title(id_, string, size, r_args):
    """A title with a drop shadow, as on the result screen."""
    sx, sy = r_args.get("position", (0, 0))
    shadow_args = dict(r_args, position=(sx + 6, sy - 6))
    return [text(id_ + "_shadow", "Title Shadow", string, size, SHADOW, rect(**shadow_args)),
            text(id_, "Title", string, size, GOLD, rect(**r_args))]


def call(target, method, arg=None):
    b = {"target": target, "call": method}
    if arg is not None:
        b["arg"] = arg
    return b


def button(id_, name, label, icon, r, on_click, on_press=None, label_size=48, **flags):
    """A pill button with an icon on its left (none for icon None) and a label; pressing it clicks."""
    b = {"class": "Button", "sprite": "ui/button", "pressedSprite": "ui/button_pressed",
         "onPress": on_press or call("sounds", "SoundButton.PButton"), "onClick": on_click}
    b.update(flags)
    height = r["size"][1]
    icon_size = int(height * 0.6) if icon else 0
    label_rect = rect(anchor=(0, 0), anchor_max=(1, 1), pivot=(0.5, 0.5), position=(icon_size // 2, 0),
                      size=(-icon_size if icon else -24, 0))
    children = [text(id_ + "_label", "Label", label, label_size, DARK_BROWN, label_rect)]
    if icon:
        children.insert(0, obj(id_ + "_icon", "Icon", [
            rect(anchor=(0, 0.5), position=(int(height * 0.3), 0), size=(icon_size, icon_size)),
            {"class": "Image", "sprite": icon, "preserveAspect": True}]))
    return obj(id_, name, [r, b], children)


def loading_layer():
    """The loading screen: shown by the LoadingScreenManager while the next scene loads."""
    return obj("loading", "Loading Screen", [{"class": "Canvas", "minReferenceWidth": UPRIGHT_WIDTH, "order": 50}], [
        obj("loading_shade", "Shade", [rect(**FILL), {"class": "Image", "tint": [0.05, 0.03, 0.1, 0.6]}]),
        obj("loading_panel", "Panel", [rect(size=(820, 300)), {"class": "Image", "sprite": "ui/panel_dark"}], [
            *shadowed_title("loading_title", "LOADING", 72, dict(anchor=(0.5, 1), position=(0, -36), size=(700, 84))),
            obj("loading_bar", "Bar", [
                rect(position=(-60, -50), size=(560, 44)),
                {"class": "Slider", "trackSprite": "ui/slider_track", "fillSprite": "ui/slider_fill",
                 "knobSprite": "ui/slider_knob", "value": 0, "minValue": 0, "maxValue": 1, "interactable": False}]),
            text("loading_percent", "Percent", "0 %", 48, CREAM,
                 rect(anchor=(1, 0.5), position=(-36, -50), size=(140, 60)), align=1),
        ]),
    ], layer="UI", active=False)


def loading_manager(menu_panel):
    return {"class": "LoadingScreenManager", "loadScreenObj": "loading", "Menu": menu_panel,
            "text": "loading_percent", "slider": "loading_bar"}


# id, object name, label, widget (a slider's range and step, or a switch), SettingsPanel
# method and field. The controls' sliders hold offsets from their own look (0: as made;
# TouchControlsLook's ranges), so their steps make 5 % of size and 0.1 of opacity; the
# volumes start full. A row whose field is None is run by a component of its own, named
# by the method ("Class.Method"), on the widget's object.
SETTINGS_ROWS = [
    ("music_volume", "Music Volume", "MUSIC", (0, 1, 0.1), "MusicVolume", "musicSlider"),
    ("effects_volume", "Effects Volume", "EFFECTS", (0, 1, 0.1), "EffectsVolume", "effectsSlider"),
    ("hold_to_fire", "Hold To Fire", "HOLD TO FIRE", None, "HoldToFire", "holdToFireSwitch"),
    ("reduced_flashing", "Reduced Flashing", "REDUCED FLASHING", None, "ReducedFlashing", "reducedFlashingSwitch"),
    ("touch_size", "Touch Size", "BUTTON SIZE", (-0.25, 0.5, 1 / 15), "TouchSize", "touchSizeSlider"),
    ("touch_opacity", "Touch Opacity", "BUTTON OPACITY", (-0.4, 0.4, 0.125), "TouchOpacity", "touchOpacitySlider"),
    ("left_handed", "Left Handed", "LEFT-HANDED", None, "LeftHanded", "leftHandedSwitch"),
    ("full_resolution", "Full Resolution", "FULL RESOLUTION", None, "ResolutionSwitch.Full", None),
]


def settings_screen(opener, order, sounds="sounds"):
    """The settings screen and the object that runs it: a layer of its own over the
    screen it opens from (`opener`, hidden meanwhile), a row per setting, label on the
    left and its slider or switch in one column on the right, so Up and Down walk the
    rows and Left and Right move a slider. CONTROLS opens the controls' screen
    (controls_screen, which the caller adds beside it); BACK, and the pause keys, close
    it. Returns (controller, layer); the SettingsPanel writes every change to the store. `sounds`
    names the scene's SoundButton for the click sound; a level has none."""
    rows, panel = [], {"class": "SettingsPanel", "panel": "settings_screen", "opener": opener}
    for i, (id_, name, label, kind, method, field) in enumerate(SETTINGS_ROWS):
        y = 316 - 76 * i
        rows.append(text(id_ + "_label", name + " Label", label, 44, BROWN,
                         rect(anchor=(0.5, 0.5), pivot=(0, 0.5), position=(-400, y), size=(440, 60)), align=0))
        own = field is None
        binding = {"target": id_ if own else "settings", "call": method if own else "SettingsPanel." + method,
                   "passValue": True}
        if kind:
            low, high, step = kind
            widget = {"class": "Slider", "trackSprite": "ui/slider_track", "fillSprite": "ui/slider_fill",
                      "knobSprite": "ui/slider_knob", "value": 1 if low == 0 else 0, "minValue": low, "maxValue": high,
                      "step": step, "onChanged": binding}
            size = (340, 44)
        else:
            widget = {"class": "Toggle", "onSprite": "ui/toggle_on", "offSprite": "ui/toggle_off", "isOn": False,
                      "onChanged": binding}
            size = (152, 76)
        runner = [{"class": method.split(".")[0]}] if own else []
        rows.append(obj(id_, name, [rect(anchor=(0.5, 0.5), pivot=(0, 0.5), position=(60, y), size=size,
                                                  padding=16), widget, *runner]))
        if not own:
            panel[field] = id_
    layer = obj("settings_screen", "Settings Screen",
                [{"class": "Canvas", "minReferenceWidth": SETTINGS_WIDTH, "order": order, "navigable": True,
                  "firstFocus": SETTINGS_ROWS[0][0]}], [
        obj("settings_shade", "Settings Shade", [rect(**FILL), {"class": "Image", "tint": [0.05, 0.03, 0.1, 0.55]}]),
        obj("settings_body", "Settings Panel", [rect(size=(940, 960)), {"class": "Image", "sprite": "ui/panel"}], [
            text("settings_title", "Settings Title", "SETTINGS", 64, BROWN,
                 rect(anchor=(0.5, 1), position=(0, -36), size=(800, 76))),
            *rows,
            button("settings_controls", "Settings Controls", "CONTROLS", "ui/icon_menu",
                   rect(anchor=(0.5, 0), position=(-200, 40), size=(360, 96), padding=12),
                   call("settings", "SettingsPanel.OpenControls")),
            # Esc, a gamepad's Start and a phone's back key close it too.
            button("settings_back", "Settings Back", "BACK", "ui/arrow_left",
                   rect(anchor=(0.5, 0), position=(200, 40), size=(360, 96), padding=12),
                   call("settings", "SettingsPanel.Close"), pauseControl=True),
        ]),
    ], layer="UI", active=False)
    if sounds is None:
        for b in layer["children"][1]["children"][-2:]:
            del b["components"][1]["onPress"]
    panel["controlsPanel"] = "controls_screen"
    return obj("settings", "Settings Controller", [panel]), layer


# id stem, label, action, what the defaults are called on a key's and on a gamepad's button.
CONTROL_ROWS = [
    ("left", "RUN LEFT", "left", "LEFT / A", "D-PAD LEFT"),
    ("right", "RUN RIGHT", "right", "RIGHT / D", "D-PAD RIGHT"),
    ("jump", "JUMP", "jump", "SPACE / UP / W", "A"),
    ("fire", "FIRE", "fire", "B", "X / B"),
    ("pause", "PAUSE", "pause", "ESCAPE / P", "START"),
]


def controls_screen(order, sounds="sounds"):
    """The settings screen's controls: a row per action, its name, then a button for its
    key and one for its gamepad button; clicking one waits for the key or button to use
    (Esc gives up). The arrows, Return and the d-pad still walk the rows whatever is
    bound. RESET forgets every key and button the player chose; BACK returns to the
    settings."""
    rows = []
    for i, (stem, label, action, key_default, pad_default) in enumerate(CONTROL_ROWS):
        y = 260 - 108 * i
        rows.append(text("control_" + stem + "_label", label.title() + " Label", label, 40, BROWN,
                         rect(anchor=(0.5, 0.5), pivot=(0, 0.5), position=(-430, y), size=(240, 60)), align=0))
        for kind, x, default, gamepad in (("key", -180, key_default, False), ("pad", 130, pad_default, True)):
            id_ = kind + "_" + stem
            b = {"class": "Button", "sprite": "ui/button", "pressedSprite": "ui/button_pressed",
                 "onClick": call(id_, "ControlBinding.Capture")}
            if sounds is not None:
                b["onPress"] = call(sounds, "SoundButton.PButton")
            rows.append(obj(id_, label.title() + (" Pad" if gamepad else " Key"), [
                rect(anchor=(0.5, 0.5), pivot=(0, 0.5), position=(x, y), size=(290, 84), padding=8), b,
                {"class": "ControlBinding", "action": action, "gamepad": gamepad, "defaultLabel": default,
                 "label": id_ + "_label"}], [
                text(id_ + "_label", "Label", default, 30, DARK_BROWN,
                     rect(anchor=(0, 0), anchor_max=(1, 1), pivot=(0.5, 0.5), size=(-24, 0)))]))
    bottom = [
        button("controls_reset", "Controls Reset", "RESET", "ui/icon_restart",
               rect(anchor=(0.5, 0), position=(-200, 40), size=(360, 96), padding=12),
               call("key_left", "ControlBinding.ResetAll")),
        # Esc, a gamepad's Start and a phone's back key close it too.
        button("controls_back", "Controls Back", "BACK", "ui/arrow_left",
               rect(anchor=(0.5, 0), position=(200, 40), size=(360, 96), padding=12),
               call("settings", "SettingsPanel.CloseControls"), pauseControl=True),
    ]
    if sounds is None:
        for b in bottom:
            del b["components"][1]["onPress"]
    return obj("controls_screen", "Controls Screen",
               [{"class": "Canvas", "minReferenceWidth": SETTINGS_WIDTH, "order": order, "navigable": True,
                 "firstFocus": "key_left"}], [
        obj("controls_shade", "Controls Shade", [rect(**FILL), {"class": "Image", "tint": [0.05, 0.03, 0.1, 0.55]}]),
        obj("controls_body", "Controls Panel", [rect(size=(940, 960)), {"class": "Image", "sprite": "ui/panel"}], [
            text("controls_title", "Controls Title", "CONTROLS", 64, BROWN,
                 rect(anchor=(0.5, 1), position=(0, -36), size=(800, 76))),
            text("controls_keys", "Keys Heading", "KEYBOARD", 32, BROWN, rect(position=(-35, 340), size=(290, 44))),
            text("controls_pads", "Pads Heading", "GAMEPAD", 32, BROWN, rect(position=(275, 340), size=(290, 44))),
            *rows,
            *bottom,
        ]),
    ], layer="UI", active=False)


def progress_screens(settings_layer, order):
    """Settings -> PROGRESS on the title menu: a button between CONTROLS and BACK at the
    settings' bottom (the rows above are full), the PROGRESS screen with EXPORT, IMPORT and
    a line that says what they did, and over everything the panel of a file given, what it
    holds with IMPORT and CANCEL (game/transfer/ProgressPanel.h). Adds the button to the
    settings layer; returns (controller, progress layer, import layer)."""
    def go(method):
        return call("progress", "ProgressPanel." + method)

    # Three buttons in the bottom row where there were two, each narrower.
    body = settings_layer["children"][1]["children"]
    for child, x in zip(body[-2:], (-300, 300)):
        place = child["components"][0]
        place["position"], place["size"] = [x, 40], [280, 96]
        for part in child["children"]:
            if part["name"] == "Label":
                part["components"][1]["size"] = 40
    body[-1:-1] = [
        button("progress_open", "Progress Open", "PROGRESS", None,
               rect(anchor=(0.5, 0), position=(0, 40), size=(280, 96), padding=12), go("Open"), label_size=40),
    ]

    def layer(id_, name, first, children):
        stem = name.replace(" Screen", "")
        return obj(id_, name, [{"class": "Canvas", "minReferenceWidth": SETTINGS_WIDTH, "order": order,
                                "navigable": True, "firstFocus": first}], [
            obj(id_ + "_shade", stem + " Shade", [rect(**FILL), {"class": "Image", "tint": [0.05, 0.03, 0.1, 0.55]}]),
            obj(id_ + "_body", stem + " Panel", [rect(size=(940, 960)), {"class": "Image", "sprite": "ui/panel"}],
                children),
        ], layer="UI", active=False)

    pill = dict(size=(360, 96), padding=12)
    progress = layer("progress_screen", "Progress Screen", "progress_export", [
        text("progress_title", "Progress Title", "PROGRESS", 64, BROWN,
             rect(anchor=(0.5, 1), position=(0, -36), size=(800, 76))),
        text("progress_about", "Progress About",
             "YOUR LEVELS, BEST SCORE AND BEST RUNS AS ONE FILE,\nTO TAKE TO ANOTHER DEVICE.", 32, BROWN,
             rect(position=(0, 260), size=(860, 110))),
        button("progress_export", "Progress Export", "EXPORT", None, rect(position=(-200, 110), **pill), go("Export")),
        button("progress_import", "Progress Import", "IMPORT", None, rect(position=(200, 110), **pill), go("Import")),
        text("progress_message", "Progress Message", "", 28, DARK_BROWN,
             rect(pivot=(0.5, 1), position=(0, 20), size=(880, 300))),
        # Esc, a gamepad's Start and a phone's back key close it too.
        button("progress_back", "Progress Back", "BACK", "ui/arrow_left",
               rect(anchor=(0.5, 0), position=(0, 40), **pill), go("Close"), pauseControl=True),
    ])
    confirm = layer("import_screen", "Import Screen", "import_yes", [
        text("import_title", "Import Title", "IMPORT PROGRESS?", 56, BROWN,
             rect(anchor=(0.5, 1), position=(0, -36), size=(800, 76))),
        text("import_summary", "Import Summary", "", 32, DARK_BROWN,
             rect(anchor=(0.5, 1), position=(0, -130), size=(880, 660))),
        button("import_yes", "Import Yes", "IMPORT", None, rect(anchor=(0.5, 0), position=(-200, 40), **pill),
               go("ConfirmImport")),
        button("import_no", "Import No", "CANCEL", None, rect(anchor=(0.5, 0), position=(200, 40), **pill),
               go("CancelImport"), pauseControl=True),
    ])
    confirm["components"][0]["order"] = order + 10  # over whatever screen is up when a file comes
    panel = {"class": "ProgressPanel", "panel": "progress_screen", "opener": "settings_screen", "menu": "menu_panel",
             "confirmPanel": "import_screen", "message": "progress_message", "summary": "import_summary"}
    return obj("progress", "Progress Controller", [panel]), progress, confirm


# ---- the world behind the menus -----------------------------------------------------------

def backdrop():
    """Sky, two rows of dunes and a stretch of ground with a few props, framed for a
    camera that shows ten units (y -2 to 8) at any width up to 21:9."""
    def sprite(id_, name, spr, position, layer="Default", **extra):
        return obj(id_, name, [dict({"class": "SpriteRenderer", "sprite": spr, "sortingLayer": layer}, **extra)],
                   position=list(position))
    tiled = {"drawMode": "tiled"}
    return [
        obj("camera", "Main Camera", [{"class": "Camera", "viewHeight": 10, "backgroundColor": [0.55, 0.76, 0.88, 1]}],
            [obj("sky", "Sky", [{"class": "SpriteRenderer", "sprite": "theme_desert/bg_sky", "sortingLayer": "Sky"}],
                 position=[0, 0, 30], scale=1.6)],
            position=[0, 3, -10]),
        sprite("dunes_far", "Far Dunes", "theme_desert/bg_far", (0, 3.2), "Far", size=[48, 6.25], **tiled),
        sprite("dunes_near", "Near Dunes", "theme_desert/bg_near", (0, 1.1), "Near", size=[48, 5], **tiled),
        obj("ground", "Ground", [{"class": "SpriteRenderer", "sprite": "theme_desert/ground_top",
                                   "sortingLayer": "Ground", "size": [48, 1], **tiled}],
            [sprite("ground_fill", "Ground Fill", "theme_desert/ground_fill", (0, -3), "Ground", size=[48, 5], **tiled)],
            position=[0, -1]),
        sprite("cactus", "Cactus", "theme_desert/decor_cactus", (-7.5, -0.5)),
        sprite("pot", "Pot", "theme_desert/decor_pot", (-5.8, -0.5)),
        sprite("bones", "Bones", "theme_desert/decor_bones", (4.6, -0.5)),
        sprite("obelisk", "Obelisk", "theme_desert/decor_obelisk", (7.4, -0.5)),
        sprite("cactus_far", "Cactus", "theme_desert/decor_cactus", (10.8, -0.5)),
    ]


def audio(music_volume=0.6):
    """The music and the three sound banks; MuteSounds applies the stored sound switch."""
    return [
        # Off until MuteSounds switches it on, so a muted game never starts the music.
        obj("music", "Music", [{"class": "SoundPlayer", "volume": music_volume, "enabled": False},
                               {"class": "AudioScript", "MusicClip": "MenuTheme", "MusicSource": "music"}]),
        obj("snd_player", "Player Sounds", [{"class": "SoundPlayer"}, {"class": "AudioManager"}]),
        obj("snd_pickup", "Pickup Sounds", [{"class": "SoundPlayer"}, {"class": "AudioPickUp"}]),
        obj("snd_enemy", "Enemy Sounds", [{"class": "SoundPlayer"}, {"class": "EnemySounds"}]),
        obj("mute", "Mute Sounds", [{"class": "MuteSounds"}]),
    ]


def controller(*components):
    """The scene's managers; SoundButton gives every button its click sound."""
    return obj("manager", "Menu Manager", [{"class": "LevelManager"}, *components]), \
        obj("sounds", "Sound Controller", [{"class": "SoundButton"}])


# ---- the title menu -----------------------------------------------------------------------

SOUNDS_PANEL = {
    "parameters": {"active": "bool"},
    "clips": {
        "hidden": {"tracks": [{"path": "Body", "property": "position", "keys": [[0, [SOUNDS_PANEL_WIDTH + 80, 0]]]}]},
        "slide_in": {"tracks": [{"path": "Body", "property": "position",
                                 "keys": [[0, [SOUNDS_PANEL_WIDTH + 80, 0]], [0.25, [-14, 0]], [0.35, [0, 0]]]}]},
        "slide_out": {"tracks": [{"path": "Body", "property": "position",
                                  "keys": [[0, [0, 0]], [0.25, [SOUNDS_PANEL_WIDTH + 80, 0]]]}]},
    },
    "layers": [{"name": "Base", "default": "hidden",
                "states": {"hidden": {"clip": "hidden"}, "in": {"clip": "slide_in"}, "out": {"clip": "slide_out"}},
                "transitions": [
                    {"from": "hidden", "to": "in", "conditions": [{"parameter": "active", "equals": True}]},
                    {"from": "out", "to": "in", "conditions": [{"parameter": "active", "equals": True}]},
                    {"from": "in", "to": "out", "conditions": [{"parameter": "active", "equals": False}]},
                ]}],
}


def sounds_panel():
    """Slides in from the right edge. The switch is a mute switch: on (the stored "Mute"
    at 0, also a fresh store's value) silences the game, so the sound-off picture sits on
    the side the knob moves to when it is on."""
    w = SOUNDS_PANEL_WIDTH
    return obj("sounds_panel", "SoundsPanel", [{"class": "Animator", "controller": "ui/sounds_panel"}], [
        obj("sounds_body", "Body", [
            rect(anchor=(1, 0.5), position=(-SOUNDS_PANEL_MARGIN, -70), size=(w, 360)),
            {"class": "Image", "sprite": "ui/panel"}], [
            text("sounds_title", "Title", "SOUND", 60, BROWN, rect(anchor=(0.5, 1), position=(0, -36), size=(w - 80, 72))),
            obj("sounds_close", "Close", [
                rect(anchor=(1, 1), position=(-24, -24), size=(96, 96), padding=8),
                {"class": "Button", "sprite": "ui/icon_close", "tint": [0.55, 0.3, 0.15, 1],
                 "onPress": call("sounds", "SoundButton.PButton"), "onClick": call("sounds", "SoundButton.SDB")}]),
            text("mute_label", "Mute Label", "MUTE", 48, BROWN, rect(position=(0, 10), size=(w - 80, 60))),
            obj("sound_on_icon", "Sound On Icon", [
                rect(position=(-150, -90), size=(72, 72)),
                {"class": "Image", "sprite": "ui/icon_sound_on", "preserveAspect": True, "tint": [0.45, 0.25, 0.12, 1]}]),
            obj("mute_switch", "Mute Switch", [
                rect(position=(0, -90), size=(192, 96), padding=8),
                {"class": "Toggle", "onSprite": "ui/toggle_on", "offSprite": "ui/toggle_off", "isOn": False,
                 "onChanged": {"target": "sounds", "call": "SoundButton.Togglefct", "passValue": True}}],
                tag="toggle"),
            obj("sound_off_icon", "Sound Off Icon", [
                rect(position=(150, -90), size=(72, 72)),
                {"class": "Image", "sprite": "ui/icon_sound_off", "preserveAspect": True, "tint": [0.45, 0.25, 0.12, 1]}]),
        ]),
    ])


def menu_scene():
    manager, sounds = controller(loading_manager("menu_panel"))
    # Six buttons in two columns of three under the logo, clear of the banner along the
    # bottom edge, and low enough for a landscape phone's finger-sized zoom
    # (runtime/ui/TouchZoom.h) to fit under the logo. CONTINUE shows only while a level
    # was left in play (game/levels/ContinueButton.h).
    rows = [
        ("btn_continue", "Continue", "CONTINUE", "ui/icon_play", call("btn_continue", "ContinueButton.Continue"),
         call("sounds", "SoundButton.PDoor")),
        ("btn_play", "Play", "PLAY", "ui/icon_play", call("manager", "LoadingScreenManager.LoadScreenSimpl", "Game1"),
         call("sounds", "SoundButton.PDoor")),
        ("btn_levels", "Levels", "LEVELS", "ui/icon_menu", call("manager", "LevelManager.LoadScene", "LevelSelect"), None),
        ("btn_sound", "Sound", "SOUND", "ui/icon_sound_on", call("sounds", "SoundButton.SDB"), None),
        ("btn_settings", "Settings", "SETTINGS", "ui/icon_menu", call("settings", "SettingsPanel.Open"), None),
        ("btn_quit", "Quit", "QUIT", "ui/icon_close", call("manager", "LevelManager.QuitGame"), None),
    ]
    buttons = [button(id_, name, label, icon,
                      rect(position=((-1 if i < 3 else 1) * 184, 112 - 112 * (i % 3)), size=(340, 96), padding=4),
                      on_click, on_press)
               for i, (id_, name, label, icon, on_click, on_press) in enumerate(rows)]
    buttons[0]["components"].append({"class": "ContinueButton", "loader": "manager"})
    # The sound button's icon shows the sound setting: a new game starts muted.
    sound_icon = buttons[3]["children"][0]
    sound_icon["components"].append({"class": "SoundIcon", "soundSprite": "ui/icon_sound_on",
                                     "mutedSprite": "ui/icon_sound_off"})
    ui = obj("menu_ui", "Menu Screen", [{"class": "Canvas", "minReferenceWidth": UPRIGHT_WIDTH, "order": 10,
                                         "navigable": True, "firstFocus": "btn_play"}], [
        obj("logo", "Logo", [rect(anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1), position=(0, -40), size=(-80, 220)),
                             {"class": "Image", "sprite": "ui/logo", "preserveAspect": True}]),
        obj("menu_panel", "Menu Panel", children=[
            obj("menu_body", "Body", [dict(rect(position=(MENU_X, -70), size=(748, 380)),
                                       narrowBelow=1, narrowPosition=[0, -70]), {"class": "Image", "sprite": "ui/panel_dark"}],
                buttons)]),
        sounds_panel(),
    ], layer="UI")
    settings, settings_layer = settings_screen("menu_panel", 20)
    controls_layer = controls_screen(20)
    progress, progress_layer, import_layer = progress_screens(settings_layer, 20)
    return {"objects": [
        *backdrop(), *audio(), manager, sounds,
        obj("ads", "Banner Ads", [{"class": "AdmobIntegration"}]),
        ui, settings, settings_layer, controls_layer, progress, progress_layer, import_layer, loading_layer(),
    ]}


# ---- the level select ---------------------------------------------------------------------

def strip_animation():
    """Clip time t places card t + 1 in the middle; Level_Range = N - 1.5 drives it, so
    level 1 sits at -0.5 and level 14 at 12.5."""
    last = LEVELS - 1
    return {
        "parameters": {"Level_Range": {"type": "float", "default": -0.5}},
        "clips": {"strip": {"length": last, "tracks": [
            {"path": "Cards", "property": "position", "keys": [[0, [0, 0]], [last, [-last * CARD_SPACING, 0]]]}]}},
        "layers": [{"name": "Base", "default": "placed", "states": {
            "placed": {"clip": "strip", "motionTime": {"parameter": "Level_Range", "from": -0.5, "to": last - 0.5,
                                                       "damping": STRIP_DAMPING}}}}],
    }


LOCK_CLASS = {n: ("Level2_Unlocked" if n == 2 else f"Level{n}") for n in range(2, LEVELS + 1)}


def level_card(n, scenes):
    """Level n's card: its picture, open or locked, and under it the PLAY button (open
    levels) or a LOCKED note. Level 1 is always open and has no lock component. The
    button is the object named "Level N", active only while the level is open."""
    p = f"card{n}"
    scene = f"Game{n}"
    play = {"class": "Button", "sprite": "ui/button", "pressedSprite": "ui/button_pressed",
            "onPress": call("sounds", "SoundButton.PDoor")}
    if scene in scenes:
        play["onClick"] = call("manager", "LoadingScreenManager.LoadScreenSimpl", scene)
    children = [
        obj(p + "_open", f"Level {n} Open", [rect(position=(0, 60), size=(300, 300)), {"class": "Image", "sprite": "ui/level_button"}], [
            text(p + "_caption", "Caption", "LEVEL", 36, BROWN, rect(anchor=(0.5, 1), position=(0, -40), size=(260, 44))),
            text(p + "_number", "Number", str(n), 120, DARK_BROWN, rect(position=(0, -24), size=(260, 140))),
        ]),
        obj(p + "_locked", f"Level {n} Locked", children=[
            obj(p + "_locked_picture", "Picture", [rect(position=(0, 60), size=(300, 300)),
                                                   {"class": "Image", "sprite": "ui/level_button_locked"}]),
            obj(p + "_locked_note", "Note", [rect(position=(0, -160), size=(280, 96)),
                                              {"class": "Image", "sprite": "ui/panel_dark", "tint": [1, 1, 1, 0.85]}], [
                obj(p + "_lock_icon", "Lock", [rect(anchor=(0, 0.5), position=(44, 0), size=(52, 52)),
                                               {"class": "Image", "sprite": "ui/icon_lock", "preserveAspect": True}]),
                text(p + "_locked_text", "Text", f"LEVEL {n}", 40, CREAM,
                     rect(anchor=(0, 0), anchor_max=(1, 1), pivot=(0.5, 0.5), position=(30, 0), size=(-60, 0))),
            ]),
        ]),
        obj(p + "_play", f"Level {n}", [rect(position=(0, -160), size=(280, 96), padding=12), play], [
            obj(p + "_play_icon", "Icon", [rect(anchor=(0, 0.5), position=(34, 0), size=(56, 56)),
                                           {"class": "Image", "sprite": "ui/icon_play", "preserveAspect": True}]),
            text(p + "_play_label", "Label", "PLAY", 48, DARK_BROWN,
                 rect(anchor=(0, 0), anchor_max=(1, 1), pivot=(0.5, 0.5), position=(28, 0), size=(-56, 0))),
        ]),
    ]
    # Finished levels wear a star on their picture's corner.
    children.append(obj(p + "_finished", f"Level {n} Finished", [
        rect(position=(120, 180), size=(96, 96)), {"class": "Image", "sprite": "ui/result_star", "preserveAspect": True}],
        active=False))
    # The best time of the runs the game keeps, under the button; empty while there is none.
    children.append(obj(p + "_best", f"Level {n} Best Time", [
        rect(position=(0, -240), size=(300, 44)), {"class": "Text", "text": "", "size": 32, "align": 0.5, "color": WHITE},
        {"class": "LevelBestTime", "level": n, "label": p + "_best"}], outsideSimulation=True))
    components = [rect(position=((n - 1) * CARD_SPACING, 0), size=(320, 440)),
                  {"class": "FinishedMark", "level": n, "mark": p + "_finished"}]
    if n in LOCK_CLASS:
        components.append({"class": LOCK_CLASS[n], "LockedSprite": p + "_locked", "levelsprite": p + "_open",
                           "Button": p + "_play"})
        # Locked until the lock component has read the store, so a locked level never
        # shows its button, not even in the screen's first frame.
        children[0]["active"] = children[2]["active"] = False
    else:
        children[1]["active"] = False
    return obj(p, f"Level {n} Card", components, children)


def arrow(id_, name, side, method):
    """An arrow beside the middle card, between it and its neighbours, so it stays on
    screen even in portrait."""
    x = 1 if side == "right" else -1
    return obj(id_, name, [
        rect(position=(x * 235, STRIP_Y + 60), size=(130, 130), padding=20),
        {"class": "Button", "sprite": f"ui/btn_{side}", "pressedSprite": f"ui/btn_{side}_pressed",
         "onPress": call("sounds", "SoundButton.PButton"), "onClick": call("strip", f"All_LevelsSelector.{method}")}])


def level_select_scene(scenes):
    manager, sounds = controller(loading_manager("select_panel"))
    strip = obj("strip", "Level Strip", [
        {"class": "Animator", "controller": "ui/level_strip"},
        # rightButton is shown while ButtonLeft can still move on to the next level, so
        # the arrow on the right edge is rightButton and calls ButtonLeft.
        {"class": "All_LevelsSelector", "AllLevels": "strip", "myAnimator": "strip",
         "leftButton": "arrow_left", "rightButton": "arrow_right"}],
        [obj("cards", "Cards", [rect(position=(0, STRIP_Y), size=(320, 440))],
             [level_card(n, scenes) for n in range(1, LEVELS + 1)])])
    # Keys start on the next-level arrow: the middle card changes, the arrows stay.
    ui = obj("select_ui", "Level Select Screen",
             [{"class": "Canvas", "minReferenceWidth": UPRIGHT_WIDTH, "order": 10, "navigable": True, "firstFocus": "arrow_right"}], [
        obj("select_panel", "Level Select Panel", children=[
            *shadowed_title("select_title", "SELECT LEVEL", 72, dict(anchor=(0.5, 1), position=(0, -150), size=(1000, 96))),
            # The arrows first: the cards gliding past them in a slide go over, not under.
            arrow("arrow_left", "Previous Level", "left", "ButtonRight"),
            arrow("arrow_right", "Next Level", "right", "ButtonLeft"),
            strip,
            # Esc, a gamepad's Start and a phone's back key go back too.
            button("btn_back", "Back", "BACK", "ui/arrow_left",
                   rect(anchor=(0, 1), position=(36, -36), size=(260, 96), padding=12),
                   call("manager", "LevelManager.LoadScene", "Menu"), pauseControl=True),
        ]),
    ], layer="UI")
    return {"objects": [*backdrop(), *audio(), manager, sounds, ui, loading_layer()]}


# ---- the closing screen -------------------------------------------------------------------

CREDITS = [("GAME DESIGN", "the Mirage Run team"), ("CODE", "the Mirage Run team"),
           ("ART", "the Mirage Run team"), ("SOUND AND MUSIC", "the Mirage Run team")]


def credit_scene():
    manager, sounds = controller()
    # One credit under another, role over name, so the list also fits a portrait screen.
    rows = []
    for i, (role, who) in enumerate(CREDITS):
        top = -130 - 100 * i
        rows += [text(f"role{i}", role.title(), role, 32, BROWN, rect(anchor=(0.5, 1), position=(0, top), size=(520, 40))),
                 text(f"who{i}", role.title() + " Credit", who, 44, DARK_BROWN,
                      rect(anchor=(0.5, 1), position=(0, top - 38), size=(520, 52)))]
    ui = obj("credits_ui", "Credits Screen", [{"class": "Canvas", "minReferenceWidth": UPRIGHT_WIDTH, "order": 10, "navigable": True}], [
        *shadowed_title("thanks", "THANKS FOR PLAYING!", 60, dict(anchor=(0.5, 1), position=(0, -48), size=(1400, 96))),
        # Dark on the sky: the clouds behind it are as light as cream.
        text("subtitle", "Subtitle", "You crossed every dune.", 40, DARK_BROWN,
             rect(anchor=(0.5, 1), position=(0, -156), size=(1200, 52))),
        obj("credits_panel", "Credits Panel", [rect(position=(0, 20), size=(580, 560)), {"class": "Image", "sprite": "ui/panel"}],
            [text("credits_title", "Credits Title", "CREDITS", 56, BROWN, rect(anchor=(0.5, 1), position=(0, -34), size=(500, 66))),
             obj("credits_rule", "Divider", [rect(anchor=(0.5, 1), position=(0, -106), size=(460, 6)),
                                             {"class": "Image", "tint": [0.55, 0.33, 0.16, 0.6]}]),
             *rows]),
        # Esc, a gamepad's Start and a phone's back key return to the menu as well.
        button("btn_menu", "Menu", "MENU", "ui/icon_menu", rect(position=(0, -340), size=(360, 100), padding=8),
               call("manager", "LevelManager.LoadScene", "Menu"), pauseControl=True),
        run_result_column(),
    ], layer="UI")
    run_result = obj("run_result", "Run Result Line", [
        {"class": "RunResultLine", "shown": ["run_result_group"], "line": "run_time", "shareMessage": "share_message"}],
        outsideSimulation=True)
    return {"objects": [*backdrop(), *audio(), manager, sounds, run_result, ui]}


def run_result_column():
    """The last run's time against the best, SHARE and what it did, right of the credits;
    shown by RunResultLine when the game keeps runs."""
    share = {"class": "Button", "sprite": "ui/button", "pressedSprite": "ui/button_pressed",
             "onClick": call("run_result", "RunResultLine.Share")}
    return obj("run_result_group", "Run Result", [rect(position=(490, 20), size=(360, 300))], [
        text("run_time", "Run Time", "", 36, WHITE, rect(anchor=(0.5, 1), position=(0, 0), size=(360, 100))),
        obj("btn_share", "Share", [rect(size=(200, 90), padding=12), share], [
            text("btn_share_label", "Label", "SHARE", 40, BROWN, rect(size=(180, 60)))]),
        text("share_message", "Share Message", "", 24, WHITE, rect(anchor=(0.5, 0), position=(0, 0), size=(360, 80))),
    ], active=False, outsideSimulation=True)


def main(argv=None):
    write = repo.content_writer(__doc__, argv)
    scenes = scene_names()
    written = [
        write("animations/ui/sounds_panel.json", SOUNDS_PANEL),
        write("animations/ui/level_strip.json", strip_animation()),
        write("scenes/Menu.json", menu_scene()),
        write("scenes/LevelSelect.json", level_select_scene(scenes)),
        write("scenes/Credit_Scene.json", credit_scene()),
    ]
    bound = [n for n in range(1, LEVELS + 1) if f"Game{n}" in scenes]
    print("wrote", ", ".join(written))
    print("level cards that start their level:", ", ".join(map(str, bound)) or "none")
    return 0


if __name__ == "__main__":
    sys.exit(main())
