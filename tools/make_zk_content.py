#!/usr/bin/env python3
"""Writes the publishing-services content: the launch scene with its compliance splash, the consent
dialog, the agreement viewer and panel templates, and the agreement texts.

    python3 tools/make_zk_content.py            # rewrites the files listed in FILES under assets/
    python3 tools/make_zk_content.py --out DIR  # somewhere else (same layout under DIR)
    python3 tools/make_zk_content.py --check    # exits 1 if a committed file differs from a fresh run

Layouts are in canvas units of the 720x1280 reference screen, with the pictures of tools/make_pictures.py
and the building blocks of tools/make_canvas.py. The agreement texts name the publisher with the words
companyName, mail, gameName and address, which the game replaces with the build's values; the user
agreement uses only companyName, since only that word is replaced there. Standard library only, and
deterministic.
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_files import write_or_check  # noqa: E402
from make_canvas import (INK, LL, MC, ML, UL, WHITE, Node, R, el, hexc, image, label, rect,  # noqa: E402
                         stretch, text)

SHADE = [0.04, 0.05, 0.14, 0.7]
LINK = hexc("#2F6FD8")
SOFT_INK = hexc("#5A5F86")


def root_canvas(name, order, component):
    """A template root that is its own screen-space canvas, drawn above the canvases with lower orders,
    carrying the template's component."""
    node = Node(name)
    rect(node, (360, 640), (720, 1280), (0, 0), (0, 0))
    node.components += [{"type": "Canvas", "sortingOrder": order},
                        {"type": "CanvasScaler", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.0},
                        {"type": component}]
    return node


def page(parent, name):
    """A full-screen page behind a veil that keeps touches from what lies beneath."""
    node = stretch(parent, name)
    image(stretch(node, "Shade"), None, SHADE, raycast=True)
    return node


def button(parent, name, sprite, pos, size, caption, caption_size=34, caption_color=WHITE):
    """A plain toolkit button (no game audio: these screens exist before and beside the game's)."""
    node = el(parent, name, pos, size)
    image(node, sprite, raycast=True)
    node.components.append({"type": "Button", "targetGraphic": R(node, "Image")})
    label(node, "Text", caption, (0, 4), (size[0] - 16, size[1] - 12), caption_size, caption_color)
    return node


def link(parent, name, caption, pos, width):
    """A button that reads as a link: coloured words on a clear, pressable rectangle."""
    node = el(parent, name, pos, (width, 56))
    image(node, None, [1, 1, 1, 0], raycast=True)
    node.components.append({"type": "Button", "targetGraphic": R(node, "Image")})
    label(node, "Text", caption, (0, 0), (width, 56), 28, LINK)
    return node


# --- the launch scene ----------------------------------------------------------------------------------
def launch_scene():
    scene = Node("ZkFirstScene")
    camera = Node("Main Camera", scene)
    camera.components += [{"type": "Transform", "localPosition": [0, 1, -10]},
                          {"type": "Camera", "fieldOfView": 60.0, "clearFlags": 0,
                           "backgroundColor": hexc("#141832")}]
    canvas = Node("Canvas", scene)
    rect(canvas, (360, 640), (720, 1280), (0, 0), (0, 0))
    canvas.components += [{"type": "Canvas", "sortingOrder": 0},
                          {"type": "CanvasScaler", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.0}]
    image(stretch(canvas, "Bg"), "bg_night")
    image(el(canvas, "Portrait", (0, 330), (220, 220)), "portrait_sleep")

    # The age rating sits in the top-left corner, as the stores ask; its picture is chosen in code.
    age = image(el(canvas, "AgeImg", (70, -84), (96, 120), (0, 1)), None)
    age.active = False

    title = label(canvas, "Title", "健康游戏忠告", (0, 110), (640, 80), 52, hexc("#FFE9A8"))
    title.active = False
    body = el(canvas, "Content", (0, -90), (620, 260))
    body.active = False
    text(body, "抵制不良游戏，拒绝盗版游戏。\n注意自我保护，谨防受骗上当。\n适度游戏益脑，沉迷游戏伤身。\n"
               "合理安排时间，享受健康生活。", 34, [1, 1, 1, 0.92], MC, spacing=1.35)

    info = el(canvas, "Info", (0, 60), (680, 150), (0.5, 0), pivot=(0.5, 0))
    lines = {}
    for i, key in enumerate(("SoftCode", "SoftCompany", "BeiAnCode")):
        lines[key] = label(info, key, "", (0, 50 - 48 * i), (680, 44), 24, [1, 1, 1, 0.8])

    first = Node("ZkFirstScene", scene)
    first.components.append({"type": "ZkFirstScene", "ageImg": R(age, "Image"),
                             "softCode": R(lines["SoftCode"], "Text"),
                             "softCompany": R(lines["SoftCompany"], "Text"),
                             "beiAnCode": R(lines["BeiAnCode"], "Text"),
                             "title": R(title), "content": R(body)})
    return scene


# --- the consent dialog ----------------------------------------------------------------------------------
def consent_card(page, height, intro):
    """The card that asks for consent: a heading and an introduction above the links and the buttons,
    with agree and refuse at the bottom (`height` tall, buttons 110 units above its lower edge)."""
    main = image(el(page, "Main", (0, 0), (620, height)), "card_result")
    top = height / 2
    label(main, "Title", "用户协议与隐私政策", (0, top - 80), (540, 70), 42, INK)
    body = el(main, "Body", (0, top - 250), (540, 240))
    text(body, intro, 28, INK, UL, spacing=1.2)
    button(main, "FalseBtn", "btn_small_blue", (-130, 110 - top), (220, 90), "不同意")
    button(main, "TrueBtn", "btn_small_green", (130, 110 - top), (220, 90), "同意")
    return main


def authorize():
    root = root_canvas("authorize", 100, "Zk_authorize")
    first = page(root, "First")
    main = consent_card(first, 760, "感谢您选择本游戏！我们非常重视您的个人信息和隐私保护。开始游戏前，请您仔细阅读"
                                    "以下协议和政策，了解我们如何收集、使用、存储和保护您的信息，以及您享有的权利。")
    # The links: the user agreement and the word between the two show only in the QQ store.
    # Placed so that the privacy link alone (the other stores) sits near the middle.
    link(main, "UserBtn", "《用户协议》", (-180, -20), 170)
    label(main, "and", "与", (-75, -20), (40, 56), 28, INK)
    link(main, "PrivacyBtn", "《隐私政策》", (40, -20), 190)
    label(main, "tips", "点击“同意”即表示您已阅读并同意上述协议和政策中的全部内容。", (0, -120), (540, 90),
          24, SOFT_INK)
    # Shown instead of the two when consent is already given.
    button(main, "CloseBtn", "btn_small_blue", (0, -270), (220, 90), "关闭")

    confirm = page(root, "Confirm")
    confirm.active = False
    ask = image(el(confirm, "Main", (0, 0), (600, 460)), "card_window")
    label(ask, "Title", "温馨提示", (0, 160), (400, 60), 40, INK)
    label(ask, "Info", "您需要同意协议和政策后才能开始游戏。\n如不同意，将无法继续使用本游戏。", (0, 40), (520, 140), 28,
          INK)
    button(ask, "FalseBtn", "btn_small_blue", (-130, -140), (220, 90), "退出游戏")
    button(ask, "TrueBtn", "btn_small_green", (130, -140), (220, 90), "同意并继续")
    return root


# --- the agreement reader, shared by the viewer and the panel ----------------------------------------------
def page_toggle(window, name, caption, x):
    toggle = el(window, name, (x, 388), (230, 72))
    image(toggle, "pill_dark", raycast=True)
    # The highlight is the toggle's graphic: shown while the page is on, under a black title.
    mark = image(el(toggle, "Checkmark", (0, 0), (230, 72)), "btn_yellow")
    label(toggle, "Title", caption, (0, 2), (220, 64), 30, WHITE)
    toggle.components.append({"type": "Toggle", "isOn": False, "targetGraphic": R(toggle, "Image"),
                              "graphic": R(mark, "Image"), "group": R(window, "ToggleGroup")})
    return toggle


def reader(panel, heading):
    window = image(el(panel, "Window", (0, 0), (660, 1080)), "card_result")
    # The two page toggles are radio buttons: one page is always the one shown.
    window.components.append({"type": "ToggleGroup"})
    label(window, "Title", heading, (0, 470), (420, 70), 40, INK)
    close = el(window, "Close", (282, 490), (76, 76))
    image(close, "btn_close", raycast=True)
    close.components.append({"type": "Button", "targetGraphic": R(close, "Image")})
    page_toggle(window, "user", "用户协议", -125)
    page_toggle(window, "privacy", "隐私政策", 125)
    info = el(window, "Info", (0, -90), (580, 820))
    image(info, None, hexc("#FFF9EE"), raycast=True)
    # The viewport's pivot is its top edge, where the content hangs: content y 0 is the page's top.
    viewport = el(info, "Viewport", (0, 0), (-24, -24), (0, 0), (1, 1), (0, 1))
    viewport.components.append({"type": "RectMask2D"})
    content = el(viewport, "Content", (0, 0), (0, 796), (0, 1), (1, 1), (0, 1))
    text(content, "", 26, INK, UL, spacing=1.25)
    info.components.append({"type": "ScrollRect", "content": R(content, "RectTransform"),
                            "viewport": R(viewport, "RectTransform"), "horizontal": False, "vertical": True,
                            "movementType": 2, "inertia": True})
    return window


def privacy_viewer():
    root = root_canvas("privacy", 110, "Zk_privacy")
    reader(page(root, "Panel"), "隐私政策")
    return root


def agreement_panel():
    root = root_canvas("UserAgreement", 120, "UserAgreement")
    panel = page(root, "Panel")
    main = consent_card(panel, 700, "欢迎来到本游戏！开始游戏前，请您仔细阅读《用户协议》与《隐私政策》。点击“同意”"
                                    "即表示您已阅读并同意其中的全部内容。")
    link(main, "UserBtn", "《用户协议》", (-110, -70), 200)
    link(main, "PrivacyBtn", "《隐私政策》", (110, -70), 200)
    reader(panel, "协议与政策")
    return root


# --- the agreement texts ---------------------------------------------------------------------------------
USER = """用户协议

欢迎使用本游戏。本协议是您与companyName（以下简称“我们”）之间关于使用本游戏及相关服务所订立的协议。请您在开始游戏前仔细阅读本协议的全部内容，特别是以加粗或其他方式提示您注意的条款。

一、服务内容
我们向您提供休闲益智类游戏服务。游戏中的部分内容可能以观看广告的方式获得，广告由第三方广告平台提供。

二、用户行为规范
1. 您应遵守中华人民共和国相关法律法规，不得利用本游戏从事违法违规活动。
2. 您不得使用外挂、修改器等非正常手段影响游戏的正常运行。
3. 未成年人应在监护人的指导下使用本游戏，合理安排游戏时间。

三、知识产权
本游戏的程序、美术、音效、文字等全部内容的知识产权归companyName所有，未经书面许可，任何人不得复制、修改或传播。

四、免责声明
因不可抗力、网络故障、设备故障等非我们所能控制的原因导致服务中断的，我们不承担责任，但将尽力减少对您的影响。

五、协议的变更
我们可能根据法律法规的变化和运营需要修改本协议，修改后的协议将在游戏内公布。您继续使用本游戏即视为接受修改后的协议。

六、其他
本协议的订立、执行和解释均适用中华人民共和国法律。如有争议，双方应友好协商解决。

companyName"""

PRIVACY = """隐私政策

gameName（以下简称“本游戏”）由companyName（以下简称“我们”）开发和运营。我们深知个人信息对您的重要性，将按照法律法规的要求保护您的个人信息。本政策说明我们如何收集、使用、存储和保护您的信息。

一、我们收集的信息
1. 设备信息：设备型号、操作系统版本、设备标识符，用于保障游戏正常运行和统计分析。
2. 游戏数据：关卡进度和游戏设置，仅保存在您的设备上。
3. 广告服务：第三方广告平台可能收集设备标识符和网络状态，用于展示广告。

二、我们如何使用信息
我们仅在提供游戏服务、改进游戏体验和保障安全所必需的范围内使用您的信息，不会将您的个人信息出售给任何第三方。

三、信息的存储
您的信息存储于中华人民共和国境内，存储期限为实现本政策所述目的所必需的最短期限。

四、您的权利
您有权查询、更正和删除您的个人信息，也可以撤回您的授权同意。卸载本游戏即可删除保存在设备上的全部游戏数据。

五、未成年人保护
我们非常重视未成年人的个人信息保护。未满十四周岁的未成年人应在监护人的同意和指导下使用本游戏。

六、联系我们
如您对本政策有任何疑问、意见或建议，可通过以下方式与我们联系：
电子邮箱：mail
联系地址：address
我们将在十五个工作日内答复您的请求。

companyName"""


def privacy_record():
    return {"user": USER, "privacy2": "", "privacy": PRIVACY}


# The files, relative to the content folder, with their contents.
FILES = {
    "scenes/ZkFirstScene.json": launch_scene,
    "resources/zk/prefab/authorize.json": authorize,
    "resources/zk/prefab/privacy.json": privacy_viewer,
    "resources/zk/prefab/UserAgreement.json": agreement_panel,
    "resources/zk/cfg/privacy.json": privacy_record,
    "streaming/privacy.json": privacy_record,
}


def render(make):
    made = make()
    data = made.json() if isinstance(made, Node) else made
    if isinstance(made, Node) and made.name == "ZkFirstScene":
        data = {"name": made.name, "children": data.get("children", [])}
    return json.dumps(data, ensure_ascii=False, indent=1) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets"), help="the content folder")
    parser.add_argument("--check", action="store_true", help="compare with the files instead of writing")
    args = parser.parse_args()
    return write_or_check({rel: render(make) for rel, make in FILES.items()}, args.out, args.check)

if __name__ == "__main__":
    sys.exit(main())
