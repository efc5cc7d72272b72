#!/usr/bin/env python3
"""Whole-process figures of the game binary, each against a goal.

  measure.py start  [--binary B] [--runs N]   start to the first headless frame (and to it
                                              drawn and saved; and, not judged, a returning
                                              player's), as a ratio to a bare SDL2 +
                                              SDL2_ttf program built here; with valgrind
                                              installed, also callgrind's instruction counts
                                              of both (repeatable on a loaded machine)
  measure.py memory [--binary B] [--window S] peak resident memory over tests/e2e/slice.zscript
                                              and bench/scripts/every_level.zscript
  measure.py idle   [--binary B] [--window S]           CPU share of a window idle on the title and on
                                              the level selection, and of a level that
                                              animates, under Xvfb with Mesa's software GL
  measure.py frames [--binary B] [--reference R] [--window S]
                                              frames over 16.7 ms and over 33 ms, in all and
                                              per screen in front, in a window
                                              under Xvfb with Mesa's software GL over
                                              bench/scripts/every_level.zscript, read from the
                                              frame-time overlay's log (ZORVANE_FRAME_LOG),
                                              its screenshots left out, for the binary and,
                                              given, the reference
  measure.py shots  --binary B --reference R  runs every tests/e2e script and every_level and
                                              compares the screenshots with those of binary R
                                              (run three times), byte for byte

The binary defaults to build/bench/src/zorvane (cmake --preset bench && cmake --build
--preset bench). Every run uses a fresh, empty data folder.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SCRIPTS = ROOT / "bench" / "scripts"
DEFAULT_BINARY = ROOT / "build" / "bench" / "src" / "zorvane"
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
# The game's start as a multiple of the bare program's, in wall time and in instructions.
START_GOAL = 1.5


def takes_online_root(binary, cache={}):
    """Whether the binary knows --online-root (older builds, used as references, do not)."""
    if binary not in cache:
        out = subprocess.run([str(binary), "--help"], capture_output=True, text=True).stdout
        cache[binary] = "--online-root" in out
    return cache[binary]


def game_command(binary, data, script, headless=True, extra=()):
    cmd = [str(binary), "--mute", "--data-dir", str(data), "--seed", "7", "--script", str(script)]
    if headless:
        cmd.insert(1, "--headless")
    # The scripts drive the game's own screens: no notice over the title, as in tests/e2e.
    if takes_online_root(binary):
        cmd += ["--online-root", "off"]
    return cmd + list(extra)


def script_args(script):
    """The scene and options a script's header asks for (`# scene:` and `# args:` lines)."""
    extra = []
    for line in script.read_text().splitlines():
        if line.startswith("# scene:"):
            extra += ["--scene", line.split(":", 1)[1].strip()]
        elif line.startswith("# args:"):
            extra += line.split(":", 1)[1].split()
    return extra


def run_timed(cmd, cwd, env=None):
    """Wall seconds and peak resident KB of one child process."""
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    seconds = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit(f"failed (exit {proc.returncode}): {' '.join(cmd)}")
    return seconds, usage.ru_maxrss


def build_bare(work):
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2", "SDL2_ttf", "SDL2_image"],
                           check=True, capture_output=True, text=True).stdout.split()
    out = work / "bare_first_frame"
    subprocess.run(["c++", "-O2", "-std=c++20", str(ROOT / "bench" / "bare_sdl" / "first_frame.cpp"),
                    "-o", str(out)] + flags, check=True)
    return out


def font_file():
    return subprocess.run(["fc-match", "-f", "%{file}", "WenQuanYi Micro Hei"], check=True,
                          capture_output=True, text=True).stdout.strip()


def instructions(cmd, cwd):
    """Instructions callgrind counts for one run of cmd (None without valgrind)."""
    if shutil.which("valgrind") is None:
        return None
    out = Path(cwd) / "callgrind.out"
    proc = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"] + cmd,
                          cwd=cwd, capture_output=True, text=True)
    out.unlink(missing_ok=True)
    for line in proc.stderr.splitlines():
        if "Collected :" in line:
            return int(line.rsplit(":", 1)[1])
    return None


def cmd_start(args):
    ok = True
    with tempfile.TemporaryDirectory() as tmp:
        work = Path(tmp)
        bare = build_bare(work)
        font = font_file()
        # The first frame as it runs, and the first frame drawn and saved as a PNG (on both
        # sides), since a headless run draws only when it takes a shot.
        # A returning player's start too (a data folder the game has already made), which
        # leaves out what only a first start does: making and storing the device id and
        # the first settings. Its figure is shown, not judged.
        returning = work / "data-returning"
        returning.mkdir()
        run_timed(game_command(args.binary, returning, SCRIPTS / "first_frame.zscript",
                               extra=("--window", "1080x1920")), work)
        for label, script, bare_args, kept in (
                ("first frame", "first_frame.zscript", [], False),
                ("first frame drawn and saved", "first_shot.zscript", [str(work / "bare.png")],
                 False),
                ("first frame, returning player", "first_frame.zscript", [], True)):
            game_times, bare_times = [], []
            for i in range(args.runs):
                # Side by side, in turn, so both see the same machine load.
                data = returning if kept else work / f"data-{script}-{i}"
                data.mkdir(exist_ok=True)
                game_times.append(run_timed(
                    game_command(args.binary, data, SCRIPTS / script, extra=("--window", "1080x1920")),
                    work)[0])
                bare_times.append(run_timed([str(bare), font] + bare_args, work)[0])
            game, bare_median = statistics.median(game_times), statistics.median(bare_times)
            ratio = game / bare_median
            print(f"start to {label}, headless 1080x1920, median of {args.runs}: game "
                  f"{game * 1000:.1f} ms, bare SDL2 {bare_median * 1000:.1f} ms, ratio {ratio:.2f}"
                  + ("" if kept else f" (goal <= {START_GOAL:.2f})"))
            ok = ok and (kept or ratio <= START_GOAL)
        data = work / "data-callgrind"
        data.mkdir()
        game_ir = instructions(game_command(args.binary, data, SCRIPTS / "first_frame.zscript",
                                            extra=("--window", "1080x1920")), work)
        bare_ir = instructions([str(bare), font], work)
        if game_ir and bare_ir:
            print(f"start to first frame, callgrind: game {game_ir / 1e6:.1f} M instructions, "
                  f"bare SDL2 {bare_ir / 1e6:.1f} M, ratio {game_ir / bare_ir:.2f} "
                  f"(goal <= {START_GOAL:.2f})")
            ok = ok and game_ir / bare_ir <= START_GOAL
    return ok


def cmd_memory(args):
    ok = True
    with tempfile.TemporaryDirectory() as tmp:
        work = Path(tmp)
        for script, goal in ((ROOT / "tests" / "e2e" / "slice.zscript", 60),
                             (SCRIPTS / "every_level.zscript", 80)):
            data = work / f"data-{script.stem}"
            data.mkdir()
            _, kb = run_timed(game_command(args.binary, data, script,
                                           extra=["--window", args.window] + script_args(script)),
                              work)
            mb = kb / 1024.0
            print(f"peak resident memory over {script.relative_to(ROOT)}, headless {args.window}: "
                  f"{mb:.1f} MB (goal <= {goal})")
            ok = ok and mb <= goal
    return ok


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def idle_share(binary, script, display, work, window):
    """CPU share of one core over the last seconds of a windowed run, before it quits."""
    env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy")
    data = work / f"data-{script.stem}"
    data.mkdir()
    proc = subprocess.Popen(game_command(binary, data, script, headless=False,
                                         extra=("--window", window)),
                            cwd=work, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    samples = []
    while proc.poll() is None:
        try:
            samples.append((time.monotonic(), cpu_seconds(proc.pid)))
        except (FileNotFoundError, ProcessLookupError, IndexError):
            break
        time.sleep(0.1)
    proc.wait()
    if proc.returncode != 0 or len(samples) < 20:
        sys.exit(f"{script.name}: the windowed run failed (exit {proc.returncode})")
    # The scripts end in a 9 s wait: measure 7 s of it, clear of its start and of the exit.
    end_t = samples[-1][0] - 0.5
    start_t = end_t - 7.0
    first = next(s for s in samples if s[0] >= start_t)
    last = max((s for s in samples if s[0] <= end_t), key=lambda s: s[0])
    return (last[1] - first[1]) / (last[0] - first[0])


def cmd_idle(args):
    xvfb, display = start_xvfb()
    ok = True
    try:
        with tempfile.TemporaryDirectory() as tmp:
            work = Path(tmp)
            for name, goal in (("idle_title", 25), ("idle_select", 25), ("level_play", None)):
                share = idle_share(args.binary, SCRIPTS / f"{name}.zscript", display, work,
                                   args.window) * 100.0
                note = f"(goal <= {goal} %)" if goal else "(goal: no more than before)"
                print(f"window {args.window}, {name}: {share:.1f} % of one core {note}")
                ok = ok and (goal is None or share <= goal)
    finally:
        xvfb.terminate()
        xvfb.wait()
    return ok


def start_xvfb():
    """Xvfb on a free display number, which it writes once it is ready."""
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1200x2000x24",
                             "-nolisten", "tcp"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            text=True)
    return xvfb, ":" + xvfb.stdout.readline().strip()


def frame_times(binary, script, display, work, window):
    """Wall milliseconds of every frame of one windowed run, from the overlay's log."""
    data = work / f"data-frames-{binary.name}"
    shutil.rmtree(data, ignore_errors=True)
    data.mkdir()
    log = work / f"frames-{binary.name}.log"
    # Screenshots are the script's own work (a PNG of the frame each), not a player's.
    played = work / f"played-{script.name}"
    played.write_text("".join(line for line in script.read_text().splitlines(keepends=True)
                              if not line.startswith("shot")))
    script = played
    env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1", SDL_AUDIODRIVER="dummy",
               ZORVANE_FRAME_LOG=str(log))
    run_timed(game_command(binary, data, script, headless=False,
                           extra=["--window", window] + script_args(script)),
              work, env)
    # Each line: wall, logic and drawing milliseconds, then the screen in front (builds
    # that predate the column have none).
    frames = []
    for line in log.read_text().splitlines():
        fields = line.split(maxsplit=3)
        if fields:
            frames.append((float(fields[0]), fields[3] if len(fields) > 3 else "?"))
    # The first frame includes the start; it is measured by start.
    return frames[1:]


def print_per_screen(frames):
    """Frames over 16.7 and 33 ms and the slowest, per screen in front, in order of first show."""
    screens = {}
    for t, screen in frames:
        screens.setdefault(screen, []).append(t)
    width = max(len(s) for s in screens) if screens else 0
    print(f"  {'screen':{width}}  frames  >16.7  >33  worst ms")
    for screen, times in screens.items():
        print(f"  {screen:{width}}  {len(times):6}  {sum(t > 16.7 for t in times):5}  "
              f"{sum(t > 33.0 for t in times):3}  {max(times):8.1f}")


def cmd_frames(args):
    xvfb, display = start_xvfb()
    ok = True
    try:
        with tempfile.TemporaryDirectory() as tmp:
            work = Path(tmp)
            sides = [("game", args.binary)] + ([("reference", args.reference.resolve())]
                                               if args.reference else [])
            for label, binary in sides:
                frames = frame_times(binary, SCRIPTS / "every_level.zscript", display, work,
                                     args.window)
                times = [t for t, _ in frames]
                over16 = sum(t > 16.7 for t in times)
                over33 = sum(t > 33.0 for t in times)
                worst = sorted(times)[-5:][::-1]
                print(f"{label}: window {args.window}, every_level, {len(times)} frames: "
                      f"{over16} over 16.7 ms, {over33} over 33 ms (goal 0), worst "
                      f"{', '.join(f'{t:.1f}' for t in worst)} ms")
                print_per_screen(frames)
                if label == "game":
                    ok = over33 == 0
    finally:
        xvfb.terminate()
        xvfb.wait()
    return ok


def cmd_shots(args):
    scripts = [s for s in sorted((ROOT / "tests" / "e2e").glob("*.zscript"))
               if not s.name.endswith(".restart.zscript")] + [SCRIPTS / "every_level.zscript"]

    def take(binary, out):
        for script in scripts:
            folder = out / script.stem
            (folder / "data").mkdir(parents=True)
            extra = script_args(script)
            for stage in (script, script.with_name(script.stem + ".restart.zscript")):
                if stage.exists():
                    subprocess.run(game_command(binary, folder / "data", stage, extra=extra),
                                   cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return {p.relative_to(out): p.read_bytes() for p in out.rglob("*.png")}

    with tempfile.TemporaryDirectory() as tmp:
        work = Path(tmp)
        # Shots taken while real time runs (the countdown, the simulated ads) can differ
        # between runs of one binary: a shot matches when it is one of the pictures the
        # reference made for it in three runs.
        runs = [take(args.reference, work / f"before{i}") for i in range(3)]
        after = take(args.binary, work / "after")
        names = sorted(set().union(*runs))
        matched = 0
        for p in names:
            variants = {run[p] for run in runs if p in run}
            ok = after.get(p) in variants
            matched += ok
            note = f" (the reference made {len(variants)} pictures)" if len(variants) > 1 else ""
            print(f"{'same' if ok else 'DIFFERENT':9} {p}{note}")
        print(f"{matched} of {len(names)} screenshots identical byte for byte to the reference's "
              f"({len(after)} taken after)")
        return bool(names) and matched == len(names) and set(after) == set(names)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    parser.add_argument("what", choices=["start", "memory", "idle", "frames", "shots"])
    parser.add_argument("--binary", type=Path, default=DEFAULT_BINARY)
    parser.add_argument("--reference", type=Path, help="the binary to compare screenshots with")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--window", default="1080x1920", help="window size for idle and memory")
    args = parser.parse_args()
    args.binary = args.binary.resolve()
    if args.what == "shots" and not args.reference:
        parser.error("shots needs --reference")
    if shutil.which("Xvfb") is None and args.what in ("idle", "frames"):
        parser.error(f"{args.what} needs Xvfb (Debian package xvfb)")
    ok = {"start": cmd_start, "memory": cmd_memory, "idle": cmd_idle, "frames": cmd_frames,
          "shots": cmd_shots}[args.what](args)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
