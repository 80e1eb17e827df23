#!/usr/bin/env python3
"""The release game in a real window on a virtual display (Xvfb), pinned to one core: frames per second
and CPU milliseconds per frame of the busiest level at 540x960 and 1080x1920, with SDL's default
renderer and with SDL_RENDER_DRIVER=software, and the peak resident memory of each run.

Usage: bench/windowed.py [pathguard binary] [level]
The game is driven (--drive, windowed): the level is loaded, fire defenders are bought on the open
ground that a grid of taps finds (as many as the starting coins pay for), the level is played for a
settling stretch, then a measured stretch of frames is played; every frame is drawn and presented in the
window."""

import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BINARY = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/release/src/pathguard")
LEVEL = sys.argv[2] if len(sys.argv) > 2 else "Level9"
SETTLE_FRAMES = 600
MEASURED_FRAMES = 300
CORE = str(os.cpu_count() - 1)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks  # utime + stime


def peak_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def run(display, size, software):
    env = dict(os.environ, DISPLAY=display)
    env.pop("SDL_RENDER_DRIVER", None)
    if software:
        env["SDL_RENDER_DRIVER"] = "software"
    data = tempfile.mkdtemp(prefix="pathguard-windowed-")
    game = subprocess.Popen(
        ["taskset", "-c", CORE, BINARY, "--drive", "--window", size, "--data-dir", data],
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)

    def send(command, refusable=False):
        game.stdin.write(json.dumps(command) + "\n")
        game.stdin.flush()
        answer = json.loads(game.stdout.readline())
        if not answer.get("ok") and not refusable:
            raise RuntimeError(f"{command}: {answer}")
        return answer

    try:
        send({"cmd": "load", "scene": LEVEL})
        send({"cmd": "step", "frames": 30})
        # A tap on the road or beside a defender opens no build menu: the press is then refused.
        for y in (400, 700, 1000, 1300, 1600):
            for x in (150, 400, 700, 950):
                send({"cmd": "tap", "screen": [x, y]})
                send({"cmd": "press", "call": "UIManager.InstantiateFireDefender"}, refusable=True)
        defenders = len(send({"cmd": "find", "name": "FireDefender"})["objects"])
        send({"cmd": "step", "frames": SETTLE_FRAMES})
        cpu = cpu_seconds(game.pid)
        wall = time.monotonic()
        send({"cmd": "step", "frames": MEASURED_FRAMES})
        wall = time.monotonic() - wall
        cpu = cpu_seconds(game.pid) - cpu
        peak = peak_mb(game.pid)
        send({"cmd": "quit"})
        game.wait(timeout=30)
    finally:
        if game.poll() is None:
            game.kill()
        shutil.rmtree(data, ignore_errors=True)
    renderer = "software" if software else "default"
    print(f"{LEVEL:8} {size:>9} {renderer:9} {MEASURED_FRAMES / wall:7.1f} fps "
          f"{cpu * 1000 / MEASURED_FRAMES:7.2f} CPU ms/frame  peak {peak:6.1f} MB  "
          f"{defenders} defenders", flush=True)


def main():
    display = f":{random.randint(100, 400)}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1200x2000x24", "-nolisten", "tcp"],
                            stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.5)
        print(f"# one core ({CORE}), {MEASURED_FRAMES} frames measured after {SETTLE_FRAMES} of play")
        for size in ("540x960", "1080x1920"):
            for software in (False, True):
                run(display, size, software)
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
