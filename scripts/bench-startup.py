"""Starts the game and the bare window in turn, several times, in the display this runs in, and
prints for each its peak memory (the process's maximum resident size, from wait4) and the
milliseconds from its start to its first presented frame (the start-up line it prints), with the
medians and their ratios against the bar. Run by scripts/bench-startup inside xvfb-run.

Each program is started with CROSSWAY_EXEC_BOOTTIME_NS set to the clock read just before it runs
(app/ProcessClock.h), stopped with SIGTERM once it has printed its start-up line, and its
/proc/PID/maps is read at that moment to count the shared libraries it has mapped."""
import argparse
import os
import re
import select
import signal
import statistics
import sys
import tempfile
import time

LINE = re.compile(rb"First frame presented (-?\d+) ms after the process started")
FFMPEG = ("libavformat", "libavcodec", "libswscale", "libswresample")
MEMORY_BAR, TIME_BAR = 1.15, 1.25
TIMEOUT_SECONDS = 60


def mapped_libraries(pid):
    """The file names of the shared libraries the process has mapped."""
    names = set()
    with open(f"/proc/{pid}/maps") as maps:
        for line in maps:
            fields = line.split(maxsplit=5)
            name = os.path.basename(fields[5].strip()) if len(fields) == 6 else ""
            if ".so" in name:
                names.add(name)
    return names


def start_once(argv):
    """One start: (milliseconds it printed, peak KiB, mapped library names)."""
    read_end, write_end = os.pipe()
    pid = os.fork()
    if pid == 0:
        try:
            os.close(read_end)
            os.dup2(write_end, 1)
            os.dup2(write_end, 2)
            env = dict(os.environ)
            env["CROSSWAY_EXEC_BOOTTIME_NS"] = str(time.clock_gettime_ns(time.CLOCK_BOOTTIME))
            os.execve(argv[0], argv, env)
        finally:
            os._exit(127)
    os.close(write_end)
    output, milliseconds, libraries = b"", None, set()
    deadline = time.monotonic() + TIMEOUT_SECONDS
    while milliseconds is None and time.monotonic() < deadline:
        ready, _, _ = select.select([read_end], [], [], 1.0)
        if not ready:
            continue
        chunk = os.read(read_end, 65536)
        if not chunk:
            break
        output += chunk
        found = LINE.search(output)
        if found:
            milliseconds = int(found.group(1))
            libraries = mapped_libraries(pid)
    os.kill(pid, signal.SIGTERM)
    while os.read(read_end, 65536):
        pass
    os.close(read_end)
    _, status, usage = os.wait4(pid, 0)
    if milliseconds is None:
        sys.exit(f"bench-startup: {argv[0]} printed no start-up line (exit status {status}):\n"
                 + output.decode(errors="replace"))
    return milliseconds, usage.ru_maxrss, libraries


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--game", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--content", required=True)
    args = parser.parse_args()

    data = tempfile.mkdtemp(prefix="crossway-startup-")
    programs = {
        "bare window": [args.bare, os.path.join(args.content, "art/map/village.png"), "1280x720"],
        "game": [args.game, "--content", args.content, "--data-dir", data, "--window", "1280x720"],
    }
    for argv in programs.values():
        start_once(argv)  # warms the file cache; not counted
    results = {name: [] for name in programs}
    for _ in range(args.runs):
        for name, argv in programs.items():
            results[name].append(start_once(argv))

    print(f"Start-up in a {os.environ.get('DISPLAY', '?')} window of 1280x720, {args.runs} starts each "
          f"(SDL_AUDIODRIVER={os.environ.get('SDL_AUDIODRIVER', '')})")
    print(f"{'program':<12} {'first frame ms (median; all)':<44} {'peak MiB (median)':>18} {'libraries':>10} ffmpeg")
    medians = {}
    for name, runs in results.items():
        times = [run[0] for run in runs]
        peaks = [run[1] / 1024 for run in runs]
        libraries = runs[-1][2]
        ffmpeg = sorted(lib for lib in libraries if lib.startswith(FFMPEG))
        medians[name] = (statistics.median(times), statistics.median(peaks))
        print(f"{name:<12} {medians[name][0]:>6.0f}; {', '.join(str(t) for t in times):<36} "
              f"{medians[name][1]:>18.1f} {len(libraries):>10} {'mapped' if ffmpeg else 'not mapped'}")
    game, bare = medians["game"], medians["bare window"]
    memory_ratio, time_ratio = game[1] / bare[1], game[0] / bare[0]
    print(f"peak memory   {memory_ratio:.2f}x the bare window (bar {MEMORY_BAR}x): "
          f"{'within' if memory_ratio <= MEMORY_BAR else 'over'}")
    print(f"first frame   {time_ratio:.2f}x the bare window (bar {TIME_BAR}x): "
          f"{'within' if time_ratio <= TIME_BAR else 'over'}")


if __name__ == "__main__":
    main()
