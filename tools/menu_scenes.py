#!/usr/bin/env python3
"""Writes the menu scenes: scenes/Main.json, scenes/Splash.json and the level button prefab.

Usage: tools/menu_scenes.py [ROOT]   (ROOT: the folder to write into, by default this repository)
The output is committed; the test "menu_scenes_are_current" checks that running this again
gives the same files.
"""
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
for sub in ("scenes/prefabs/frontend",):
    os.makedirs(os.path.join(ROOT, sub), exist_ok=True)
import json

def rect(size, anchor=(0.5, 0.5), offset=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "UiRect", "anchor": list(anchor), "offset": list(offset), "size": list(size), "pivot": list(pivot)}
def stretch():
    return {"type": "UiRect", "stretch": True}
def image(color, **kw):
    d = {"type": "Image", "color": color}; d.update(kw); return d
def text(t, size=28, color=None, align=None):
    d = {"type": "Text", "text": t, "font_size": size}
    if color: d["color"] = color
    if align: d["alignment"] = align
    return d
def obj(name, components=None, children=None, active=None, tag=None):
    d = {"name": name}
    if tag: d["tag"] = tag
    if active is not None: d["active"] = active
    if components: d["components"] = components
    if children: d["children"] = children
    return d
def bind(target, op, arg=None):
    d = {"target": target, "op": op}
    if arg is not None: d["arg"] = arg
    return d

MENU = "/MenuManager:MainMenuHandler"
ORANGE = [0.95, 0.55, 0.12, 1]
BLUE = [0.16, 0.42, 0.78, 1]
GREY = [0.35, 0.37, 0.42, 1]
WHITE = [1, 1, 1, 1]
GOLD = [1.0, 0.82, 0.2, 1]
ESC = "EscapeButton"  # the Escape key and the phone's back button press it

def label(t, size=30, color=None):
    return obj("Label", [stretch(), text(t, size, color)])

def button(name, t, size, anchor, offset, bindings, color=ORANGE, extra=None, children=None, font=30, tag=None):
    comps = [rect(size, anchor, offset), image(color), {"type": "Button", "on_click": bindings}]
    if extra: comps += extra
    return obj(name, comps, [label(t, font)] + (children or []), tag=tag)

def coins():
    return obj("Coins", [rect([240, 60], (1, 0), (-24, 20), (1, 0)), image([0, 0, 0, 0.45])],
               [obj("Icon", [rect([56, 56], (0, 0.5), (34, 0)), image(GOLD)]),
                obj("Amount", [rect([160, 56], (1, 0.5), (-12, 0), (1, 0.5)), text("0", 34, GOLD, "right")])])

def panel_button(name, t, size, anchor, offset, panel, sound="buttonaudio2", color=BLUE, font=30):
    path = None  # filled by caller
    return (name, t, size, anchor, offset, panel, sound, color, font)

def make_panel_button(parent_path, button_def, tag=None):
    name, t, size, anchor, offset, panel, sound, color, font = button_def
    me = parent_path + "/" + name
    return button(name, t, size, anchor, offset,
                  [bind(MENU, sound), bind(me + ":PanelButton", "Open")], color,
                  [{"type": "PanelButton", "Menu": "/MenuManager", "Panel": panel}], font=font, tag=tag)

# --- main panel
mp = "/Canvas/MainMenuPanel"
main_panel = obj("MainMenuPanel", [stretch()], [
    obj("Title", [rect([900, 140], (0.5, 0.22)), text("LOADSPOT", 96, WHITE)]),
    obj("Tagline", [rect([900, 50], (0.5, 0.34)), text("Load them up. Park them right.", 30, [0.8, 0.85, 0.95, 1])]),
    coins(),
    make_panel_button(mp, ("PlayButton", "PLAY", [360, 110], (0.5, 0.55), (0, 0), "/Canvas/ModePanel", "buttonaudio", ORANGE, 48)),
    make_panel_button(mp, ("ShopButton", "SHOP", [260, 80], (0.5, 0.72), (-150, 0), "/Canvas/ShopPanel", "buttonaudio2", BLUE, 32)),
    button("QuitButton", "QUIT", [260, 80], (0.5, 0.72), (150, 0),
           [bind(MENU, "buttonaudio2"), bind(MENU, "QuitPannel")], GREY, font=32, tag=ESC),
], active=True)

# --- mode panel
mdp = "/Canvas/ModePanel"
pulse = lambda enabled=False: {"type": "Animator", "enabled": enabled, "clips": [
    {"property": "scale", "from": [0, 0, 0], "to": [0.06, 0.06, 0], "duration": 0.9, "mode": "pingpong"}]}
modes = [  # name, label, mode number, level panel, colour
    ("CarTransportButton", "CAR TRANSPORT", 1, "/Canvas/CarTransportLevels", ORANGE),
    ("BikeTransportButton", "BIKE TRANSPORT", 2, "/Canvas/BikeTransportLevels", [0.85, 0.3, 0.25, 1]),
    ("CarParkingButton", "CAR PARKING", 3, "/Canvas/CarParkingLevels", BLUE),
    ("BikeParkingButton", "BIKE PARKING", 4, "/Canvas/BikeParkingLevels", [0.3, 0.65, 0.35, 1]),
]
mode_buttons = []
for k, (name, t, mode, levels, color) in enumerate(modes):
    me = mdp + "/" + name
    glow = obj("Flare", [rect([290, 330]), image([1, 0.9, 0.3, 0.35])], active=(k == 0))
    extra_children = [glow]
    if mode in (1, 2):
        extra_children.append(obj("Master", [rect([220, 44], (0.5, 1), (0, -30)), image([0.2, 0.15, 0.02, 0.8]),
                                             pulse()],
                                  [obj("Label", [stretch(), text("MASTER", 26, GOLD)])], active=False))
    comps = [rect([260, 300], (0.5, 0.52), (-465 + 310 * k, 0)), image(color),
             {"type": "Button", "on_click": [
                 bind(MENU, "buttonaudio"),
                 bind(mdp + ":modeselction", "mode_select", mode),
                 bind(mdp + ":modeanimator", "mode_select", k + 1),
                 bind(me + ":PanelButton", "Open")]},
             {"type": "PanelButton", "Menu": "/MenuManager", "Panel": levels},
             pulse()]
    mode_buttons.append(obj(name, comps, [label(t, 26)] + extra_children))

mode_panel = obj("ModePanel", [stretch(),
    {"type": "modeselction",
     "flare1": mdp + "/CarTransportButton/Flare", "falre2": mdp + "/BikeTransportButton/Flare",
     "flare3": mdp + "/CarParkingButton/Flare", "flare4": mdp + "/BikeParkingButton/Flare",
     "flare5": mdp + "/AllClearBadge", "flare6": mdp + "/CarTransportButton/Master",
     "flare7": mdp + "/BikeTransportButton/Master"},
    {"type": "modeanimator",
     "mode1": mdp + "/CarTransportButton", "mode2": mdp + "/BikeTransportButton",
     "mode3": mdp + "/CarParkingButton", "mode4": mdp + "/BikeParkingButton",
     "mode5": mdp + "/AllClearBadge", "mode6": mdp + "/CarTransportButton/Master",
     "mode7": mdp + "/BikeTransportButton/Master"}],
    [obj("Title", [rect([900, 90], (0.5, 0.1)), text("SELECT MODE", 56, WHITE)]),
     coins()] + mode_buttons + [
     obj("AllClearBadge", [rect([520, 56], (0.5, 0.84)), image([0.2, 0.15, 0.02, 0.8]), pulse()],
         [obj("Label", [stretch(), text("ALL MODES CLEARED!", 32, GOLD)])], active=False),
     make_panel_button(mdp, ("BackButton", "BACK", [200, 70], (0, 1), (130, -60), "/Canvas/MainMenuPanel", "buttonaudio2", GREY, 30), ESC),
    ], active=False)

# --- level lists
def level_list(panel, title, count, op):
    pp = "/Canvas/" + panel
    lp = pp + "/List"
    buttons, locks = [], []
    for k in range(count):
        name = "Level%d" % (k + 1)
        over = {"": {"fields": {"Button": {"on_click": [
                    bind(MENU, "buttonaudio"), bind(MENU, op, k),
                    bind("/Canvas/LoadingPanel:WaitingPanel", "Open")]}}},
                "Number": {"fields": {"Text": {"text": str(k + 1)}}}}
        if k == 0:  # the first level is open from the start
            over[""]["fields"]["Button"]["interactable"] = True
            over["Lock"] = {"active": False}
        buttons.append({"prefab": "frontend/level_button", "name": name, "overrides": over})
        locks.append(lp + "/Content/" + name + "/Lock")
    return obj(panel, [stretch()], [
        obj("Title", [rect([900, 90], (0.5, 0.1)), text(title, 52, WHITE)]),
        obj("List", [rect([1050, 420], (0.5, 0.53)),
                     {"type": "SlideList", "Slide_Locks": locks, "Content": lp + "/Content",
                      "Columns": 5, "Rows": 2, "Spacing": [200, 200]}],
            [obj("Content", [rect([1050, 420], (0, 0), (0, 0), (0, 0))], buttons)]),
        button("PreviousButton", "<", [80, 120], (0, 0.53), (55, 0),
               [bind(MENU, "buttonaudio2"), bind(lp + ":SlideList", "PreviousPage")], GREY, font=48),
        button("NextButton", ">", [80, 120], (1, 0.53), (-55, 0),
               [bind(MENU, "buttonaudio2"), bind(lp + ":SlideList", "NextPage")], GREY, font=48),
        make_panel_button(pp, ("BackButton", "BACK", [200, 70], (0, 1), (130, -60), mdp, "buttonaudio2", GREY, 30), ESC),
    ], active=False)

lists = [level_list("CarTransportLevels", "CAR TRANSPORT", 20, "SelectLevel"),
         level_list("BikeTransportLevels", "BIKE TRANSPORT", 20, "SelectLevelBike"),
         level_list("CarParkingLevels", "CAR PARKING", 50, "SelectLevelParking"),
         level_list("BikeParkingLevels", "BIKE PARKING", 50, "SelectLevelBikeParking")]

shop_panel = obj("ShopPanel", [stretch()], [
    obj("Title", [rect([900, 90], (0.5, 0.1)), text("SHOP", 56, WHITE)]),
    coins(),
    button("CloseButton", "BACK", [200, 70], (0, 1), (130, -60),
           [bind(MENU, "buttonaudio2"), bind(MENU, "mainmenu")], GREY, tag=ESC),
], active=False)

loading_panel = obj("LoadingPanel", [stretch(), image([0.02, 0.04, 0.08, 0.92]),
                                     {"type": "WaitingPanel", "Menu": "/MenuManager",
                                      "Bar": "/Canvas/LoadingPanel/BarBack/Bar:Image"}], [
    obj("Label", [rect([900, 80], (0.5, 0.42)), text("LOADING...", 54, WHITE)]),
    obj("BarBack", [rect([720, 36], (0.5, 0.56)), image([0.2, 0.22, 0.28, 1])],
        [obj("Bar", [stretch(), image([0.3, 0.8, 0.35, 1], fill_method="horizontal")])]),
], active=False)

ep = "/Canvas/ExitPanel"
exit_panel = obj("ExitPanel", [stretch()], [
    obj("Dim", [stretch(), image([0, 0, 0, 0.6])]),
    obj("Box", [rect([640, 320]), image([0.12, 0.16, 0.26, 1])]),
    obj("Question", [rect([600, 80], (0.5, 0.42)), text("Leave the game?", 42, WHITE)]),
    button("YesButton", "YES", [200, 80], (0.5, 0.58), (-120, 0),
           [bind(MENU, "buttonaudio2"), bind(MENU, "QuitGame")], [0.8, 0.25, 0.2, 1]),
    make_panel_button(ep, ("NoButton", "NO", [200, 80], (0.5, 0.58), (120, 0), ep, "buttonaudio2", BLUE, 30), ESC),
], active=False)

canvas = obj("Canvas", [stretch()], [
    obj("Background", [stretch(), image([0.07, 0.11, 0.19, 1])]),
    main_panel, mode_panel] + lists + [shop_panel, loading_panel, exit_panel])

menu_manager = obj("MenuManager", [{
    "type": "MainMenuHandler",
    "Menus": ["/Canvas/MainMenuPanel", "/Canvas/ShopPanel", "/Canvas/ExitPanel", "/Canvas/ModePanel",
              "/Canvas/CarTransportLevels", "/Canvas/BikeTransportLevels",
              "/Canvas/CarParkingLevels", "/Canvas/BikeParkingLevels"],
    "loadingScreen": "/Canvas/LoadingPanel",
    "coinTxt": ["/Canvas/MainMenuPanel/Coins/Amount:Text", "/Canvas/ModePanel/Coins/Amount:Text",
                "/Canvas/ShopPanel/Coins/Amount:Text"],
    "exitpanel": "/Canvas/ExitPanel",
    "mainmenu_panel": "/Canvas/MainMenuPanel",
    "shop_panel": "/Canvas/ShopPanel",
    "buttonsound": "/Sounds/ButtonSound",
    "buttonsound1": "/Sounds/ButtonSound1"}])

sounds = obj("Sounds", None, [
    obj("ButtonSound", [{"type": "AudioSource", "clip": "menu_click"}]),
    obj("ButtonSound1", [{"type": "AudioSource", "clip": "menu_click2"}])])

camera = obj("Main Camera", [{"type": "Camera", "background": [0.07, 0.11, 0.19]}])

scene = {"name": "Main", "objects": [camera, menu_manager, sounds, canvas]}

# Compact but readable: one line per small object.
def dump(x, indent=0):
    s = json.dumps(x)
    if len(s) + indent <= 110: return s
    pad = " " * (indent + 2)
    if isinstance(x, dict):
        items = [pad + json.dumps(k) + ": " + dump(v, indent + 2) for k, v in x.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    if isinstance(x, list):
        return "[\n" + ",\n".join(pad + dump(v, indent + 2) for v in x) + "\n" + " " * indent + "]"
    return s

open(ROOT + "/scenes/Main.json", "w").write(dump(scene) + "\n")

prefab = {"object": obj("LevelButton", [rect([170, 170]), image(ORANGE), {"type": "Button", "interactable": False}], [
    obj("Number", [stretch(), text("1", 56, WHITE)]),
    obj("Lock", [stretch(), image([0.05, 0.06, 0.1, 0.78])],
        [obj("Label", [rect([170, 40], (0.5, 0.8)), text("LOCKED", 24, [0.85, 0.85, 0.9, 1])])])])}
open(ROOT + "/scenes/prefabs/frontend/level_button.json", "w").write(dump(prefab) + "\n")

splash = {"name": "Splash", "objects": [
    camera,
    obj("Canvas", [stretch()], [
        obj("Background", [stretch(), image([0.07, 0.11, 0.19, 1])]),
        obj("Title", [rect([900, 140], (0.5, 0.45)), text("LOADSPOT", 96, WHITE)]),
        obj("Tagline", [rect([900, 50], (0.5, 0.58)), text("Load them up. Park them right.", 30, [0.8, 0.85, 0.95, 1])])]),
    obj("Splash", [{"type": "SplashScreen", "Seconds": 2.0}])]}
open(ROOT + "/scenes/Splash.json", "w").write(dump(splash) + "\n")
