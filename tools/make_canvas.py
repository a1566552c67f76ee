#!/usr/bin/env python3
"""Writes the game's interface content: the canvas of the game scene and the tutorial hand's canvas.

    python3 tools/make_canvas.py            # rewrites assets/prefabs/ui/Canvas.json and HandsLead.json
    python3 tools/make_canvas.py --out DIR  # somewhere else (DIR/prefabs/ui/…)
    python3 tools/make_canvas.py --check    # exits 1 if a committed file differs from a fresh run

The panels are laid out here in canvas units of the 720×1280 reference screen (y up, from the anchor),
with their pictures from tools/make_pictures.py. Each panel root is a direct child of the canvas with a
canvas group (closing a panel only hides it) and a reference collector naming every object its panel
looks up; tests/game/content/ checks those keys and that every control can be pressed. Standard library
only, and deterministic.
"""
import argparse
import json
import os
import sys

from content_files import write_or_check

BUTTON = "CommonButton"


def hexc(h, a=1.0):
    """'#RRGGBB' → [r, g, b, a] in 0…1."""
    h = h.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 4) for i in (0, 2, 4)] + [a]


WHITE = [1, 1, 1, 1]
INK = hexc("#3A3F6E")
SHADE = [0.04, 0.05, 0.14, 0.62]
TEX = "textures/ui/"
# The bottom strip a banner advert covers on a phone: 320×50 dp on a 360 dp wide screen is 100 canvas units
# high (the canvas is 720 units wide), plus a little air. Every screen keeps its controls above it.
BANNER = 110
# The HUD's bands, which the main camera keeps the room between where the screen is tall enough
# (CameraFraming in assets/scenes/Game.json): the top band, and the bottom one with the banner's strip.
HUD_TOP = 165
HUD_BOTTOM = BANNER + 134

# Text alignment numbers.
UL, UC, UR, ML, MC, MR, LL, LC, LR = range(9)


class Node:
    """One object of the file: its name, components (field dictionaries) and children."""

    def __init__(self, name, parent=None):
        self.name = name
        self.parent = parent
        self.children = []
        self.components = []
        self.active = True
        if parent:
            parent.children.append(self)

    def path(self):
        parts = []
        n = self
        while n.parent:
            parts.append(n.name)
            n = n.parent
        return "/".join(reversed(parts))

    def json(self):
        out = {"name": self.name}
        if not self.active:
            out["active"] = False
        out["components"] = [resolve(c) for c in self.components]
        if self.children:
            out["children"] = [c.json() for c in self.children]
        return out


class R:
    """A reference to a node (and a component on it), resolved to a path when written."""

    def __init__(self, node, component=None):
        self.node, self.component = node, component


def resolve(v):
    if isinstance(v, R):
        out = {"ref": v.node.path()}
        if v.component:
            out["component"] = v.component
        return out
    if isinstance(v, dict):
        return {k: resolve(x) for k, x in v.items()}
    if isinstance(v, list):
        return [resolve(x) for x in v]
    return v


def rect(node, pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    node.components.insert(0, {
        "type": "RectTransform",
        "anchorMin": list(anchor),
        "anchorMax": list(anchor_max or anchor),
        "pivot": list(pivot),
        "anchoredPosition": list(pos),
        "sizeDelta": list(size),
    })
    return node


def el(parent, name, pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return rect(Node(name, parent), pos, size, anchor, anchor_max, pivot)


def stretch(parent, name, inset=0):
    return el(parent, name, (0, 0), (-2 * inset, -2 * inset), (0, 0), (1, 1))


def image(node, sprite=None, color=WHITE, raycast=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = {"asset": TEX + sprite + ".png"}
    node.components.append(c)
    return node


def text(node, content, size=36, color=INK, align=MC, wrap=True, rich=True, spacing=1.0):
    c = {"type": "Text", "text": content, "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False, "horizontalOverflow": 0 if wrap else 1, "supportRichText": rich}
    if spacing != 1.0:
        c["lineSpacing"] = spacing
    node.components.append(c)
    return node


def label(parent, name, content, pos=(0, 0), size=(300, 60), size_px=36, color=INK, align=MC, **kw):
    return text(el(parent, name, pos, size, **kw), content, size_px, color, align)


def shadowed_label(parent, name, content, pos, size, size_px, color=WHITE, shadow=(0.1, 0.08, 0.3, 0.6), off=4):
    """A label with a soft dark copy behind it, for titles over busy backgrounds."""
    label(parent, name + "Shadow", content, (pos[0] + off * 0.5, pos[1] - off), size, size_px, list(shadow))
    return label(parent, name, content, pos, size, size_px, color)


def button(parent, name, sprite, pos, size, caption=None, caption_size=40, caption_color=WHITE, anchor=(0.5, 0.5),
           audio=True):
    node = el(parent, name, pos, size, anchor)
    image(node, sprite, raycast=True)
    comp = {"type": BUTTON, "targetGraphic": R(node, "Image")}
    if audio:
        # The audio manager's clips (assets/scenes/Game.json): 2 the click blip, 5 the hover tick.
        comp["ClickAudioIndex"] = 2
        comp["PointEnterIndex"] = 5
    node.components.append(comp)
    if caption:
        # Raised a little: the picture's face sits above its darker base.
        label(node, "Text", caption, (0, 4), (size[0] - 20, size[1] - 16), caption_size, caption_color)
    return node


def panel(canvas, name, open_=False):
    node = stretch(canvas, name)
    node.components.append({"type": "CanvasGroup", "alpha": 1.0 if open_ else 0.0, "blocksRaycasts": open_,
                            "interactable": True})
    return node


def collector(node, entries):
    node.components.append({"type": "ReferenceCollector",
                            "data": [{"key": k, "gameObject": R(v)} for k, v in entries]})


def shade(parent, color=SHADE):
    """A full-screen veil that keeps touches from the screens beneath."""
    return image(stretch(parent, "Shade"), None, color, raycast=True)


# ---------------------------------------------------------------------------------------------------

canvas = Node("Canvas")
rect(canvas, (360, 640), (720, 1280), (0, 0), (0, 0))
canvas.components += [{"type": "Canvas", "sortingOrder": 0},
                      {"type": "CanvasScaler", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.0}]

# --- the HUD -----------------------------------------------------------------------------------------
# The room fills nearly the whole screen under the camera, so the HUD keeps to two thin bands: the
# controls and the meter along the top (above the exit), the paid helps and the hint along the bottom.
game = panel(canvas, "GamePanel")
top = el(game, "Top", (0, 0), (0, HUD_TOP), (0, 1), (1, 1), (0.5, 1))
ret = button(top, "Return", "hud_home", (62, -58), (92, 92), anchor=(0, 1))
restart = button(top, "Restart", "hud_restart", (164, -58), (92, 92), anchor=(0, 1))
shark = el(top, "Shark", (-62, -58), (92, 92), (1, 1))
image(shark, "hud_sound", raycast=True)
mute = image(el(shark, "Mute", (0, 0), (92, 92)), "icon_mute")
shark.components.append({"type": "Toggle", "isOn": False, "targetGraphic": R(shark, "Image"),
                         "graphic": R(mute, "Image")})
level_bg = image(el(top, "LevelBack", (26, -58), (200, 64), (0.5, 1)), "pill_dark")
level = label(level_bg, "Level", "Level 1", (0, 2), (190, 58), 36, WHITE)
meter = el(top, "Meter", (14, -134), (500, 48), (0.5, 1))
image(el(meter, "Bell", (-226, 2), (52, 52)), "icon_bell")
slider = el(meter, "Slider", (20, 0), (420, 40))
image(stretch(slider, "Background"), "meter_track")
fill_area = stretch(slider, "Fill Area", 4)
fill = image(el(fill_area, "Fill", (0, 0), (0, 0), (0, 0), (0, 1)), "meter_fill")
# The fill's colour runs from calm through a warning amber at the half mark to alarm as the meter fills.
fill.components.append({"type": "MeterTint", "slider": R(slider, "Slider"),
                        "colors": [hexc("#5FD38A"), hexc("#FFC23A"), hexc("#F2453D")]})
# The half mark, where the phone buzzes.
image(el(slider, "Half", (0, 0), (4, 28)), None, [1, 1, 1, 0.7])
slider.components.append({"type": "Slider", "interactable": False, "transition": 0, "minValue": 0.0,
                          "maxValue": 1.0, "value": 0.0, "direction": 0, "fillRect": R(fill, "RectTransform")})

# The bottom band stands on the banner's strip (BANNER), so no control lies under a banner.
bottom = el(game, "Bottom", (0, BANNER), (0, 134), (0, 0), (1, 0), (0.5, 0))
delete = button(bottom, "Delete", "hud_clear", (72, 82), (88, 88), anchor=(0, 0))
image(el(delete, "Video", (32, 32), (40, 28)), "video")
label(delete, "Caption", "清除障碍", (0, -56), (160, 34), 22, WHITE)
turn = button(bottom, "TurnBtn", "hud_skip", (-72, 82), (88, 88), anchor=(1, 0))
image(el(turn, "Video", (32, 32), (40, 28)), "video")
label(turn, "Caption", "跳过本关", (0, -56), (160, 34), 22, WHITE)
info_bg = image(el(bottom, "InfoBack", (0, 64), (420, 92), (0.5, 0)), "hint_dark")
info = label(info_bg, "Info", "", (0, 0), (396, 84), 28, WHITE)
collector(game, [("Slider", slider), ("Shark", shark), ("Restart", restart), ("Info", info), ("Level", level),
                 ("Return", ret), ("Delete", delete), ("TurnBtn", turn)])

# --- the start card ----------------------------------------------------------------------------------
start = panel(canvas, "StartPanel")
shade(start, [0.04, 0.05, 0.14, 0.45])
card = image(el(start, "Card", (0, 20), (600, 540)), "card_start")
rib = image(el(card, "Ribbon", (0, 268), (480, 108)), "ribbon_blue")
start_level = label(rib, "Level", "Level 1", (0, 10), (340, 70), 48, WHITE)
image(el(card, "Portrait", (0, 120), (190, 190)), "portrait_sleep")
start_info = label(card, "Info", "", (0, -45), (520, 120), 34, INK)
# A direct child of the panel (over the card), so tools reach it as "StartPanel/StartBtn".
start_btn = button(start, "StartBtn", "btn_yellow", (0, -160), (300, 104), "开始游戏", 42)
collector(start, [("StartBtn", start_btn), ("Level", start_level), ("Info", start_info)])

# --- the level list ----------------------------------------------------------------------------------
lv = panel(canvas, "LevelPanel")
image(stretch(lv, "Bg"), "bg_night", raycast=True)
lv_title = image(el(lv, "Title", (0, -82), (480, 108), (0.5, 1)), "ribbon_blue")
label(lv_title, "Text", "选择关卡", (0, 10), (340, 70), 48, WHITE)
# The list takes the height between the title and the return button, whatever the screen's shape.
LIST_TOP, LIST_BOTTOM = 150, BANNER + 146
view = el(lv, "LevelView", (0, (LIST_BOTTOM - LIST_TOP) / 2), (600, -(LIST_TOP + LIST_BOTTOM)), (0.5, 0), (0.5, 1))
image(view, "list_bg", raycast=True)
viewport = stretch(view, "Viewport")
viewport.components.append({"type": "RectMask2D"})
content = el(viewport, "Content", (0, 0), (566, 942), (0.5, 1), (0.5, 1), (0, 1))
view.components.append({"type": "ScrollRect", "content": R(content, "RectTransform"),
                        "viewport": R(viewport, "RectTransform"), "horizontal": False, "vertical": True,
                        "movementType": 1, "inertia": True})
lv_return = button(lv, "Return", "btn_blue", (0, BANNER + 66), (300, 104), "返回", 42, anchor=(0.5, 0))
# The tile the list copies for each level; inactive here, each copy is shown when it gets its level.
item = el(lv, "Item", (0, 0), (134, 147), (0, 1), (0, 1), (0, 1))
item.active = False
image(item, "tile", raycast=True)
item.components.append({"type": BUTTON, "targetGraphic": R(item, "Image"), "ClickAudioIndex": 2,
                        "PointEnterIndex": 5})
label(item, "Text", "1", (0, 8), (120, 100), 60, INK)
lock_node = image(stretch(item, "Lock"), "tile_shade")
image(el(lock_node, "Icon", (34, -38), (44, 53)), "lock")
collector(lv, [("LevelView", view), ("Item", item), ("Return", lv_return)])

# --- the title screen --------------------------------------------------------------------------------
load = panel(canvas, "LoadingPanel", open_=True)
image(stretch(load, "Bg"), "bg_night", raycast=True)
shadowed_label(load, "Title", "轻手轻脚", (0, 360), (700, 150), 116, hexc("#FFE9A8"))
label(load, "Subtitle", "嘘——别吵醒他！", (0, 250), (600, 60), 40, [1, 1, 1, 0.9])
image(el(load, "Portrait", (0, 40), (270, 270)), "portrait_sleep")
load_start = button(load, "StartBtn", "btn_yellow", (0, -210), (320, 110), "开始游戏", 44)
quit_btn = button(load, "Quit", "btn_blue", (0, -345), (320, 110), "退出游戏", 44)
label(load, "Tip", "拖动身体，悄悄把他送出门", (0, BANNER + 40), (640, 48), 28, [1, 1, 1, 0.75], anchor=(0.5, 0))
collector(load, [("StartBtn", load_start), ("Quit", quit_btn)])
# The publishing layer's overlay: empty placeholders that ZkBtns dresses at start-up with whichever
# controls the store wants (sdk/BaseViRazi.h); the others stay empty and invisible. They keep to the left
# edge, clear of the title, the portrait and the two buttons: the age icon in the corner, the buttons in a
# column beneath it.
overlay = stretch(load, "Overlay")
zk = {"type": "ZkBtns"}
zk["btnAge"] = R(el(overlay, "BtnAge", (62, -78), (72, 90), (0, 1)))
# Top to bottom from the most often shown, so the column has few gaps: privacy everywhere, more games
# where the host is oppo's, account cancellation in the huawei store, add to desktop where the adapter can.
for i, (field, name) in enumerate([("btnPrivacy", "BtnPrivacy"), ("btnMoreGame", "BtnMoreGame"),
                                   ("btnCancelAccount", "BtnCancelAccount"), ("btnAddDesktop", "BtnAddDesktop"),
                                   ("btnShare", "BtnShare"), ("btnSubmsg", "BtnSubmsg")]):
    zk[field] = R(el(overlay, name, (62, -182 - 96 * i), (80, 80), (0, 1)))
load.components.append(zk)

# --- game over ---------------------------------------------------------------------------------------
over = panel(canvas, "GameOverPanel")
shade(over)
card = image(el(over, "Card", (0, 0), (600, 720)), "card_result")
rib = image(el(card, "Ribbon", (0, 356), (480, 108)), "ribbon_red")
label(rib, "Title", "吵醒啦！", (0, 10), (340, 70), 48, WHITE)
image(el(card, "Portrait", (0, 196), (180, 180)), "portrait_awake")
label(card, "Message", "哎呀，他醒过来了……", (0, 70), (520, 60), 32, INK)
resurgen = button(card, "ResurgenBtn", "btn_green", (0, -40), (300, 104), "复活", 42)
image(el(resurgen, "Video", (-112, 4), (56, 38)), "video")
over_restart = button(card, "ReStartBtn", "btn_blue", (0, -160), (300, 104), "重新开始", 42)
over_turn = button(card, "TrunBtn", "btn_yellow", (0, -280), (300, 104), "跳过", 42)
image(el(over_turn, "Video", (-112, 4), (56, 38)), "video")
collector(over, [("ReStartBtn", over_restart), ("ResurgenBtn", resurgen), ("TrunBtn", over_turn)])

# --- victory -----------------------------------------------------------------------------------------
win = panel(canvas, "GameVictoryPanel")
shade(win, [0.04, 0.05, 0.14, 0.5])
card = image(el(win, "Card", (0, 0), (600, 540)), "card_start")
rib = image(el(card, "Ribbon", (0, 266), (480, 108)), "ribbon_blue")
label(rib, "Title", "过关啦！", (0, 10), (340, 70), 48, WHITE)
image(el(card, "Stars", (0, 120), (360, 128)), "stars3")
label(card, "Message", "他睡得正香，一点都没被吵醒！", (0, -10), (520, 90), 32, INK)
next_btn = button(card, "NextBtn", "btn_green", (0, -160), (300, 104), "下一关", 42)
collector(win, [("NextBtn", next_btn)])

# --- tutorial ----------------------------------------------------------------------------------------
lead = panel(canvas, "LeadPanel")
shade(lead, [0.04, 0.05, 0.14, 0.45])
picture = image(el(lead, "Image", (0, BANNER + 570), (360, 228), (0.5, 0)), "tip_drag")
box = image(el(lead, "Dialog", (0, BANNER + 160), (680, 300), (0.5, 0)), "card_lead")
human = image(el(box, "HumanImage", (-232, 150), (170, 170)), "portrait_sleep")
lead_text = label(box, "Text", "", (10, 2), (590, 110), 34, INK, ML)
lead_btn = button(box, "Button", "btn_small_green", (200, -96), (200, 84), "下一步", 34)
collector(lead, [("HumanImage", human), ("Text", lead_text), ("Image", picture), ("Button", lead_btn)])

# --- confirmation window -----------------------------------------------------------------------------
window = panel(canvas, "WindowPanel")
shade(window)
card = image(el(window, "Card", (0, 0), (560, 400)), "card_window")
label(card, "Title", "提示", (0, 140), (300, 60), 42, INK)
w_info = label(card, "Info", "", (0, 35), (480, 140), 32, INK)
cancel = button(card, "Cancel", "btn_small_blue", (-120, -122), (200, 84), "取消", 36)
confirm = button(card, "Confirm", "btn_small_green", (120, -122), (200, 84), "确定", 36)
video = image(el(confirm, "Video", (-78, 4), (50, 34)), "video")
video.active = False  # shown only while confirming costs a video
# The marker lies on the confirm button but belongs to the window: it is its own keyed object.
x_btn = button(card, "X", "btn_close", (250, 170), (76, 76))
collector(window, [("Confirm", confirm), ("Cancel", cancel), ("Info", w_info), ("X", x_btn), ("Video", video)])

# --- developer panels --------------------------------------------------------------------------------
DEV_BG = [0.08, 0.09, 0.2, 0.82]
DEV_TEXT = [0.92, 0.94, 1.0, 1]

setting = panel(canvas, "SettingPanel")
# The developer panels lie over the room: only their controls take presses, so drags reach the room.
box = image(el(setting, "Box", (10, 80), (440, 250), (0, 0.5), pivot=(0, 0.5)), None, DEV_BG)
label(box, "Title", "噪音参数", (0, 96), (400, 44), 28, DEV_TEXT)


def dev_slider(parent, key, caption, y, value, top):
    label(parent, key + "Caption", caption, (-150, y), (110, 44), 24, DEV_TEXT, MR)
    s = el(parent, key, (20, y), (210, 36))
    image(el(s, "Background", (0, 0), (0, 12), (0, 0.5), (1, 0.5)), None, [1, 1, 1, 0.25], raycast=True)
    area = el(s, "Fill Area", (0, 0), (-20, 12), (0, 0.5), (1, 0.5))
    f = image(el(area, "Fill", (0, 0), (0, 0), (0, 0), (0, 1)), None, hexc("#FFB830"))
    handle_area = el(s, "Handle Slide Area", (0, 0), (-20, 0), (0, 0), (1, 1))
    h = image(el(handle_area, "Handle", (0, 0), (36, 0), (0, 0), (0, 1)), "knob", raycast=True)
    s.components.append({"type": "Slider", "targetGraphic": R(h, "Image"), "minValue": 0.0, "maxValue": top,
                         "value": value, "direction": 0, "fillRect": R(f, "RectTransform"),
                         "handleRect": R(h, "RectTransform")})
    v = label(parent, key[0].upper() + key[1:] + "value", "%g" % value, (172, y), (80, 44), 24, DEV_TEXT, ML)
    return s, v


# The tuning ranges: the meter falls by up to 2 a second and grows by up to 1 per unit of drag.
damp, damp_v = dev_slider(box, "damp", "下降速度", 30, 0.5, 2.0)
speed, speed_v = dev_slider(box, "speed", "增长速度", -50, 0.15, 1.0)
collector(setting, [("damp", damp), ("Dampvalue", damp_v), ("speed", speed), ("Speedvalue", speed_v)])

editor = panel(canvas, "EditorPanel")
tools = image(el(editor, "Tools", (-10, 100), (200, 430), (1, 0.5), pivot=(1, 0.5)), None, DEV_BG)
label(tools, "Title", "开发者", (0, 188), (180, 40), 26, DEV_TEXT)
setting_btn = button(tools, "SettingBtn", "btn_small_blue", (0, 130), (170, 64), "调参", 30)
field = el(tools, "ChangeLevel", (0, 57), (170, 60))
image(field, None, [1, 1, 1, 0.95], raycast=True)
placeholder = label(field, "Placeholder", "关卡号", (0, 0), (150, 56), 28, [0.5, 0.52, 0.62, 1])
field_text = label(field, "Text", "", (0, 0), (150, 56), 30, INK)
field.components.append({"type": "InputField", "contentType": 2, "characterLimit": 4,
                         "targetGraphic": R(field, "Image"), "textComponent": R(field_text, "Text"),
                         "placeholder": R(placeholder, "Text")})
turn_btn = button(tools, "TrunBtn", "btn_small_green", (0, -15), (170, 64), "跳转", 30)
reset_btn = button(tools, "ResetBtn", "btn_small_red", (0, -90), (170, 64), "重置进度", 28)
log_btn = button(tools, "LogBtn", "btn_small_blue", (0, -165), (170, 64), "日志", 30)
# The console: its text's grandparent is what the log button shows and hides.
console = image(el(editor, "LogPanel", (0, 140), (700, 220), (0.5, 0), pivot=(0.5, 0)), None, [0, 0, 0, 0.42])
log_view = stretch(console, "Viewport", 8)
log_view.components.append({"type": "RectMask2D"})
log_text = el(log_view, "LogText", (0, 0), (0, 0), (0, 0), (1, 1))
text(log_text, "", 18, [1, 1, 1, 1], LL)
collector(editor, [("SettingBtn", setting_btn), ("ChangeLevel", field), ("TrunBtn", turn_btn),
                   ("ResetBtn", reset_btn)])

# Draw order: later siblings lie in front. The HUD is at the back; the result cards, the tutorial and the
# window lie over it; the developer panels are in front of everything.
order = ["GamePanel", "StartPanel", "LevelPanel", "LoadingPanel", "GameOverPanel", "GameVictoryPanel",
         "LeadPanel", "WindowPanel", "SettingPanel", "EditorPanel"]
canvas.children.sort(key=lambda n: order.index(n.name))

# --- the tutorial hand: a small canvas of its own that a level nests and points at one of its objects ---
hand_root = Node("HandsLead")
rect(hand_root, (360, 640), (720, 1280), (0, 0), (0, 0))
# Below the game's canvas: over the room and beside the HUD, but under the window and the result cards.
hand_root.components += [{"type": "Canvas", "sortingOrder": -1},
                         {"type": "CanvasScaler", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.0}]
hand_img = image(el(hand_root, "Hand", (0, 0), (96, 112), (0, 0), (0, 0), (0.4, 1.0)), "hand")
# The hand hides and shows itself; its canvas stays active, so the layout keeps up with the hand while it
# is hidden and the place it is moved to sticks. LockObj is the level's: the level that nests this file
# points it at one of its objects.
hand_img.components.append({"type": "HandsLead", "LockObj": None, "Lockimage": R(hand_img, "RectTransform")})


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets"), help="the content folder")
    parser.add_argument("--check", action="store_true", help="compare with the files instead of writing")
    args = parser.parse_args()
    outputs = {"prefabs/ui/" + name: json.dumps(root.json(), ensure_ascii=False, indent=1) + "\n"
               for name, root in (("Canvas.json", canvas), ("HandsLead.json", hand_root))}
    return write_or_check(outputs, args.out, args.check)

if __name__ == "__main__":
    sys.exit(main())
