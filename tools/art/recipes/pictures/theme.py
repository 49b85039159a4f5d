"""The frames, buttons and bars of the interface: dark oak and leather with brass trim."""

from kit.vector import Drawing, across, disc, downward, in_corners, line, outward, plate, save_all, shape

BRASS = downward("#e9c877", "#b98a3e", "#8a6028")
GOLD = downward("#ffeaa6", "#f0c86a", "#b9852f")
IRON = downward("#6a5a48", "#463a2f")
EDGE = "#120c09"
TRIM = "#d9b062"

RARITIES = {"Common": "#8b8b8b", "Uncommon": "#1c9a4a", "Rare": "#1a8fe0", "Epic": "#8542d8", "Legendary": "#f0b41a"}


def framed(width, height, radius, rim, face, thickness=3, extra=""):
    """A face inside a metal rim, with a dark line on either side of the metal."""
    layers = [(0, EDGE), (1.5, rim), (1.5 + thickness, EDGE), (3 + thickness, face)]
    return Drawing(width, height, "".join(plate(width, height, at, radius, fill) for at, fill in layers) + extra)


def button(rim, top, bottom):
    gloss = plate(128, 80, 7, 14, stroke=downward("#ffffff40", "#ffffff00", "#00000040"), stroke_width=2)
    return framed(128, 80, 14, rim, downward(top, bottom), extra=gloss)


def well(width, height, radius, rim="#4d3f31"):
    shadow = plate(width, height, 4, radius, stroke=downward("#00000090", "#00000010"), stroke_width=4)
    return Drawing(
        width, height, plate(width, height, 0, radius, rim) + plate(width, height, 2, radius, "#17110e") + shadow
    )


def window():
    bracket = shape("path", d="M1 1h50l-9 10H22L11 22v20l-10 9z", fill=GOLD, stroke=EDGE, stroke_width=2)
    stud = shape("path", d="M11 3l8 8-8 8-8-8z", fill="#a8322a", stroke=EDGE, stroke_width=1.5)
    hairline = plate(192, 192, 14, 16, stroke=TRIM, stroke_opacity=0.25)
    face = downward("#2e231c", "#211915")
    return framed(192, 192, 10, BRASS, face, 4, hairline + in_corners(192, 192, bracket + stud))


def title_bar():
    banner = "M2 3h188l-16 33 16 33H2l16-33z"
    cloth = shape("path", d=banner, fill=downward("#7a2a22", "#4c1815"), stroke=EDGE, stroke_width=3)
    return Drawing(192, 72, cloth + line("M11 9h170l-13 27 13 27H11l13-27z", TRIM, 2))


def tab(rim, top, bottom, extra=""):
    """Drawn taller than its picture, so that the lower corners are square."""
    return Drawing(128, 80, framed(128, 100, 14, rim, downward(top, bottom), 2).body + extra)


def round_button(side, face, thickness):
    layers = [(1, EDGE), (3, BRASS), (3 + thickness, EDGE), (5 + thickness, face)]
    return Drawing(side, side, "".join(disc(side, at, fill) for at, fill in layers))


def selection():
    glow = "".join(plate(128, 128, 7, 14, stroke="#ffc94d", stroke_width=w, opacity=0.16) for w in (14, 11, 8))
    return Drawing(128, 128, glow + plate(128, 128, 6, 14, stroke="#ffe59a", stroke_width=4))


def parchment():
    layers = [(0, "#5c3d28"), (2, "#c4a46c"), (5, "#d9c08a"), (9, "#e6d2a2"), (14, "#eddcb2")]
    paper = "".join(plate(192, 192, at, 16, fill) for at, fill in layers)
    flourish = line("M16 42V16h26M22 30v-8h8", "#8a6028", 2)
    return Drawing(192, 192, paper + in_corners(192, 192, flourish))


def stick_base():
    arrow = shape("path", d="M160 22l18 22h-36z", fill="#f2e6cc", opacity=0.6)
    arrows = "".join(f'<g transform="rotate({turn} 160 160)">{arrow}</g>' for turn in range(0, 360, 90))
    return Drawing(320, 320, disc(320, 4, "#140e0a55", stroke="#f2e6cc80", stroke_width=4) + arrows)


def rarity_slot(color):
    glow = plate(128, 128, 3, 10, downward(color + "18", color + "a0"), stroke=color, stroke_width=3)
    return Drawing(128, 128, plate(128, 128, 0, 10, "#17110e") + glow)


def make(out):
    tick = "M14 34l12 13 25-30"
    pictures = {
        "Window": window(),
        "TitleBar": title_bar(),
        "Panel": framed(96, 96, 10, IRON, downward("#3d2f25", "#31251d"), 1.5),
        "Inset": well(96, 96, 10, "#3a2e24"),
        "Tooltip": framed(96, 96, 8, TRIM, "#15100d", 1.5),
        "Button": button(BRASS, "#6e482c", "#432a1a"),
        "ButtonPrimary": button(GOLD, "#467a3a", "#234521"),
        "ButtonDanger": button(BRASS, "#8f3128", "#531a17"),
        "RoundButton": round_button(192, outward("#4d392a", "#1e1612"), 7),
        "Tab": tab(IRON, "#33281f", "#1d1612"),
        "TabOn": tab(GOLD, "#835a2e", "#3a2718", shape("rect", x=2, y=76, width=124, height=4, fill="#f0c86a")),
        "Input": well(96, 64, 10, "#7a6140"),
        "CheckBox": framed(64, 64, 12, BRASS, "#17110e"),
        "CheckMark": Drawing(64, 64, line(tick, EDGE, 13) + line(tick, GOLD, 8)),
        "Knob": Drawing(64, 64, round_button(64, GOLD, 6).body),
        "BarFrame": Drawing(
            64, 24, plate(64, 24, 0, 6, EDGE) + plate(64, 24, 1.5, 6, "#17110e", stroke="#8a6c3c", stroke_width=2)
        ),
        "BarFill": Drawing(64, 24, plate(64, 24, 0, 0, downward("#f2f2f2", "#ffffff", "#d4d4d4", "#a8a8a8"))),
        "Slot": well(128, 128, 10),
        "Selection": selection(),
        "Divider": Drawing(
            512, 8, shape("rect", y=3, width=512, height=2, fill=across(TRIM + "00", TRIM, TRIM, TRIM + "00"))
        ),
        "Rounded": Drawing(48, 48, plate(48, 48, 0, 12, "white")),
        "Circle": Drawing(256, 256, disc(256, 1, "white")),
        "Ring": Drawing(256, 256, disc(256, 13, stroke="white", stroke_width=24)),
        "Badge": Drawing(40, 40, disc(40, 3, downward("#ff6a55", "#c0261c"), stroke="#f2e6cc", stroke_width=3)),
        "StickBase": stick_base(),
        "StickKnob": round_button(144, outward("#7a5a3a", "#33241a"), 5),
        "Parchment": parchment(),
        "Backdrop": Drawing(480, 270, plate(480, 270, 0, 0, outward("#3a2b21", "#251b16", "#0f0a08"))),
    }
    pictures |= {f"Slot{rarity}": rarity_slot(color) for rarity, color in RARITIES.items()}
    save_all(out, {f"UI/Theme/{name}": drawing for name, drawing in pictures.items()})
