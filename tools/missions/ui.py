"""UI building blocks shared by the mission scenes and the level-select screen."""

ORANGE = [1.0, 0.6, 0.12, 1]
CARD = [0.04, 0.06, 0.11, 0.93]
PANEL = [0.03, 0.05, 0.09, 0.74]
MUTED = [0.68, 0.74, 0.84, 1]
WHITE = [1, 1, 1, 1]
DARK_TEXT = [0.07, 0.05, 0.02, 1]
BUTTON_GREY = [0.2, 0.24, 0.33, 1]


def rect(anchor=(0.5, 0.5), pivot=None, pos=(0, 0), size=(100, 100), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}
    pivot = pivot or anchor
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def image(color, raycast=False):
    return {"type": "Image", "color": color, "raycastTarget": raycast}


def label(text, size=32, color=WHITE, align="MiddleCenter", bold=False, wrap=False):
    c = {"type": "Label", "text": text, "fontSize": size, "alignment": align, "color": color, "wrap": wrap,
         "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    return c


def obj(name, components, children=None, active=True):
    o = {"name": name, "components": components}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def text(name, txt, anchor=(0.5, 0.5), pos=(0, 0), size=(400, 50), font=32, color=WHITE, align="MiddleCenter",
         bold=False, wrap=False, pivot=None):
    return obj(name, [rect(anchor, pivot, pos, size), label(txt, font, color, align, bold, wrap)])


def colors():
    return {"normalColor": [1, 1, 1, 1], "highlightedColor": [1.25, 1.2, 1.1, 1], "pressedColor": [0.7, 0.7, 0.7, 1],
            "selectedColor": [1.1, 1.1, 1.05, 1], "disabledColor": [0.35, 0.35, 0.4, 0.55], "colorMultiplier": 1,
            "fadeDuration": 0.1}


def button(name, caption, path, calls, anchor=(0.5, 0.5), pos=(0, 0), size=(300, 84), color=BUTTON_GREY,
           text_color=WHITE, font=34, extra=None, children=None, active=True, pivot=None):
    """A button at `path` (its own object path in the file) running `calls` in order."""
    comps = [rect(anchor, pivot, pos, size), image(color, True),
             {"type": "Button", "targetGraphic": path, "colors": colors(), "onClick": calls}]
    comps += extra or []
    kids = [obj("Text", [rect(stretch=True), label(caption, font, text_color, bold=True)])]
    kids += children or []
    return obj(name, comps, kids, active)


def call(target, component, op, argument=None):
    c = {"target": target, "component": component, "call": op}
    if argument is not None:
        c["argument"] = argument
    return c
