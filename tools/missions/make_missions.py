#!/usr/bin/env python3
"""Writes the mission scenes, their road meshes and the level-select screen into assets/.

    python3 tools/missions/make_missions.py [ASSETS_DIR]

The scenes are checked in; run this after changing a layout here and look at the result
(drift --scene N --screenshot). Mission n stands at build index n (see assets/build.json)."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from panels import M, hud, lose_panel, pause_panel, start_panel, win_panel  # noqa: E402
from ui import BUTTON_GREY, DARK_TEXT, MUTED, ORANGE, PANEL, WHITE, button, call, image, label, obj, rect, text  # noqa
from world import (ROAD_MATERIALS, ObjWriter, camera, catmull_rom, gate_arch, ground, lighting, mesh, prop, road_mesh,  # noqa
                   solid_box, sun, trigger, waypoints)

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
LEVEL_SELECT_INDEX = 9
CONE = "templates/props/Cone.json"
TYRES = "templates/props/TyreStack.json"
FINISH_COLOR = [1.0, 0.6, 0.12, 1]
GATE_COLOR = [0.2, 0.7, 1.0, 1]


def write(relative, content):
    path = os.path.join(ASSETS, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(content if isinstance(content, str) else json.dumps(content, indent=1, ensure_ascii=False) + "\n")


def road(number, points, closed, width, name="Road"):
    line = catmull_rom(points, closed, 1.5)
    file = "meshes/mission%02d_road.obj" % number
    write(file, road_mesh("Mission %d road: asphalt, edge lines, kerbs" % number, line, closed, width))
    return mesh(name, file, ROAD_MATERIALS)


def cones_along(points, closed, offset, every, prefix):
    """Cones both sides of a line, `offset` metres out, every `every` samples."""
    line = catmull_rom(points, closed, 1.5)
    out = []
    for i in range(0, len(line), every):
        p, q = line[i], line[min(i + 1, len(line) - 1)] if i + 1 < len(line) else line[i - 1]
        tx, tz = q[0] - p[0], q[1] - p[1]
        if i + 1 >= len(line):
            tx, tz = -tx, -tz
        n = math.hypot(tx, tz) or 1
        sx, sz = tz / n, -tx / n
        for side, s in (("L", -1), ("R", 1)):
            out.append(prop("%s%s%02d" % (prefix, side, len(out) // 2), CONE,
                            [round(p[0] + sx * offset * s, 3), 0, round(p[1] + sz * offset * s, 3)]))
    return out


def arc(cx, cz, r, start_deg, end_deg, steps):
    """Points on a circle, angles measured from +x towards +z."""
    out = []
    for i in range(steps + 1):
        a = math.radians(start_deg + (end_deg - start_deg) * i / steps)
        out.append((round(cx + r * math.cos(a), 3), round(cz + r * math.sin(a), 3)))
    return out


def finish_line(name, pos, width, component, yaw=0):
    return trigger(name, [pos[0], 1.5, pos[1]], [width, 3, 3], [component], yaw, mark=[1, 1, 1, 0.85],
                   children=gate_arch(width, FINISH_COLOR))


def mission_controller(mission, spawn_yaw=0, extra=()):
    comps = [{"type": "LoadLevel"},
             {"type": "PlayerCarSpawner", "spawnPoint": "Start", "autopilotPath": "DrivingLine",
              "autopilotTopSpeed": mission.get("pilotSpeed", 60), "autopilotCornerGrip": mission.get("pilotGrip", 5)},
             {"type": "HeadlessMissionReport", "winPanels": ["UI/WinPanel"], "losePanels": mission["losePanels"]}]
    comps += list(extra)
    return {"name": M, "components": comps}


def canvas(mission, hud_children=(), hud_components=(), lose=(), win_components=()):
    last = mission["number"] == len(MISSIONS)
    next_calls = ([call(M, "LoadLevel", "PauseGame", 1), call(M, "LoadLevel", "LoadLevelNumber", LEVEL_SELECT_INDEX)]
                  if last else [call(M, "LoadLevel", "PauseGame", 1), call(M, "LoadLevel", "NextLevel")])
    kids = [hud(mission, list(hud_children), list(hud_components)), win_panel(mission, next_calls, win_components)]
    kids += [lose_panel(name, reason, None if last else next_calls) for name, reason in lose]
    kids += [pause_panel(), start_panel(mission)]
    return obj("UI", [{"type": "Canvas", "sortOrder": 5}, rect(stretch=True)], kids)


def scene(mission, objects):
    return {"name": "Mission%02d" % mission["number"], "kind": "mission",
            "objects": [camera(), sun(mission.get("sunYaw", -35)), lighting()] + objects}


def start(pos, yaw=0, height=0.05):
    return {"name": "Start", "tag": "SpawnPoint", "position": [pos[0], height, pos[1]], "rotation": [0, yaw, 0]}


def hud_box(name, caption, value, pos):
    return obj(name, [rect((0.5, 1), (0.5, 1), pos, (300, 130)), image(PANEL)], [
        text("Caption", caption, (0.5, 1), (0, -6), (260, 34), 22, MUTED, bold=True, pivot=(0.5, 1)),
        text("Count" if caption == "LAP" else "Time", value, (0.5, 1), (0, -40), (280, 80), 60, WHITE, bold=True,
             pivot=(0.5, 1)),
    ])


# --- the missions ------------------------------------------------------------------------------

def mission1(m):
    pts = [(0, -5), (0, 40), (4, 60), (12, 80), (14, 100), (8, 120), (0, 140), (0, 165)]
    objs = [ground(), road(1, pts, False, 10), waypoints("DrivingLine", pts, False), start((0, 2)),
            finish_line("Finish", (0, 150), 12, {"type": "FinishTrigger", "WinPanel": "UI/WinPanel",
                                                 "HUD_Panel": "UI/HUD"}),
            {"name": "Props", "children": cones_along(pts, False, 6.2, 8, "Cone")},
            mission_controller(m), canvas(m)]
    return scene(m, objs)


def mission2(m):
    pts = [(0, -5), (0, 35), (3, 48), (12, 58), (24, 63), (34, 64), (46, 64)]
    bay_x, bay_z = 38.5, 64
    konus = [prop("Cone%02d" % i, CONE, [round(bay_x - 3 + i * 2.0, 2), 0, round(bay_z + s * 2.7, 2)])
             for i in range(4) for s in (-1, 1)]
    konus = [dict(c, name="%s%s" % (c["name"], "N" if c["position"][2] > bay_z else "S")) for c in konus]
    konus += [prop("BackCone%d" % i, CONE, [bay_x + 4.5, 0, bay_z - 2 + i * 2.0]) for i in range(3)]
    parked = [solid_box("ParkedCar%d" % i, [bay_x + dx, 0.7, bay_z + dz], [4.2, 1.4, 1.9], color)
              for i, (dx, dz, color) in enumerate([(0, 6.5, [0.75, 0.15, 0.15, 1]), (0, -6.5, [0.15, 0.35, 0.8, 1]),
                                                   (-7, 6.5, [0.85, 0.85, 0.8, 1]), (-7, -6.5, [0.2, 0.2, 0.22, 1])])]
    lines = [{"name": "Line%d" % i, "position": [bay_x, 0.03, bay_z + z], "scale": [5.5, 1, 0.15],
              "components": [{"type": "MeshRenderer", "mesh": "Plane",
                              "materials": [{"color": [1, 1, 1, 1], "unlit": True}], "castShadows": False}]}
             for i, z in enumerate((-3.25, 3.25))]
    bay = trigger("Bay", [bay_x, 0.75, bay_z], [3.0, 1.5, 4.0],
                  [{"type": "ParkingZone", "WinPanel": "UI/WinPanel", "HUD_Panel": "UI/HUD", "Konus": "Konus"}],
                  mark=[1.0, 0.8, 0.1, 0.35])
    objs = [ground(), road(2, pts[:-1] + [(44, 64)], False, 9), waypoints("DrivingLine", pts, False),
            start((0, 2)), bay, {"name": "Konus", "children": konus}, {"name": "CarPark", "children": parked + lines},
            mission_controller(m), canvas(m)]
    return scene(m, objs)


def oval(cx, cz, half_length, radius, step=8):
    """A clockwise oval (seen from above, north is +z): up the left straight, down the right."""
    pts = []
    z0, z1 = cz - half_length, cz + half_length
    for i in range(int(2 * half_length / step)):
        pts.append((cx - radius, round(z0 + i * step, 3)))
    pts += arc(cx, z1, radius, 180, 0, 8)[:-1]
    for i in range(int(2 * half_length / step)):
        pts.append((cx + radius, round(z1 - i * step, 3)))
    pts += arc(cx, z0, radius, 0, -180, 8)[:-1]
    return pts


def lap_gates(gates, total, text_path, reward=None):
    """RoadTriggers handing over in a ring: the first is the finish line and shows the laps."""
    objs = []
    for i, (name, pos, yaw) in enumerate(gates):
        nxt = gates[(i + 1) % len(gates)][0]
        comp = {"type": "RoadTrigger", "otherTrigger": "Gates/" + nxt}
        if i == 0:
            comp.update({"TriggerOwner": True, "CircleCountMod": True, "CircleCounter": 1, "CircleCounterAll": total,
                         "CircleCountText": text_path, "FinishPanel": "UI/WinPanel", "HUD": "UI/HUD",
                         "Finish": "FinishLine", "UnlockLevelMod": True})
            if reward:
                comp.update({"MoneyRewardMod": True, "MoneyReward": reward})
        else:
            comp.update({"CircleCounter": 0, "CircleCounterAll": 1000})
        color = FINISH_COLOR if i == 0 else GATE_COLOR
        objs.append(trigger(name, [pos[0], 1.5, pos[1]], [15, 3, 2], [comp], yaw, mark=[color[0], color[1], color[2], 0.5],
                            children=gate_arch(15, color), active=(i == 1)))
    return {"name": "Gates", "children": objs}


def finish_mark(pos, yaw, width):
    return {"name": "FinishLine", "position": [pos[0], 0.02, pos[1]], "rotation": [0, yaw, 0],
            "children": [{"name": "Stripe", "scale": [width, 1, 1.2],
                          "components": [{"type": "MeshRenderer", "mesh": "Plane",
                                          "materials": [{"color": [1, 1, 1, 1], "unlit": True}],
                                          "castShadows": False}]}]}


def mission3(m):
    pts = oval(0, 40, 25, 20)
    gates = [("GateA", (-20, 30), 0), ("GateB", (20, 50), 0)]
    objs = [ground(), road(3, pts, True, 12), waypoints("DrivingLine", pts, True), start((-20, 35)),
            lap_gates(gates, 3, "UI/HUD/Laps/Count", reward=250), finish_mark((-20, 30), 0, 12),
            {"name": "Props", "children": [prop("Tyres%d" % i, TYRES, p) for i, p in
                                           enumerate([[0, 0, 40], [-6, 0, 40], [6, 0, 40], [0, 0, 70], [0, 0, 10]])]},
            mission_controller(m), canvas(m, [hud_box("Laps", "LAP", "1/3", (0, -30))])]
    return scene(m, objs)


def mission4(m):
    pts = [(0, -5), (0, 45), (8, 66), (26, 80), (50, 86), (66, 102), (68, 125), (56, 146), (32, 160), (12, 176),
           (4, 196), (4, 235)]
    objs = [ground([0.45, 0.42, 0.25, 1]), road(4, pts, False, 11), waypoints("DrivingLine", pts, False),
            start((0, 2)),
            finish_line("Finish", (4, 222), 13, {"type": "FinishTrigger", "WinPanel": "UI/WinPanel",
                                                 "HUD_Panel": "UI/HUD"}),
            {"name": "Props", "children": cones_along(pts, False, 6.6, 10, "Cone")},
            mission_controller(m),
            canvas(m, [hud_box("Clock", "TIME LEFT", "00 : %02d" % m["time"], (0, -30))],
                   [{"type": "Timer", "time": m["time"], "timerText": "UI/HUD/Clock/Time",
                     "GameOverPanel": "UI/TimeUpPanel", "HUDPanel": "UI/HUD", "Triggers": "Finish"}],
                   lose=[("TimeUpPanel", "The clock ran out before the finish.")])]
    return scene(m, objs)


def mission5(m):
    pts = [(0, -5), (0, 12), (-4.5, 30), (0, 45), (4.5, 60), (0, 75), (-4.5, 90), (0, 105), (4.5, 120), (0, 135),
           (0, 230)]
    blocks = []
    for i, (x, z) in enumerate([(1.2, 30), (-1.2, 60), (1.2, 90), (-1.2, 120)]):
        block = solid_box("Block%d" % i, [x, 0.6, z], [3.0, 1.2, 1.5], [0.95, 0.75, 0.1, 1])
        block["components"].append({"type": "ObjectCollision", "LoserPanel": "UI/CrashPanel", "RoadTrigger": "Finish",
                                    "HUD": "UI/HUD"})
        blocks.append(block)
    walls = []
    for side, x in (("West", -8.2), ("East", 8.2)):
        # The walls end before the finish: a car rolling on after its win touches nothing.
        wall = solid_box("Wall" + side, [x, 0.5, 75], [0.6, 1.0, 170], [0.85, 0.85, 0.85, 1])
        wall["components"].append({"type": "ObjectCollision", "LoserPanel": "UI/CrashPanel", "RoadTrigger": "Finish",
                                   "HUD": "UI/HUD"})
        walls.append(wall)
    objs = [ground(), road(5, [(0, -5), (0, 235)], False, 15), waypoints("DrivingLine", pts, False),
            start((0, 2)),
            finish_line("Finish", (0, 165), 15, {"type": "FinishTrigger", "WinPanel": "UI/WinPanel",
                                                 "HUD_Panel": "UI/HUD"}),
            {"name": "Obstacles", "children": blocks + walls},
            mission_controller(m), canvas(m, lose=[("CrashPanel", "You touched an obstacle.")])]
    return scene(m, objs)


def mission6(m):
    lanes = [-45, -5, 35]
    r = 10
    pts = []
    for i, lane in enumerate(lanes):
        pts += [(lane, -60), (lane, -40), (lane, -24)]
        pts += arc(lane + r, -16, r, 180, 0, 6)[0:]        # over the top, turning right
        pts += [(lane + 2 * r, -30), (lane + 2 * r, -48)]
        if i < len(lanes) - 1:
            pts += arc(lane + 3 * r, -60, r, 180, 360, 6)[:-1]  # round the bottom, turning left
    last = lanes[-1] + 2 * r
    pts += [(last, -62)] + arc(last - 12, -70, 12, 0, -90, 4)[1:]
    pts += [(x, -82) for x in range(int(last) - 24, lanes[0] + 12, -12)]
    pts += arc(lanes[0] + 12, -70, 12, -90, -180, 4)[1:-1]
    # Pushing a ball the right way needs the car square to it: each waits on its lane's line.
    balls = [{"name": "Ball%d" % i, "tag": "Enemy", "layer": "Prop", "position": [lane, 0.6, -19],
              "components": [{"type": "RigidBody", "mass": 40, "drag": 0.02, "angularDrag": 0.05},
                             {"type": "SphereCollider", "radius": 0.6, "friction": 0.6}],
              "children": [{"name": "Look", "scale": [1.2, 1.2, 1.2],
                            "components": [{"type": "MeshRenderer", "mesh": "Sphere",
                                            "materials": [{"color": [0.9, 0.15, 0.12, 1], "smoothness": 0.5}]}]}]}
             for i, lane in enumerate(lanes)]
    deck = [0.36, 0.37, 0.4, 1]
    floor = [solid_box("SouthDeck", [5, -1, -50], [140, 2, 100], deck, layer="Track", friction=1.0),
             solid_box("NorthDeck", [5, -1, 37], [140, 2, 46], deck, layer="Track", friction=1.0),
             {"name": "PitFloor", "layer": "Track", "position": [0, -6, 0],
              "components": [{"type": "PlaneCollider", "friction": 1.0}],
              "children": [{"name": "Look", "scale": [400, 1, 400],
                            "components": [{"type": "MeshRenderer", "mesh": "Plane",
                                            "materials": [{"color": [0.08, 0.06, 0.05, 1]}], "castShadows": False}]}]}]
    edges = [{"name": "Edge%s" % n, "position": [5, 0.02, z], "scale": [140, 1, 0.5],
              "components": [{"type": "MeshRenderer", "mesh": "Plane",
                             "materials": [{"color": [0.95, 0.2, 0.1, 1], "unlit": True}], "castShadows": False}]}
             for n, z in (("South", -0.25), ("North", 14.25))]
    rails = [solid_box("Rail%s" % n, pos, size, [0.85, 0.85, 0.85, 1])
             for n, pos, size in (("West", [-65, 0.5, -50], [0.6, 1, 100]), ("East", [75, 0.5, -50], [0.6, 1, 100]),
                                  ("South", [5, 0.5, -100], [140, 1, 0.6]))]
    pit = trigger("Pit", [5, -4.5, 7], [140, 3, 14],
                  [{"type": "DeadZone", "WinPanel": "UI/WinPanel", "LosePanel": "UI/FallPanel", "HUD_Panel": "UI/HUD",
                    "CounterEnemyDeath": 3}])
    stripes = [{"name": "Lane%d%s" % (i, side), "position": [lane + dx, 0.02, -40], "scale": [0.25, 1, 40],
                "components": [{"type": "MeshRenderer", "mesh": "Plane",
                                "materials": [{"color": [0.95, 0.95, 0.95, 1], "unlit": True}], "castShadows": False}]}
               for i, lane in enumerate(lanes) for side, dx in (("L", -2.5), ("R", 2.5))]
    objs = floor + [{"name": "PitEdges", "children": edges + stripes}, {"name": "Rails", "children": rails}, pit,
                    waypoints("DrivingLine", pts, True), start((lanes[0], -55)),
                    {"name": "Enemies", "children": balls}, mission_controller(m),
                    canvas(m, lose=[("FallPanel", "Your car went into the pit.")])]
    return scene(m, objs)


def mission7(m):
    top = 6.0
    segs = [((0, -12), (0, 60)), ((0, 60), (50, 60)), ((50, 60), (50, 130)), ((50, 130), (8, 130))]
    width = 12
    deck = []
    for i, (a, b) in enumerate(segs):
        cx, cz = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        lx, lz = abs(b[0] - a[0]) + width, abs(b[1] - a[1]) + width
        deck.append(solid_box("Deck%d" % i, [cx, top - 0.5, cz], [lx, 1, lz], [0.32, 0.33, 0.36, 1], layer="Track",
                              friction=1.0))
    pillars = [{"name": "Pillar%02d" % i, "position": [x, (top - 1) / 2, z], "scale": [1.2, top - 1, 1.2],
                "components": [{"type": "MeshRenderer", "mesh": "Box",
                                "materials": [{"color": [0.6, 0.6, 0.62, 1]}]}]}
               for i, (x, z) in enumerate([(0, 0), (0, 30), (0, 60), (25, 60), (50, 60), (50, 95), (50, 130),
                                           (29, 130)])]
    f = 9  # corner fillet radius of the line
    pts = [(0, -10), (0, 20), (0, 60 - f)] + arc(f, 60 - f, f, 180, 90, 3)[1:-1] + [(f, 60), (50 - f, 60)]
    pts += arc(50 - f, 60 + f, f, -90, 0, 3)[1:-1] + [(50, 60 + f), (50, 130 - f)]
    pts += arc(50 - f, 130 - f, f, 0, 90, 3)[1:-1] + [(50 - f, 130), (4, 130)]
    line_look = catmull_rom(pts, False, 1.5)
    marks = ObjWriter("Mission 7 deck: the yellow centre line")
    marks.material("line")
    marks.ribbon(line_look, False, -0.15, 0.15, top + 0.015)
    write("meshes/mission07_road.obj", marks.text())
    nets = [trigger("NetSouth", [25, 1.5, 20], [120, 3, 110], [{"type": "RespawnZone", "RespawnPoint": "Checkpoints/First"}]),
            trigger("NetNorth", [25, 1.5, 125], [120, 3, 100], [{"type": "RespawnZone", "RespawnPoint": "Checkpoints/Second"}])]
    checkpoints = {"name": "Checkpoints", "children": [
        {"name": "First", "position": [0, top + 1.0, 5]}, {"name": "Second", "position": [50, top + 1.0, 80]}]}
    repair = button("RepairButton", "REPAIR", "UI/HUD/RepairButton", [call(M, "RepairCar", "RepairCars")],
                    (1, 1), (-30, -140), (260, 84), ORANGE, DARK_TEXT, 32, pivot=(1, 1))
    objs = [ground(), {"name": "Course", "children": deck + pillars},
            mesh("Markings", "meshes/mission07_road.obj", [{"color": [0.95, 0.8, 0.15, 1]}]),
            waypoints("DrivingLine", pts, False), start((0, -6), 0, top + 0.05), {"name": "Nets", "children": nets},
            checkpoints,
            finish_line("Finish", (14, 130), 12, {"type": "FinishTrigger", "WinPanel": "UI/WinPanel",
                                                  "HUD_Panel": "UI/HUD"}, yaw=90),
            mission_controller(m, extra=[{"type": "RepairCar"}]), canvas(m, [repair])]
    # The finish gate stands on the deck.
    objs[-3]["position"][1] = top + 1.5
    return scene(m, objs)


def rounded_rect(x0, z0, x1, z1, r):
    """Clockwise seen from above: up the west side, east along the north, down the east side."""
    pts = [(x0, z0 + r), (x0, (z0 + z1) / 2), (x0, z1 - r)]
    pts += arc(x0 + r, z1 - r, r, 180, 90, 4)[1:-1]
    pts += [(x0 + r, z1), ((x0 + x1) / 2, z1), (x1 - r, z1)]
    pts += arc(x1 - r, z1 - r, r, 90, 0, 4)[1:-1]
    pts += [(x1, z1 - r), (x1, (z0 + z1) / 2), (x1, z0 + r)]
    pts += arc(x1 - r, z0 + r, r, 0, -90, 4)[1:-1]
    pts += [(x1 - r, z0), ((x0 + x1) / 2, z0), (x0 + r, z0)]
    pts += arc(x0 + r, z0 + r, r, -90, -180, 4)[1:-1]
    return [(round(x, 3), round(z, 3)) for x, z in pts]


def mission8(m):
    pts = rounded_rect(-50, 0, 50, 70, 16)
    gates = [("GateA", (-50, 30), 0), ("GateB", (0, 70), 90), ("GateC", (50, 35), 0)]
    objs = [ground([0.3, 0.36, 0.22, 1]), road(8, pts, True, 12), waypoints("DrivingLine", pts, True),
            start((-50, 36)), lap_gates(gates, m["laps"], "UI/HUD/Laps/Count"), finish_mark((-50, 30), 0, 12),
            {"name": "Props", "children": [prop("Tyres%d" % i, TYRES, p) for i, p in
                                           enumerate([[-30, 0, 20], [30, 0, 20], [-30, 0, 50], [30, 0, 50], [0, 0, 35]])]},
            mission_controller(m, extra=[{"type": "RewardMoney", "MoneyReward": 1000, "DiamondReward": 10}]),
            canvas(m, [hud_box("Laps", "LAP", "1/%d" % m["laps"], (-170, -30)),
                       hud_box("Clock", "TIME LEFT", "01 : %02d" % (m["time"] - 60), (170, -30))],
                   [{"type": "Timer", "time": m["time"], "timerText": "UI/HUD/Clock/Time",
                     "GameOverPanel": "UI/TimeUpPanel", "HUDPanel": "UI/HUD", "Triggers": "Gates"}],
                   lose=[("TimeUpPanel", "The clock ran out before the last lap.")],
                   win_components=[{"type": "ShowEvent", "onShow": [call(M, "RewardMoney", "Reward")]}])]
    return scene(m, objs)


MISSIONS = [
    dict(number=1, title="First Drive", goal="Follow the road to the finish.", make=mission1,
         briefing="Get a feel for your car: follow the road through the bends and cross the finish line.",
         win="You crossed the finish line.", losePanels=[]),
    dict(number=2, title="Tight Spot", goal="Park in the yellow bay between the cones.", make=mission2,
         briefing="Drive to the car park and put your car in the marked bay between the cones.",
         win="Neatly parked.", losePanels=[]),
    dict(number=3, title="Three Laps", goal="Drive three laps through the gates.", make=mission3,
         briefing="Three laps of the oval. Pass the blue gate, then the orange line; each lap counts at the line.",
         win="Three laps done.", prize="Prize: 250 coins", losePanels=[]),
    dict(number=4, title="Against the Clock", goal="Reach the finish before the clock runs out.", make=mission4,
         briefing="A long winding road and a countdown. Keep your foot down and reach the finish in time.",
         win="You beat the clock.", time=40, losePanels=["UI/TimeUpPanel"]),
    dict(number=5, title="Slalom", goal="Weave past the blocks without touching anything.", make=mission5,
         briefing="Thread the slalom: one touch of a yellow block or the side walls and the run is over.",
         win="Clean run, not a scratch.", losePanels=["UI/CrashPanel"]),
    dict(number=6, title="Pit Pusher", goal="Push the three red balls into the pit. Stay out of it!", make=mission6,
         pilotSpeed=45, briefing="Three red balls stand in front of the pit. Shove every one of them in, but "
                                 "do not follow them down.", win="All three balls are in the pit.",
         losePanels=["UI/FallPanel"]),
    dict(number=7, title="Sky Road", goal="Cross the raised road to the finish.", make=mission7, pilotSpeed=50,
         briefing="A road high above the ground. Fall off and you start again at the last checkpoint; "
                  "REPAIR mends a broken car.", win="Across the sky road.", losePanels=[]),
    dict(number=8, title="Grand Finale", goal="Two laps through every gate before the clock runs out.", make=mission8,
         briefing="The final test: two laps through the gates, in order, against the clock.", laps=2, time=80,
         win="Champion of the missions!", prize="Prize: 1000 coins and 10 diamonds", pilotSpeed=65,
         losePanels=["UI/TimeUpPanel"]),
]


# --- the level-select screen -------------------------------------------------------------------

def level_select():
    buttons = []
    refs = []
    for i, m in enumerate(MISSIONS):
        col, row = i % 4, i // 4
        x, y = -540 + col * 360, 110 - row * 300
        path = "Canvas/Levels/Level%d" % m["number"]
        refs.append(path)
        buttons.append(button("Level%d" % m["number"], "", path, [call("Canvas/Levels", "LevelsManagers", "loadLevel",
                                                                      m["number"])],
                              (0.5, 0.5), (x, y), (320, 260), [0.08, 0.09, 0.13, 0.95], WHITE, 10,
                              extra=[{"type": "LockBadge", "button": path, "badge": path + "/Locked"}],
                              children=[
                                  text("Number", str(m["number"]), (0.5, 1), (0, -16), (300, 110), 96, ORANGE, bold=True,
                                       pivot=(0.5, 1)),
                                  text("Name", m["title"], (0.5, 0), (0, 60), (300, 50), 32, WHITE, bold=True,
                                       pivot=(0.5, 0)),
                                  text("Goal", m["goal"], (0.5, 0), (0, 12), (300, 46), 18, MUTED, wrap=True,
                                       pivot=(0.5, 0)),
                                  obj("Locked", [rect(stretch=True), image([0.05, 0.06, 0.09, 0.93])], [
                                      text("Number", str(m["number"]), (0.5, 1), (0, -16), (300, 110), 96,
                                           [0.3, 0.32, 0.38, 1], bold=True, pivot=(0.5, 1)),
                                      text("Caption", "LOCKED", (0.5, 0), (0, 64), (300, 50), 34, [0.75, 0.78, 0.86, 1],
                                           bold=True, pivot=(0.5, 0)),
                                      text("Hint", "Win mission %d first" % (m["number"] - 1), (0.5, 0), (0, 18),
                                           (300, 40), 20, MUTED, pivot=(0.5, 0))]),
                              ]))
    back = button("Back", "BACK", "Canvas/Back", [call("Canvas/Levels", "LoadLevel", "MainMenu")],
                  (0, 0), (40, 40), (240, 84), BUTTON_GREY, WHITE, 34, pivot=(0, 0))
    canvas_obj = obj("Canvas", [{"type": "Canvas", "sortOrder": 0}, rect(stretch=True)], [
        obj("Backdrop", [rect(stretch=True), image([0.05, 0.07, 0.12, 1])]),
        text("Title", "MISSIONS", (0.5, 1), (0, -50), (1200, 110), 84, WHITE, bold=True, pivot=(0.5, 1)),
        text("Hint", "Win a mission to open the next one.", (0.5, 1), (0, -160), (1200, 50), 30, MUTED,
             pivot=(0.5, 1)),
        obj("Levels", [rect(size=(1500, 700)), {"type": "LevelsManagers", "buttons": refs,
                                                "LevelCount": len(MISSIONS)}, {"type": "LoadLevel"}], buttons),
        back,
    ])
    return {"name": "LevelSelect", "kind": "menu",
            "objects": [{"name": "Main Camera", "tag": "MainCamera", "components": [
                {"type": "Camera", "clearColor": [0.05, 0.07, 0.12, 1]}]}, canvas_obj]}


def main():
    for m in MISSIONS:
        write("scenes/Mission%02d.json" % m["number"], m["make"](m))
    write("scenes/LevelSelect.json", level_select())


if __name__ == "__main__":
    main()
