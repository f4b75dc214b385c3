#!/usr/bin/env python3
"""Measures the game from the outside, under Xvfb: what it costs at rest, how long it takes to
start and to quit. scripts/measure-idle and scripts/measure-startup call it; see --help there.

Both start their own Xvfb (or use --display), give the game a scratch data directory, and print
their figures on stdout. Figures are wall-clock and CPU times of real runs: a busy machine makes
them worse, so compare runs made side by side."""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FIRST_FRAME_LINE = "Start-up done: first frame of the game presented"
BARE_FRAME_LINE = "bare_window: frame presented"


class Xvfb:
    """An X server of our own for the run, unless the caller names a display."""

    def __init__(self, display):
        self.display = display
        self.process = None

    def __enter__(self):
        if self.display is None:
            self.display = self._free_display()
        if not Path(f"/tmp/.X11-unix/X{self.display.lstrip(':')}").exists():
            self.process = subprocess.Popen(
                ["Xvfb", self.display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            socket = Path(f"/tmp/.X11-unix/X{self.display.lstrip(':')}")
            deadline = time.monotonic() + 10
            while not socket.exists():
                if self.process.poll() is not None or time.monotonic() > deadline:
                    sys.exit(f"measure: Xvfb {self.display} did not start")
                time.sleep(0.05)
        return self

    def __exit__(self, *exc):
        if self.process is not None:
            self.process.terminate()
            self.process.wait()

    @staticmethod
    def _free_display():
        for number in range(60, 200):
            if not Path(f"/tmp/.X11-unix/X{number}").exists() and not Path(f"/tmp/.X{number}-lock").exists():
                return f":{number}"
        sys.exit("measure: no free X display number")


def game_environment(display, data_dir):
    env = dict(os.environ)
    env["DISPLAY"] = display
    env.pop("TESSERA_HEADLESS", None)
    env.pop("SDL_VIDEODRIVER", None)
    env["SDL_AUDIODRIVER"] = env.get("SDL_AUDIODRIVER", "dummy")
    env["TESSERA_DATA_DIR"] = str(data_dir)
    return env


def cpu_seconds(pid):
    """User and system time of the whole process (all its threads) so far."""
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])  # utime, stime
    return ticks / os.sysconf("SC_CLK_TCK")


def wait_for_line(process, marker, timeout):
    """Reads the process's stderr until a line holds marker; returns when it came (monotonic)."""
    deadline = time.monotonic() + timeout
    for raw in process.stderr:
        line = raw.decode(errors="replace")
        if marker in line:
            return time.monotonic()
        if time.monotonic() > deadline:
            break
    process.kill()
    sys.exit(f"measure: '{marker}' never came from {process.args[0]}")


def stop(process):
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def measure_idle(args):
    data_dir = Path(tempfile.mkdtemp(prefix="tessera-idle-"))
    try:
        with Xvfb(args.display) as xvfb:
            process = subprocess.Popen([args.game, "--size", args.size, *args.game_arg], env=game_environment(xvfb.display, data_dir),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            wait_for_line(process, FIRST_FRAME_LINE, 60)
            # The menu's own start (pictures, layout, first tweens) is over before we count.
            drain = subprocess.Popen(["cat"], stdin=process.stderr, stdout=subprocess.DEVNULL)
            time.sleep(args.settle)
            before = cpu_seconds(process.pid)
            time.sleep(args.seconds)
            used = cpu_seconds(process.pid) - before
            stop(process)
            drain.wait()
    finally:
        shutil.rmtree(data_dir, ignore_errors=True)
    label = f" ({args.label})" if args.label else ""
    command = " ".join([args.game, *args.game_arg])
    print(f"idle{label}: {100.0 * used / args.seconds:.1f} % of one core "
          f"({used:.2f} s of CPU in {args.seconds:g} s at rest, {command})")


def time_to_line(command, env, marker):
    """Seconds from just before exec to the marker line, and from it to the process's end."""
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    presented = wait_for_line(process, marker, 60)
    for _ in process.stderr:
        pass
    process.wait()
    ended = time.monotonic()
    if process.returncode != 0:
        sys.exit(f"measure: {command[0]} exited with {process.returncode}")
    return presented - start, ended - presented


def measure_startup(args):
    data_dir = Path(tempfile.mkdtemp(prefix="tessera-startup-"))
    width, height = args.size.split("x")
    game = [args.game, "--size", args.size, "--frames", "2"]
    bare = [args.bare, width, height]
    starts, exits, bare_starts = [], [], []
    try:
        with Xvfb(args.display) as xvfb:
            env = game_environment(xvfb.display, data_dir)
            # A first run makes the data directory and warms the file cache; it is not counted.
            time_to_line(game, env, FIRST_FRAME_LINE)
            time_to_line(bare, env, BARE_FRAME_LINE)
            for _ in range(args.runs):
                started, exited = time_to_line(game, env, FIRST_FRAME_LINE)
                starts.append(started)
                exits.append(exited)
                bare_starts.append(time_to_line(bare, env, BARE_FRAME_LINE)[0])
    finally:
        shutil.rmtree(data_dir, ignore_errors=True)
    ms = lambda values: f"median {1000 * statistics.median(values):.0f} ms, min {1000 * min(values):.0f} ms"
    label = f" ({args.label})" if args.label else ""
    print(f"start-up{label}, exec to the first presented frame, {args.runs} runs each:")
    print(f"  bare window: {ms(bare_starts)}")
    print(f"  game:        {ms(starts)}  ({args.game})")
    print(f"  ratio:       {statistics.median(starts) / statistics.median(bare_starts):.2f}x the bare window")
    print(f"exit{label}, last frame presented to process end: {ms(exits)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("what", choices=["idle", "startup"])
    parser.add_argument("--game", default=str(ROOT / os.environ.get("TESSERA_BUILD_DIR", "build") / "tessera"),
                        help="the game binary (default: build/tessera)")
    parser.add_argument("--bare", default=str(ROOT / os.environ.get("TESSERA_BUILD_DIR", "build") / "bench" / "bare_window"),
                        help="the bare window program (default: build/bench/bare_window)")
    parser.add_argument("--display", help="an X display to use (default: a new Xvfb)")
    parser.add_argument("--size", default="1280x720", help="window size (default 1280x720)")
    parser.add_argument("--seconds", type=float, default=20.0, help="idle: seconds counted (default 20)")
    parser.add_argument("--settle", type=float, default=3.0, help="idle: seconds at the menu before counting")
    parser.add_argument("--runs", type=int, default=10, help="startup: runs of each program (default 10)")
    parser.add_argument("--label", help="a word for the figures (before, after)")
    parser.add_argument("--game-arg", action="append", default=[],
                        help="idle: one more argument for the game (repeatable), e.g. --game-arg=--debug-overlay")
    args = parser.parse_args()
    if args.display and not args.display.startswith(":"):
        args.display = ":" + args.display
    (measure_idle if args.what == "idle" else measure_startup)(args)


if __name__ == "__main__":
    main()
