"""The campaign: fifteen levels in a compact form (the design is explained in content/README.md).

Coordinates are metres, x right, z ahead. In an ordinary level a wave's points are relative to the
firing position the player holds during that stage (the player template's stage positions: the
first, then one further for each walking stage before); the air and tank missions give world
coordinates, since the level set-up places the player there.

    troop(n, x, z)   n rifle troopers around (x, 0, z)        shield(n, x, z)  shield troopers
    bomb(n, x, z)    bomb runners                             drone(n, x, z)   drones from (x, 14, z)
    tank(n, x, z)    tanks at exactly (x, 0, z)               car(n, x, z)     suicide cars
    para(n)          parachute troopers over the player       plane(n, x, z)   enemy planes 9 m up
    placed((what, x, z, yaw), ...)  enemies standing in the level ("airtank", "boss")
"""


def _k(kind, count, x=0, z=0, y=0):
    return {"kind": kind, "count": count, "at": (x, y, z)}


def troop(n, x, z):
    return _k("troop", n, x, z)


def shield(n, x, z):
    return _k("shield", n, x, z)


def bomb(n, x, z):
    return _k("bomb", n, x, z)


def drone(n, x, z):
    return _k("drone", n, x, z, 14)


def tank(n, x, z):
    return _k("tank", n, x, z)


def car(n, x, z):
    return _k("car", n, x, z)


def para(n):
    return {"kind": "para", "count": n}


def plane(n, x, z, y=9):
    return _k("plane", n, x, z, y)


def placed(*objects):
    return {"kind": "placed", "objects": list(objects)}


def W(*kinds, bonus=None):
    return {"kinds": list(kinds), "bonus": bonus}


def S(*waves, walk=False):
    return {"waves": list(waves), "walk": walk}


# The shapes the difficulty is built from (content/README.md, "Difficulty").
def front(n, z=55, x=5):
    """A line of rifle troopers in two groups ahead: n at once."""
    return [troop(n - n // 2, -x, z), troop(n // 2, x, z + 1)]


def flank(n, r=20):
    """Bomb runners from both sides at 45 degrees, r metres out: the aim has to swing to each."""
    d = round(r * 0.7071, 1)
    return [bomb(n - n // 2, -d, d), bomb(n // 2, d, d)]


def sides(n, r=45):
    """Suicide cars from both sides at 45 degrees, r metres out."""
    d = round(r * 0.7071, 1)
    return [car(n - n // 2, -d, d), car(n // 2, d, d)]


def Wm(*parts, bonus=None):
    """A wave of several kinds, some given as lists (front, flank)."""
    kinds = []
    for p in parts:
        kinds.extend(p if isinstance(p, list) else [p])
    return W(*kinds, bonus=bonus)


# Scenery: blocks (x, z, width, depth, height) that enemies walk around and shots pass through.
def flank_houses(z0, z1, step=18, x=40):
    out = []
    for i, z in enumerate(range(z0, z1, step)):
        w = 10 + (i % 3) * 2
        out.append((-x - (i % 2) * 3, z, w, 9, 5 + (i % 3)))
        out.append((x + ((i + 1) % 2) * 3, z + step // 2, w, 9, 4 + (i % 2) * 2))
    return out


CRATES = [(-27, 30, 3, 3, 2), (27, 36, 3, 3, 2), (-30, 58, 4, 2, 2.5), (30, 64, 4, 2, 2.5)]
ROCKS = [(-32, 24, 6, 8, 4), (33, 44, 7, 6, 5), (-34, 80, 8, 8, 6), (34, 100, 6, 9, 5)]


def field(scenery, z1=175):
    return {"extent": (-50, 50, -20, z1), "scenery": scenery}


def barriers(*zs):
    """One barrier 3 m in front of each firing position the level uses."""
    return [(0, 0, z + 3) for z in zs]


LEVELS = [
    {   # 0: the first taste; troopers only, one drone at the very end.
        "index": 0, "name": "Farm Road",
        "ground": field(flank_houses(10, 150) + CRATES[:2]),
        "barriers": barriers(0, 8), "props": [("barrel", -14, 34)],
        "stages": [
            # The first line starts further out: a newcomer gets its walk in to learn the controls.
            S(Wm(front(12, 78)), Wm(front(10, 60), bonus=15), Wm(front(8, 58)), walk=True),
            S(Wm(front(12, 55)), Wm(front(10, 60)), Wm(front(10, 62)), Wm(front(8, 58), drone(1, 0, 85))),
        ],
    },
    {   # 1: the shield trooper and the bomb runner come in.
        "index": 1, "name": "Checkpoint",
        "ground": field(flank_houses(0, 150, 20) + CRATES),
        "barriers": barriers(0, 8), "props": [("barrel", 14, 34), ("bomb", -15, 40)],
        "stages": [
            S(Wm(front(12, 55), shield(2, 0, 42)), Wm(front(10, 58), bomb(2, 0, 45)), Wm(front(8, 56)), walk=True),
            S(Wm(front(12, 58), shield(2, 0, 42)), Wm(front(10, 55), shield(2, 0, 42)),
              Wm(front(8, 60), bomb(3, 0, 45), drone(2, 0, 85), bonus=20)),
        ],
    },
    {   # 2: three firing positions; parachutists drop in at the last one.
        "index": 2, "name": "Old Mill",
        "ground": field(flank_houses(0, 160) + ROCKS[:2]),
        "barriers": barriers(0, 8, 16), "props": [("barrel", -14, 40), ("barrel", 15, 52)],
        "stages": [
            S(Wm(front(12, 56)), Wm(shield(2, 0, 42), front(10, 60)), walk=True),
            S(Wm(bomb(3, -4, 46), front(10, 60)), Wm(drone(3, 0, 85), front(6, 58)), walk=True),
            S(Wm(front(10, 58), shield(2, 4, 42)), Wm(para(5), front(6, 58), bonus=15)),
        ],
    },
    {   # 3: "DEFEAT ALL ENEMIES": one or two of every enemy kind, the boss last.
        "index": 3, "name": "Proving Ground",
        "ground": field(ROCKS + CRATES[:2], z1=200),
        "barriers": barriers(0, 8), "props": [("bomb", 14, 36), ("barrel", -16, 48)],
        "stages": [
            S(Wm(front(12, 55), shield(2, -6, 42)), Wm(bomb(2, 6, 46), drone(2, 0, 85), para(3), front(6, 50)), walk=True),
            S(Wm(car(1, -8, 78), tank(1, 10, 88), front(8, 45)), Wm(placed(("airtank", 14, 80, 180)), drone(6, 0, 85), flank(4)),
              Wm(plane(1, 0, 200), front(6, 50))),
            S(Wm(placed(("boss", 0, 185, 180)), front(10, 45))),
        ],
    },
    {   # 4: the air mission: the helicopter flies 400 m ahead; tanks on the ground, planes above.
        "index": 4, "name": "Air Mission", "absolute": True,
        "ground": {"extent": (-120, 120, -300, 320), "air": True, "scenery": []},
        "helicopter": {"at": (0, 68.5, -250), "yaw": -90, "stage": 1},
        "stages": [
            # The tanks open fire as the helicopter comes within 150 m (from about 11 s on) and then
            # never stop: left alone they bring a player down in about 50 s, and a player revived
            # then lasts the flight out. Two more stand far ahead for the last wave.
            S(W(placed(*[("airtank", 12 if i % 2 else -12, -50 + 30 * i, 180) for i in range(6)]),
                plane(2, 0, 200, 85)),
              W(plane(2, 0, 250, 85)),
              W(placed(("airtank", -14, 170, 180), ("airtank", 14, 200, 180)), plane(2, 0, 300, 85))),
        ],
    },
    {   # 5: heavier infantry; the first tank.
        "index": 5, "name": "Riverside",
        "ground": field(flank_houses(0, 160, 16) + CRATES),
        "barriers": barriers(0, 8, 16), "props": [("barrel", -14, 34), ("bomb", 15, 44)],
        "stages": [
            S(Wm(front(20, 50), shield(3, 0, 42)), Wm(front(16, 45), drone(12, 0, 85), flank(6), para(5)), walk=True),
            S(Wm(tank(1, 0, 88), front(18, 45)), Wm(drone(4, 0, 85), front(14, 40), para(7), bonus=20), walk=True),
            S(Wm(shield(4, 0, 42), front(18, 35), drone(12, 0, 85), flank(6)), Wm(para(8), front(16, 30), bomb(4, 0, 46))),
        ],
    },
    {   # 6: suicide cars down the road, two tanks.
        "index": 6, "name": "Quarry",
        "ground": field(ROCKS + CRATES),
        "barriers": barriers(0, 8), "props": [("barrel", 14, 34), ("barrel", -15, 50), ("bomb", 12, 56)],
        "stages": [
            S(Wm(front(20, 50), car(1, 0, 78)), Wm(front(12, 45), shield(4, 4, 42), drone(12, 0, 85), flank(6), para(5)), walk=True),
            S(Wm(car(2, -6, 80), tank(1, 10, 90), front(16, 40)), Wm(front(18, 30), drone(5, 0, 85), flank(6)),
              Wm(tank(1, -10, 92), bomb(4, 4, 46), para(8), front(12, 40), bonus=15)),
        ],
    },
    {   # 7: from the air: drones, parachutists and the first plane over ground troops.
        "index": 7, "name": "Ridge",
        "ground": field(flank_houses(0, 160) + ROCKS[:2]),
        "barriers": barriers(0, 8, 16), "props": [("bomb", -14, 36), ("barrel", 16, 40)],
        "stages": [
            S(Wm(front(20, 50), drone(4, 0, 85)), Wm(para(8), shield(4, 0, 42), drone(12, 0, 85), flank(6), front(10, 40)), walk=True),
            S(Wm(front(18, 40), bomb(4, -4, 46)), Wm(plane(1, 0, 200), front(14, 45)), Wm(front(16, 30), drone(12, 0, 85), flank(6), bonus=20),
              walk=True),
            S(Wm(drone(5, 0, 88), front(18, 35)), Wm(tank(1, 0, 90), para(8), car(1, 10, 80), drone(12, 0, 85), flank(6), front(12, 40))),
        ],
    },
    {   # 8: protect the steel tank: the player covers it from the watchtower; enemies go for the tank.
        "index": 8, "name": "Steel Escort", "absolute": True,
        "ground": {"extent": (-40, 120, 20, 230), "scenery": [(78.65, 45.42, 6, 6, 37.5), (-25, 150, 8, 10, 5),
                                                             (45, 200, 10, 8, 6)]},
        "protected_tank": {"at": (15, 0, 120), "yaw": 0, "hp": 100},
        "barriers": [(15, 0, 126)],
        "stages": [
            S(W(troop(4, 4, 185), troop(4, 20, 186)), W(troop(3, 20, 190), troop(3, 6, 188), shield(2, 12, 175))),
            S(W(bomb(3, 0, 180), troop(5, 24, 188), drone(1, 40, 200)),
              W(tank(1, 30, 205), troop(4, 6, 190), troop(4, 22, 192), bonus=15)),
        ],
    },
    {   # 9: "DEFEAT THE TANK BOSS": its escort first, the boss in the last wave ends the stage.
        "index": 9, "name": "Iron Giant", "boss_level": True,
        "ground": field(ROCKS + CRATES[:2], z1=205),
        "barriers": barriers(0), "props": [("barrel", -14, 34), ("barrel", 14, 38)],
        "stages": [
            S(Wm(front(14, 50), tank(1, -12, 90)), Wm(drone(12, 0, 85), front(12, 40), flank(6)), Wm(front(12, 45), para(4), drone(8, 0, 85)),
              Wm(placed(("boss", 0, 185, 180)), front(12, 40), shield(3, 0, 42), para(4))),
        ],
    },
    {   # 10: a town fight over three positions.
        "index": 10, "name": "Frontier Town",
        "ground": field(flank_houses(0, 160, 16) + CRATES),
        "barriers": barriers(0, 8, 16), "props": [("barrel", -14, 34), ("bomb", 15, 40), ("barrel", 14, 56)],
        "stages": [
            S(Wm(front(22, 50), shield(4, 0, 42)), Wm(car(2, -8, 80), front(18, 40), drone(12, 0, 85), flank(6)), walk=True),
            S(Wm(tank(2, 0, 90), front(18, 40), para(5)), Wm(drone(5, 0, 85), bomb(4, 0, 46), para(8), front(12, 40), bonus=20),
              walk=True),
            S(Wm(para(8), front(14, 35), drone(12, 0, 85), flank(6)), Wm(shield(4, 0, 42), front(18, 30), car(2, 0, 80))),
        ],
    },
    {   # 11: the air base: planes and drones over the runway.
        "index": 11, "name": "Air Base",
        "ground": field(ROCKS + CRATES),
        "barriers": barriers(0, 8), "props": [("bomb", -14, 34), ("bomb", 14, 36), ("barrel", 0, 60)],
        "stages": [
            S(Wm(front(22, 50), drone(4, 0, 85)), Wm(plane(1, 0, 200), front(14, 45)), Wm(front(18, 35), drone(12, 0, 85), flank(6)),
              Wm(para(8), shield(4, 0, 42), front(12, 40)), walk=True),
            S(Wm(drone(5, 0, 88), tank(1, 10, 92), front(18, 40)), Wm(drone(6, 0, 88), front(14, 45)),
              Wm(bomb(4, 0, 46), drone(12, 0, 85), flank(6), front(16, 30), bonus=15), Wm(front(18, 30), car(2, -8, 80), para(8))),
        ],
    },
    {   # 12: a narrow pass: cars and tanks down the middle.
        "index": 12, "name": "Canyon Pass",
        "ground": field([(-30, z, 8, 14, 8) for z in range(10, 170, 16)] +
                        [(30, z + 8, 8, 14, 8) for z in range(10, 170, 16)]),
        "barriers": barriers(0, 8, 16), "props": [("barrel", -14, 40), ("barrel", 15, 46)],
        "stages": [
            S(Wm(car(3, 0, 80), front(22, 50)), Wm(tank(2, -8, 90), shield(4, 0, 42), drone(12, 0, 85), flank(6), front(12, 40)), walk=True),
            S(Wm(bomb(4, 0, 46), front(18, 40), para(5)), Wm(drone(5, 0, 85), car(2, 6, 82), flank(6), front(12, 40), bonus=20),
              walk=True),
            S(Wm(tank(2, 8, 92), front(22, 35)), Wm(para(8), bomb(4, 0, 48), shield(4, 0, 42), drone(12, 0, 85), flank(6), front(6, 40))),
        ],
    },
    {   # 13: the fortress gate: everything the enemy has on the ground at once.
        "index": 13, "name": "Fortress Gate",
        "ground": field(flank_houses(0, 160, 16) + ROCKS[:2]),
        "barriers": barriers(0, 8), "props": [("barrel", -14, 34), ("barrel", 14, 34), ("bomb", 0, 62)],
        "stages": [
            S(Wm(front(22, 50), shield(4, 0, 42)), Wm(tank(2, 0, 90), car(2, -8, 80), drone(12, 0, 85), flank(6), front(12, 40)),
              Wm(para(8), bomb(4, 0, 46), front(16, 30), bonus=15), walk=True),
            S(Wm(front(22, 40), shield(4, 0, 42)), Wm(plane(1, 0, 200), front(14, 45)),
              Wm(drone(9, 0, 88), front(18, 30), flank(6)), Wm(tank(3, 0, 92), car(2, 8, 80), front(15, 35), para(8))),
        ],
    },
    {   # 14: the command post, the last and hardest level.
        "index": 14, "name": "Command Post",
        "ground": field(flank_houses(0, 160, 16) + CRATES),
        "barriers": barriers(0, 8, 16),
        "props": [("barrel", -14, 34), ("barrel", 14, 38), ("bomb", -12, 52), ("bomb", 12, 56)],
        "stages": [
            S(Wm(front(22, 50), shield(4, 0, 42)), Wm(car(3, 0, 80), drone(12, 0, 85), flank(6), front(12, 40)),
              Wm(para(8), front(18, 30), bonus=20), walk=True),
            S(Wm(tank(2, -6, 90), front(22, 40), bomb(4, 0, 46)), Wm(plane(1, 0, 200), front(14, 45)),
              Wm(shield(4, 0, 42), front(18, 30), drone(12, 0, 85), flank(6)), walk=True),
            S(Wm(drone(6, 0, 88), front(22, 35)), Wm(tank(3, 0, 92), car(3, 8, 80), para(8), drone(12, 0, 85), flank(6), front(8, 40)),
              Wm(front(20, 30), bomb(4, 0, 46), shield(4, 0, 42), bonus=15)),
        ],
    },
]
