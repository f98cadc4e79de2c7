#!/usr/bin/env python3
"""Writes the fifteen level templates from the compact campaign description.

    python3 tools/levels/generate.py          # or: make levels

Reads tools/levels/campaign.py (the design), content/templates/player/Player.json (the firing
positions the player walks between, shared by every level) and writes
content/templates/levels/Level00.json ... Level14.json and the level table of
content/templates/mission/GameManager.json. Each level names its baked navigation mesh
(content/navmesh/LevelNN.navmesh), which `make levels` bakes next with the bake_navmeshes program
from the geometry written here. The output is checked in; `outpost --check-content` validates it
like any other content, and refuses a baked mesh that no longer matches its level. Only the Python
standard library is used.
"""
import copy
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CONTENT = os.path.join(ROOT, "content")
sys.path.insert(0, HERE)

import campaign  # noqa: E402

# How each kind is written: its component, the object name in the wave, its spawn height.
KINDS = {
    "troop": ("TroopWave", "Troops"),
    "shield": ("ShieldWave", "Shields"),
    "bomb": ("BombWave", "Bombers"),
    "drone": ("DroneWave", "Drones"),
    "tank": ("TankWave", "Tanks"),
    "car": ("SuicideCarWave", "Cars"),
    "para": ("ParachuteWave", "Parachutists"),
    "plane": ("PlaneWave", "Planes"),
    "placed": ("TankWaveAirMission", "Placed"),
}
PLACED_TEMPLATES = {
    "airtank": "templates/enemies/TankEnemyAirMission.json",
    "boss": "templates/enemies/TankBoss.json",
}
PROP_TEMPLATES = {
    "barrel": "templates/props/OilBarrel.json",
    "bomb": "templates/props/BombProp.json",
}
GROUND_LAYER = 3     # walked on, hit by the aim rays, tagged "Ground"
SCENERY_LAYER = 9    # in the navigation mesh as obstacles only; shots pass
AIR_GROUND_LAYER = 6  # the air mission's ground: hit by shots, kept out of the mesh (nothing walks)
# Each level's navigation mesh, baked after the templates are written.
NAVMESH_FILE = "navmesh/Level%02d.navmesh"
# The player's firing positions when the player template does not list them (it should).
DEFAULT_STAGE_POSITIONS = [(0, 0, 0), (0, 0, 8), (0, 0, 16)]


def num(v):
    """Whole numbers as integers, the rest rounded to centimetres, so the files stay tidy."""
    v = round(float(v), 2)
    return int(v) if v == int(v) else v


def vec(v):
    return [num(c) for c in v]


def box(name, centre, size, layer, tag=None, rotation=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    o["layer"] = layer
    o["position"] = vec(centre)
    if rotation:
        o["rotation"] = vec(rotation)
    o["components"] = [{"type": "BoxCollider", "fields": {"size": vec(size)}}]
    return o


def stage_positions():
    path = os.path.join(CONTENT, "templates", "player", "Player.json")
    with open(path) as f:
        root = json.load(f)["template"]
    for c in root.get("components", []):
        if c.get("type") == "PlayerController":
            pos = c.get("fields", {}).get("stage_Pos")
            if pos:
                return [tuple(p) for p in pos]
    print("generate.py: the player template names no stage positions yet; using", DEFAULT_STAGE_POSITIONS)
    return DEFAULT_STAGE_POSITIONS


class Writer:
    def __init__(self, index, level, positions):
        self.index = index
        self.level = level
        self.positions = positions

    def firing_position(self, walks):
        # Levels whose player is placed by the level set-up (the air and tank missions) give
        # their points in world coordinates; the others relative to the stage's firing position.
        if self.level.get("absolute"):
            return (0, 0, 0)
        if walks >= len(self.positions):
            sys.exit("level %d walks %d times, the player template has %d stage positions"
                     % (self.index, walks, len(self.positions)))
        return self.positions[walks]

    def kind(self, spec, path, stage_path, origin):
        kind = spec["kind"]
        component, name = KINDS[kind]
        obj = {"name": path.rsplit("/", 1)[1], "active": False}
        if kind == "placed":
            children, refs = [], []
            for i, (what, x, z, yaw) in enumerate(spec["objects"]):
                child_name = "%s %d" % ("Boss" if what == "boss" else "Tank", i + 1)
                child = {"instance": PLACED_TEMPLATES[what], "name": child_name, "active": False,
                         "position": vec((origin[0] + x, 0, origin[2] + z)), "rotation": [0, num(yaw), 0]}
                if what == "boss":
                    child["components"] = [{"type": "TankBossEnemy", "fields": {"stageController": stage_path}}]
                children.append(child)
                refs.append(path + "/" + child_name)
            obj["components"] = [{"type": component, "fields": {"enemyContainer": refs,
                                                                 "stageController": stage_path}}]
            obj["children"] = children
            return obj
        fields = {}
        if kind != "para":
            x, y, z = spec["at"]
            fields["spawnPosUnique"] = vec((origin[0] + x, origin[1] + y, origin[2] + z))
        fields["enemyCount"] = spec["count"]
        fields["stageController"] = stage_path
        obj["components"] = [{"type": component, "fields": fields}]
        return obj

    def wave(self, spec, path, stage_path, origin):
        names, kinds = {}, []
        for k in spec["kinds"]:
            base = KINDS[k["kind"]][1]
            names[base] = names.get(base, 0) + 1
            name = base if names[base] == 1 else "%s %d" % (base, names[base])
            kinds.append(self.kind(k, path + "/" + name, stage_path, origin))
        fields = {"waveEnemyType": [path + "/" + k["name"] for k in kinds], "stageController": stage_path}
        if spec.get("bonus"):
            fields.update({"hasBonusFireRate": True, "fireRateType": spec["bonus"],
                           "bonusTemplate_15": {"template": "templates/bonus/Bonus_15.json"},
                           "bonusTemplate_20": {"template": "templates/bonus/Bonus_20.json"}})
        return {"name": path.rsplit("/", 1)[1], "active": False,
                "components": [{"type": "WaveController", "fields": fields}], "children": kinds}

    def geometry(self):
        g = self.level["ground"]
        children = []
        x0, x1, z0, z1 = g["extent"]
        layer = AIR_GROUND_LAYER if g.get("air") else GROUND_LAYER
        children.append(box("Ground", ((x0 + x1) / 2, -0.5, (z0 + z1) / 2), (x1 - x0, 1, z1 - z0), layer, "Ground"))
        for i, (x, z, w, d, h) in enumerate(g.get("scenery", [])):
            children.append(box("Block %d" % (i + 1), (x, h / 2, z), (w, h, d), SCENERY_LAYER))
        return {"name": "Geometry", "children": children}

    def barriers(self):
        out = []
        for i, (x, y, z) in enumerate(self.level.get("barriers", [])):
            out.append({
                "name": "Barrier %d" % (i + 1), "tag": "PlayerBarrier", "position": vec((x, y, z)),
                "components": [
                    {"type": "BoxCollider", "fields": {"size": [6, 1.4, 0.6], "center": [0, 0.7, 0]}},
                    {"type": "BarrierHealth", "fields": {"slider": "Barrier %d/HealthBar" % (i + 1),
                                                         "barrier_Hit_SFX": "barrier_Hit",
                                                         "barrier_Destroy_SFX": "barrier_Destroy"}}],
                "children": [{"name": "HealthBar", "position": [0, 1.9, 0],
                              "components": [{"type": "Slider", "fields": {"value": 1}}]}]})
        return out

    def props(self):
        out = []
        for i, (what, x, z) in enumerate(self.level.get("props", [])):
            out.append({"instance": PROP_TEMPLATES[what], "name": "Prop %d" % (i + 1), "position": vec((x, 0, z))})
        return out

    def specials(self):
        out = []
        heli = self.level.get("helicopter")
        if heli:
            out.append({
                "name": "Helicopter", "tag": "PlayerHelicopter", "position": vec(heli["at"]),
                "rotation": [0, num(heli["yaw"]), 0],
                "components": [
                    {"type": "BoxCollider", "fields": {"size": [6, 3, 12], "center": [0, 1.5, 0]}},
                    {"type": "PlayerHelicopterBehavior", "fields": {"stageController": "Stage %d" % heli["stage"]}},
                    # Drawn as a low cabin frame: its full box would close over the player's eye
                    # and hide the ground and the tanks below.
                    {"type": "RenderLook", "fields": {"shape": "Frame", "color": "#4B5A32", "height": 1,
                                                      "edge": 0.08}}],
            })
        tank = self.level.get("protected_tank")
        if tank:
            out.append({
                "name": "ProtectedTank", "tag": "PlayerTank", "position": vec(tank["at"]),
                "rotation": [0, num(tank.get("yaw", 0)), 0],
                "components": [
                    {"type": "BoxCollider", "fields": {"size": [3.6, 2.6, 6], "center": [0, 1.3, 0]}},
                    {"type": "ProtectedTank", "fields": {"slider": "ProtectedTank/HealthBar", "maxHp": tank["hp"]}}],
                "children": [{"name": "HealthBar", "position": [0, 3.4, 0],
                              "components": [{"type": "Slider", "fields": {"value": 1}}]}],
            })
        return out

    def template(self):
        lvl = self.level
        stages, stage_paths, walks = [], [], 0
        for s, stage in enumerate(lvl["stages"]):
            stage_path = "Stage %d" % (s + 1)
            origin = self.firing_position(walks)
            waves = [self.wave(w, "%s/Wave %d" % (stage_path, i + 1), stage_path, origin)
                     for i, w in enumerate(stage["waves"])]
            stages.append({"name": stage_path, "active": False,
                           "components": [{"type": "StageController", "fields": {
                               "waveInStage": [stage_path + "/" + w["name"] for w in waves],
                               "canPlayerMove": bool(stage.get("walk")), "levelController": "."}}],
                           "children": waves})
            stage_paths.append(stage_path)
            if stage.get("walk"):
                walks += 1
        total = lvl.get("total") or count_enemies(lvl)
        root = {
            "name": "Level%02d" % self.index,
            "components": [{"type": "LevelController", "fields": {
                "totalEnemyCount": total, "hasBossInThisLevel": bool(lvl.get("boss_level")),
                "stageInLevel": stage_paths, "missionComplete_SFX": "missionComplete"}}],
            "children": [self.geometry()] + self.barriers() + self.props() + self.specials() + stages,
        }
        if not lvl["ground"].get("air"):  # the air mission's ground is kept out of the mesh
            # Written by the bake step of `make levels` (bake_navmeshes) from this geometry.
            root["components"].append({"type": "BakedNavMesh", "fields": {"file": NAVMESH_FILE % self.index}})
        return {"template": root}


# The navigation crowd starts with 32 slots (and doubles, allocating, when an agent finds it full):
# a wave may bring at most this many walkers, leaving slots for the player's walk and the troop.
MAX_WALKERS = 28
WALKERS = ("troop", "shield", "bomb", "tank", "car", "para")


def check_walkers(level):
    for s, stage in enumerate(level["stages"]):
        for w, wave in enumerate(stage["waves"]):
            n = sum(k["count"] for k in wave["kinds"] if k["kind"] in WALKERS)
            if n > MAX_WALKERS:
                sys.exit("level %d, stage %d, wave %d brings %d walkers, more than the crowd's %d"
                         % (level["index"], s + 1, w + 1, n, MAX_WALKERS))


def count_enemies(level):
    n = 0
    for stage in level["stages"]:
        for wave in stage["waves"]:
            for k in wave["kinds"]:
                n += len(k["objects"]) if k["kind"] == "placed" else k["count"]
    return n


def dump(path, doc):
    text = json.dumps(doc, indent=2) + "\n"
    old = None
    if os.path.exists(path):
        with open(path) as f:
            old = f.read()
    if old != text:
        with open(path, "w") as f:
            f.write(text)
        print("wrote", os.path.relpath(path, ROOT))


def main():
    positions = stage_positions()
    levels = campaign.LEVELS
    if [l["index"] for l in levels] != list(range(len(levels))):
        sys.exit("campaign.py: the levels must be listed in index order from 0")
    out_dir = os.path.join(CONTENT, "templates", "levels")
    for level in levels:
        check_walkers(level)
        dump(os.path.join(out_dir, "Level%02d.json" % level["index"]),
             Writer(level["index"], level, positions).template())
    gm_path = os.path.join(CONTENT, "templates", "mission", "GameManager.json")
    with open(gm_path) as f:
        gm = json.load(f)
    for c in gm["template"]["components"]:
        if c["type"] == "GameManager":
            c["fields"]["levelTemplate"] = [{"template": "templates/levels/Level%02d.json" % l["index"]}
                                            for l in levels]
    dump(gm_path, gm)


if __name__ == "__main__":
    main()
