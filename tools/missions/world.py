"""3D building blocks of the mission scenes: sky and light, ground, roads as meshes, boxes,
triggers, props and the autopilot's line."""
import math


def camera():
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -8],
            "components": [{"type": "Camera", "fieldOfView": 60, "farClip": 600, "clearColor": [0.28, 0.5, 0.82, 1],
                            "horizonColor": [0.72, 0.8, 0.88, 1], "groundColor": [0.3, 0.35, 0.25, 1]},
                           {"type": "FollowCamera"}, {"type": "PlayerCamera"}]}


def sun(yaw=-35):
    return {"name": "Sun", "rotation": [50, yaw, 0],
            "components": [{"type": "Light", "lightType": "Directional", "color": [1, 0.96, 0.88, 1],
                            "intensity": 1.4, "castShadows": True}]}


def lighting(fog=0.003):
    return {"name": "Lighting", "components": [{"type": "RenderSettings", "ambientColor": [0.42, 0.45, 0.52, 1],
                                                "fog": True, "fogColor": [0.72, 0.8, 0.88, 1], "fogDensity": fog}]}


def ground(color=(0.27, 0.42, 0.2, 1), height=0.0, size=400, collide=True, name="Ground"):
    comps = [{"type": "PlaneCollider", "friction": 1.0}] if collide else []
    return {"name": name, "layer": "Track", "position": [0, height, 0], "components": comps,
            "children": [{"name": "Look", "scale": [size, 1, size],
                          "components": [{"type": "MeshRenderer", "mesh": "Plane",
                                          "materials": [{"color": list(color), "smoothness": 0.05}],
                                          "castShadows": False}]}]}


def mesh(name, path, materials, cast=False):
    return {"name": name, "components": [{"type": "MeshRenderer", "mesh": path, "castShadows": cast,
                                          "materials": materials}]}


def box_look(color, unlit=False, smooth=0.1):
    m = {"color": list(color), "smoothness": smooth}
    if unlit:
        m["unlit"] = True
    return m


def solid_box(name, pos, size, color, layer="Barrier", yaw=0, look=True, friction=0.8):
    """A static box collider with its look (a unit box scaled to it)."""
    o = {"name": name, "layer": layer, "position": list(pos), "rotation": [0, yaw, 0],
         "components": [{"type": "BoxCollider", "size": list(size), "friction": friction}]}
    if look:
        o["children"] = [{"name": "Look", "scale": list(size),
                          "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": [box_look(color)]}]}]
    return o


def trigger(name, pos, size, components, yaw=0, mark=None, children=None, active=True):
    """A trigger volume on the Trigger layer; `mark` paints its footprint on the ground."""
    o = {"name": name, "layer": "Trigger", "position": list(pos), "rotation": [0, yaw, 0],
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": list(size)}] + components}
    kids = []
    if mark:
        kids.append({"name": "Mark", "position": [0, -size[1] / 2 + 0.03, 0], "scale": [size[0], 1, size[2]],
                     "components": [{"type": "MeshRenderer", "mesh": "Plane",
                                     "materials": [{"color": list(mark), "unlit": True}], "castShadows": False}]})
    kids += children or []
    if kids:
        o["children"] = kids
    if not active:
        o["active"] = False
    return o


def prop(name, template, pos, yaw=0):
    return {"name": name, "template": template, "position": list(pos), "rotation": [0, yaw, 0]}


def waypoints(name, points, closed):
    return {"name": name, "components": [{"type": "WaypointPath", "closedLoop": closed}],
            "children": [{"name": "Waypoint%02d" % i, "tag": "Waypoint", "position": [p[0], 0, p[1]]}
                         for i, p in enumerate(points)]}


def gate_arch(width, color):
    """Two posts and a banner over a gate, as children of a trigger (centre at its middle)."""
    h = 4.0
    kids = []
    for side, x in (("Left", -width / 2), ("Right", width / 2)):
        kids.append({"name": side + "Post", "position": [x, 0.5, 0], "scale": [0.4, h, 0.4],
                     "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": [box_look(color)]}]})
    kids.append({"name": "Banner", "position": [0, h / 2 + 0.2, 0], "scale": [width, 0.8, 0.2],
                 "components": [{"type": "MeshRenderer", "mesh": "Box", "materials": [box_look(color, True)]}]})
    return kids


# --- roads as one mesh ------------------------------------------------------------------------

def catmull_rom(points, closed, step=1.0):
    """Points along a centripetal-ish Catmull-Rom line through the points, about `step` apart."""
    n = len(points)
    pts = [tuple(p) for p in points]
    out = []
    segments = n if closed else n - 1
    for i in range(segments):
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else pts[-1]
        length = math.dist(p1, p2)
        k = max(2, int(length / step))
        for j in range(k):
            t = j / k
            t2, t3 = t * t, t * t * t
            x = 0.5 * ((2 * p1[0]) + (-p0[0] + p2[0]) * t + (2 * p0[0] - 5 * p1[0] + 4 * p2[0] - p3[0]) * t2 +
                       (-p0[0] + 3 * p1[0] - 3 * p2[0] + p3[0]) * t3)
            z = 0.5 * ((2 * p1[1]) + (-p0[1] + p2[1]) * t + (2 * p0[1] - 5 * p1[1] + 4 * p2[1] - p3[1]) * t2 +
                       (-p0[1] + 3 * p1[1] - 3 * p2[1] + p3[1]) * t3)
            out.append((x, z))
    if not closed:
        out.append(pts[-1])
    return out


class ObjWriter:
    def __init__(self, title):
        self.lines = ["# " + title, "o mission"]
        self.count = 0

    def material(self, name):
        self.lines.append("usemtl " + name)

    def quad(self, a, b, c, d):
        # Faces point up: flip the order when the quad winds the other way seen from above.
        ux, uz = b[0] - a[0], b[2] - a[2]
        vx, vz = c[0] - a[0], c[2] - a[2]
        if uz * vx - ux * vz < 0:
            a, b, c, d = d, c, b, a
        for v in (a, b, c, d):
            self.lines.append("v %.4f %.4f %.4f" % v)
        i = self.count
        self.lines.append("f %d %d %d %d" % (i + 1, i + 2, i + 3, i + 4))
        self.count += 4

    def ribbon(self, line, closed, left, right, height):
        """A strip from `left` to `right` metres beside the line (right positive)."""
        n = len(line)
        segments = n if closed else n - 1
        for i in range(segments):
            p, q = line[i], line[(i + 1) % n]
            sp, sq = side_at(line, i, closed), side_at(line, (i + 1) % n, closed)
            a = (p[0] + sp[0] * left, height, p[1] + sp[1] * left)
            b = (q[0] + sq[0] * left, height, q[1] + sq[1] * left)
            c = (q[0] + sq[0] * right, height, q[1] + sq[1] * right)
            d = (p[0] + sp[0] * right, height, p[1] + sp[1] * right)
            self.quad(a, b, c, d)

    def text(self):
        return "\n".join(self.lines) + "\n"


def side_at(line, i, closed):
    n = len(line)
    if closed:
        a, b = line[(i - 1) % n], line[(i + 1) % n]
    else:
        a, b = line[max(0, i - 1)], line[min(n - 1, i + 1)]
    tx, tz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(tx, tz) or 1.0
    tx, tz = tx / length, tz / length
    return (tz, -tx)  # right of the travel, as the autopilot reckons it


def road_mesh(title, line, closed, width, height=0.015, kerb=0.6):
    """Asphalt with a white edge line and red-and-white kerbs on both sides."""
    w = ObjWriter(title)
    w.material("asphalt")
    w.ribbon(line, closed, -width / 2, width / 2, height)
    w.material("edge")
    w.ribbon(line, closed, -width / 2 + 0.3, -width / 2 + 0.55, height + 0.005)
    w.ribbon(line, closed, width / 2 - 0.55, width / 2 - 0.3, height + 0.005)
    w.material("kerb")
    w.ribbon(line, closed, -width / 2 - kerb, -width / 2, height)
    w.ribbon(line, closed, width / 2, width / 2 + kerb, height)
    return w.text()


ROAD_MATERIALS = [{"color": [0.2, 0.2, 0.22, 1], "smoothness": 0.15}, {"color": [0.95, 0.95, 0.95, 1]},
                  {"color": [0.85, 0.1, 0.1, 1]}]
