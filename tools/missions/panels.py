"""The panels every mission scene has: HUD (objective, pause, mute), briefing, pause, win, lose."""
from ui import (BUTTON_GREY, CARD, DARK_TEXT, MUTED, ORANGE, PANEL, WHITE, button, call, image, label, obj, rect,
                text)

M = "Mission"  # the object carrying LoadLevel and the level's own operations


def resume_then(op, argument=None):
    """Panel buttons resume time first: a level loaded while paused would start frozen."""
    return [call(M, "LoadLevel", "PauseGame", 1), call(M, "LoadLevel", op, argument)]


def hud(mission, extra_children, extra_components):
    base = "UI/HUD"
    kids = [
        obj("Objective", [rect((0, 1), (0, 1), (30, -30), (700, 130)), image(PANEL)], [
            text("Level", "MISSION %d  ·  %s" % (mission["number"], mission["title"].upper()), (0, 1), (18, -10),
                 (660, 40), 24, ORANGE, "MiddleLeft", True, pivot=(0, 1)),
            text("Goal", mission["goal"], (0, 1), (18, -50), (664, 72), 26, WHITE, "MiddleLeft", wrap=True,
                 pivot=(0, 1)),
        ]),
        button("PauseButton", "II", base + "/PauseButton",
               [call(M, "LoadLevel", "PauseGame", 0), call("UI/PausePanel", "PanelSwitch", "Show")],
               (1, 1), (-30, -30), (96, 96), BUTTON_GREY, WHITE, 40, pivot=(1, 1),
               extra=[{"type": "PauseKey", "resumeButton": "UI/PausePanel/Card/Resume"}]),
        button("MuteButton", "MUTE", base + "/MuteButton",
               [call(M, "LoadLevel", "AudioRemove", 0), call(base + "/UnmuteButton", "PanelSwitch", "Show"),
                call(base + "/MuteButton", "PanelSwitch", "Hide")],
               (1, 1), (-140, -30), (150, 96), BUTTON_GREY, WHITE, 28, extra=[{"type": "PanelSwitch"}], pivot=(1, 1)),
        button("UnmuteButton", "SOUND", base + "/UnmuteButton",
               [call(M, "LoadLevel", "AudioRemove", 1), call(base + "/MuteButton", "PanelSwitch", "Show"),
                call(base + "/UnmuteButton", "PanelSwitch", "Hide")],
               (1, 1), (-140, -30), (150, 96), ORANGE, DARK_TEXT, 28, extra=[{"type": "PanelSwitch"}],
               active=False, pivot=(1, 1)),
    ] + extra_children
    return obj("HUD", [rect(stretch=True)] + extra_components, kids)


def card(size, title, title_color, children):
    return obj("Card", [rect(size=size), image(CARD)],
               [text("Title", title, (0.5, 1), (0, -30), (size[0] - 60, 80), 58, title_color, bold=True,
                     pivot=(0.5, 1))] + children)


def backdrop(alpha=0.6):
    return obj("Backdrop", [rect(stretch=True), image([0.01, 0.02, 0.05, alpha], True)])


def start_panel(mission):
    path = "UI/StartPanel/Card"
    return obj("StartPanel", [rect(stretch=True), {"type": "MissionBriefing"}], [
        backdrop(0.45),
        card((900, 520), "MISSION %d" % mission["number"], WHITE, [
            text("Name", mission["title"], (0.5, 1), (0, -112), (800, 56), 40, ORANGE, bold=True, pivot=(0.5, 1)),
            text("Briefing", mission["briefing"], (0.5, 1), (0, -180), (780, 170), 30, WHITE, wrap=True,
                 pivot=(0.5, 1)),
            button("Start", "START", path + "/Start", [call("UI/StartPanel", "MissionBriefing", "Begin")],
                   (0.5, 0), (0, 40), (360, 90), ORANGE, DARK_TEXT, 40, pivot=(0.5, 0)),
        ])])


def pause_panel():
    path = "UI/PausePanel/Card"
    return obj("PausePanel", [rect(stretch=True), {"type": "PanelSwitch"}], [
        backdrop(),
        card((560, 500), "PAUSED", WHITE, [
            button("Resume", "RESUME", path + "/Resume",
                   [call(M, "LoadLevel", "PauseGame", 1), call("UI/PausePanel", "PanelSwitch", "Hide")],
                   (0.5, 1), (0, -140), (420, 84), ORANGE, DARK_TEXT, pivot=(0.5, 1)),
            button("Restart", "RESTART", path + "/Restart", resume_then("Restart"), (0.5, 1), (0, -244), (420, 84),
                   pivot=(0.5, 1)),
            button("Menu", "MAIN MENU", path + "/Menu", resume_then("MainMenu"), (0.5, 1), (0, -348), (420, 84),
                   pivot=(0.5, 1)),
        ])], active=False)


def button_row(path, row_name, buttons, active=True):
    """A centred row of buttons at the bottom of a result card."""
    row = []
    width = 260
    total = len(buttons) * width + (len(buttons) - 1) * 30
    for i, (bname, caption, calls, primary) in enumerate(buttons):
        x = -total / 2 + width / 2 + i * (width + 30)
        row.append(button(bname, caption, "%s/%s/%s" % (path, row_name, bname), calls, (0.5, 0.5), (x, 0),
                          (width, 84), ORANGE if primary else BUTTON_GREY, DARK_TEXT if primary else WHITE))
    return obj(row_name, [rect((0.5, 0), (0.5, 0), (0, 40), (total, 84))], row, active)


def result_panel(name, title, title_color, lines, buttons, other_rows=(), extra_components=()):
    card_path = "UI/%s/Card" % name
    body = [text("Line%d" % i, line, (0.5, 1), (0, -130 - 60 * i), (800, 56), 32 if i == 0 else 28,
                 WHITE if i == 0 else MUTED, wrap=True, pivot=(0.5, 1)) for i, line in enumerate(lines)]
    rows = [button_row(card_path, "Buttons", buttons)]
    rows += [button_row(card_path, row_name, row_buttons, False) for row_name, row_buttons in other_rows]
    return obj(name, [rect(stretch=True)] + list(extra_components), [
        backdrop(),
        card((900, 440), title, title_color, body + rows)], active=False)


def win_panel(mission, next_calls, extra_components=()):
    lines = [mission["win"]]
    if mission.get("prize"):
        lines.append(mission["prize"])
    panel = result_panel("WinPanel", "MISSION COMPLETE", ORANGE, lines, [
        ("Restart", "RESTART", resume_then("Restart"), False),
        ("Next", "NEXT", next_calls, True),
        ("Menu", "MENU", resume_then("MainMenu"), False),
    ])
    panel["components"] += list(extra_components)
    return panel


LOSE_RED = [0.95, 0.3, 0.25, 1]


def lose_panel(name, reason, next_calls=None):
    """Try again and the menu; with NEXT as well when the next mission is already open (a
    mission won before), which NextLevelChoice decides as the panel appears."""
    retry = ("Restart", "TRY AGAIN", resume_then("Restart"), True)
    menu = ("Menu", "MENU", resume_then("MainMenu"), False)
    if next_calls is None:
        return result_panel(name, "MISSION FAILED", LOSE_RED, [reason, "Try again: the level starts afresh."],
                            [retry, menu])
    card_path = "UI/%s/Card" % name
    choice = {"type": "NextLevelChoice", "withNext": card_path + "/ButtonsWithNext",
              "withoutNext": card_path + "/Buttons"}
    return result_panel(name, "MISSION FAILED", LOSE_RED, [reason, "Try again: the level starts afresh."],
                        [retry, menu], [("ButtonsWithNext", [retry, ("Next", "NEXT", next_calls, False), menu])],
                        [choice])
