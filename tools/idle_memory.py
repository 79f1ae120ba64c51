#!/usr/bin/env python3
"""Prints where the idle program's resident memory goes.

Starts quillon with a pseudo-terminal as its port (opened with --connect), lets it settle
with nothing arriving, then reads /proc/PID/smaps and sums the resident and private dirty
kilobytes of each kind of mapping: the heap, the program's and each library's pages,
fonts, shared memory (the X backing store), thread stacks, other anonymous memory.

    tools/idle_memory.py [--program build/src/quillon] [--display :77] [--settle 5]
                         [--each-library]

Without a running X server on the display it starts Xvfb there (and ends it after).
"""
import argparse
import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile
import time


def Kinds(smaps, each_library=False):
    """Resident and private dirty kB per kind of mapping, from the text of smaps."""
    kinds = {}
    name = None
    header = re.compile(r"^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$")
    for line in smaps.splitlines():
        match = header.match(line)
        if match:
            name = Kind(match.group(1).strip(), each_library)
            kinds.setdefault(name, [0, 0, 0])
            continue
        field, _, rest = line.partition(":")
        if field in ("Rss", "Private_Dirty", "Pss"):
            value = int(rest.split()[0])
            slot = {"Rss": 0, "Private_Dirty": 1, "Pss": 2}[field]
            kinds[name][slot] += value
    return kinds


def Kind(path, each_library=False):
    if path == "":
        return "[anonymous: malloc arenas, thread stacks, Qt pools]"
    if path.startswith("[stack"):
        return "[main stack]"
    if path.startswith("["):
        return path
    if "/SYSV" in path or path.startswith("/SYSV") or "shm" in path or "memfd" in path:
        return "shared memory (X backing store): " + os.path.basename(path)
    if path.endswith((".ttf", ".otf", ".pfb", ".ttc", ".pcf.gz")) or "/fonts/" in path:
        return "fonts"
    if path.endswith(".cache-8") or "fontconfig" in path:
        return "fontconfig caches"
    base = os.path.basename(path)
    base = re.sub(r"\.so[.0-9]*$", ".so", base)
    if base.startswith(("libQt6", "libqxcb", "libqoffscreen")):
        return base
    if ".so" in base:
        return base if each_library else "other libraries"
    return base


def SeedMacroLibrary(folder):
    """A valid macro library of empty lists, so the start shows no message of a damaged one."""
    record_size, marker_offset = 102580, 102500
    with open(os.path.join(folder, "CmdConfig"), "wb") as f:
        for n in range(1, 101):
            record = bytearray(record_size)
            name = ("List %d" % n).encode()
            record[0] = len(name)
            record[1:1 + len(name)] = name
            record[marker_offset:marker_offset + 4] = (12345).to_bytes(4, "little")
            f.write(record)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", default=os.path.join(here, "..", "build", "src", "quillon"))
    parser.add_argument("--display", default=":77")
    parser.add_argument("--settle", type=float, default=5.0)
    parser.add_argument("--each-library", action="store_true",
                        help="a line for every library instead of one for the non-Qt ones")
    args = parser.parse_args()

    xvfb = None
    if not os.path.exists("/tmp/.X11-unix/X" + args.display.lstrip(":")):
        xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp"], stderr=subprocess.DEVNULL)
        time.sleep(1.0)
    master, slave = pty.openpty()
    port = os.ttyname(slave)
    work = tempfile.mkdtemp(prefix="quillon-mem-")
    SeedMacroLibrary(work)
    env = dict(os.environ, DISPLAY=args.display, QT_QPA_PLATFORM="xcb")
    program = subprocess.Popen([args.program, "--workdir", work, "--port", port,
                                "--baud", "115200", "--connect"], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(args.settle)
        with open("/proc/%d/smaps" % program.pid) as f:
            kinds = Kinds(f.read(), args.each_library)
        with open("/proc/%d/smaps_rollup" % program.pid) as f:
            rollup = f.read()
        with open("/proc/%d/status" % program.pid) as f:
            threads = [l for l in f if l.startswith("Threads")]
    finally:
        program.terminate()
        program.wait()
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        os.close(master)
        os.close(slave)
        shutil.rmtree(work, ignore_errors=True)

    total = sum(k[0] for k in kinds.values())
    print("%-60s %9s %9s %9s" % ("mapping", "Rss kB", "PrivDirty", "Pss kB"))
    for name, (rss, dirty, pss) in sorted(kinds.items(), key=lambda kv: -kv[1][0]):
        if rss >= 64:
            print("%-60s %9d %9d %9d" % (name[:60], rss, dirty, pss))
    print("%-60s %9d" % ("total", total))
    print("".join(threads).strip())
    for line in rollup.splitlines():
        if line.split(":")[0] in ("Rss", "Pss", "Private_Dirty", "Private_Clean",
                                  "Shared_Clean", "Anonymous"):
            print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
