#!/usr/bin/env python3
"""Kills the game with SIGKILL at every call of each system call its writes make, then checks the
record each kill left: it must be whole (the earlier record or a later one, never torn) and never
lost or set back. A clean run after each kill must then start without an error and leave none of
the killed run's temporaries.

    tests/scripts/kill_during_saves.py build/release/app/outpost [--jobs 6] [--step 1]

Needs strace (its fault injection delivers the signal on entry to the N-th call). Takes minutes;
not part of the test suite.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

KEYS = ["sessionCount", "removeAds", "isInitialized", "guns", "specialWeapons", "troops", "playerLevel",
        "currentLevelIndex", "currentMaxLevel", "levelUnlocked", "isLevelUp", "currentMoney",
        "currentGunEquipped", "currentSpecialWeaponEquipped", "currentTroopEquipped", "GoldenAds_counter",
        "music_On", "sfx_On", "haptics_On"]
SYSCALLS = ["openat", "write", "fsync", "rename", "close"]
RUN = ["--autopilot", "win", "--missions", "2", "--armory", "--seed", "1", "--log-level", "error"]


def record_path(game):
    # The record's rule: the data folder's path ("<game>/files") with the name appended.
    return os.path.join(game, "files") + "saveAndLoad.Json"


def read_record(game):
    """The record's session count, or a word saying what is wrong with it."""
    path = record_path(game)
    if not os.path.exists(path):
        return "lost"
    try:
        with open(path, encoding="utf-8") as f:
            data = json.loads(f.read(), object_pairs_hook=list,
                              parse_constant=lambda c: (_ for _ in ()).throw(ValueError(c)))
    except ValueError:
        return "torn"
    if [k for k, _ in data] != KEYS or not dict(data)["isInitialized"]:
        return "torn"
    return dict(data)["sessionCount"]


def temporaries(game):
    found = []
    for folder in (game, os.path.join(game, "files")):
        if os.path.isdir(folder):
            found += [n for n in os.listdir(folder) if re.search(r"\.tmp\.[A-Za-z0-9]{6}$", n)]
    return found


def trial(outpost, base, before, syscall, n):
    work = tempfile.mkdtemp(prefix="outpost-kill-")
    game = os.path.join(work, "game")
    shutil.copytree(base, game, symlinks=True)
    os.remove(os.path.join(game, "outpost.lock"))
    cmd = ["strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + syscall,
           "-e", "inject=%s:signal=KILL:when=%d" % (syscall, n), outpost] + RUN + ["--data-dir", game]
    killed = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0
    state = read_record(game)
    left = temporaries(game)
    result = {"syscall": syscall, "n": n, "killed": killed, "left": len(left)}
    if not isinstance(state, int):
        result["fault"] = state
    elif state < before:
        result["fault"] = "set back (session %d < %d)" % (state, before)
    else:
        clean = subprocess.run([outpost, "--seconds", "0", "--log-level", "error", "--data-dir", game],
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if clean.returncode != 0 or "[error]" in clean.stderr:
            result["fault"] = "next run failed (%d): %s" % (clean.returncode, clean.stderr.strip()[:200])
        elif temporaries(game):
            result["fault"] = "temporaries left after the next run: %s" % temporaries(game)
    shutil.rmtree(work, ignore_errors=True)
    return result


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("outpost")
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--step", type=int, default=1, help="kill at every STEP-th call")
    args = ap.parse_args()
    outpost = os.path.abspath(args.outpost)

    base_work = tempfile.mkdtemp(prefix="outpost-kill-base-")
    base = os.path.join(base_work, "game")
    subprocess.run([outpost, "--seconds", "1", "--log-level", "error", "--data-dir", base], check=True,
                   stdout=subprocess.DEVNULL)
    before = read_record(base)
    assert isinstance(before, int), before

    # How many calls of each kind a whole run makes.
    counts = {}
    probe = os.path.join(base_work, "probe")
    shutil.copytree(base, probe, symlinks=True)
    stats = subprocess.run(["strace", "-f", "-c", "-e", "trace=" + ",".join(SYSCALLS), outpost] + RUN +
                           ["--data-dir", probe], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    for line in stats.stderr.splitlines():
        parts = line.split()
        if parts and parts[-1] in SYSCALLS:
            counts[parts[-1]] = int(parts[3])
    print("calls per run:", counts, flush=True)

    jobs = [(s, n) for s in SYSCALLS for n in range(1, counts.get(s, 0) + 1, args.step)]
    with ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda j: trial(outpost, base, before, *j), jobs))
    shutil.rmtree(base_work, ignore_errors=True)

    killed = [r for r in results if r["killed"]]
    faults = [r for r in results if "fault" in r]
    torn = [r for r in faults if r["fault"] == "torn"]
    lost = [r for r in faults if r["fault"] == "lost" or r["fault"].startswith("set back")]
    print("runs: %d, killed: %d, torn: %d, lost: %d, other faults: %d, kills leaving a temporary: %d"
          % (len(results), len(killed), len(torn), len(lost), len(faults) - len(torn) - len(lost),
             sum(1 for r in killed if r["left"])))
    for r in faults[:20]:
        print("  fault:", r)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
