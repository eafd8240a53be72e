#!/usr/bin/env python3
"""Speed and size of VelmoEdit beside the editors users know.

Each workload runs an editor in a pseudo-terminal of 80 x 24 (TERM=xterm, a
private HOME), feeds it a key script and drains its output. Keys that repeat
are sent one at a time with the output drained in between, so that every key
is really executed. Each figure is the median of several runs after a
warm-up: wall time, the child's CPU time (user + system), its peak resident
memory and the bytes it wrote to the terminal.
"""

import argparse
import fcntl
import os
import pty
import select
import shutil
import signal
import statistics
import struct
import sys
import tempfile
import termios
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")

BIG_LINES = 400_000
SEARCH_WORD = "zebrafinale"
REPLACE_WORD = "quux"
REPLACE_COUNT = 100_000


# ---- data ------------------------------------------------------------------

def make_data():
    os.makedirs(DATA, exist_ok=True)
    big = os.path.join(DATA, "big.txt")
    if not os.path.exists(big):
        words = ["alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf",
                 "hotel", "india", "juliet", "kilo", "lima", "mike", "november"]
        with open(big, "w") as out:
            for i in range(BIG_LINES):
                w = [words[(i + k) % len(words)] for k in range(7)]
                if i % (BIG_LINES // REPLACE_COUNT) == 0:
                    w[3] = REPLACE_WORD
                if i == BIG_LINES - 1:
                    w[5] = SEARCH_WORD
                out.write("%06d %s\n" % (i, " ".join(w)))
    long_line = os.path.join(DATA, "long.txt")
    if not os.path.exists(long_line):
        with open(long_line, "w") as out:
            out.write(("0123456789abcdef" * 65536) + "\n")
    return big, long_line


# ---- one run -----------------------------------------------------------------

class Run:
    def __init__(self, argv, home):
        env = {"TERM": "xterm", "HOME": home, "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
               "LANG": "C", "LC_ALL": "C"}
        self.start = time.monotonic()
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(home)
            os.execvpe(argv[0], argv, env)
        self.pid, self.fd = pid, fd
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        attrs = termios.tcgetattr(fd)
        attrs[0] &= ~(termios.IXON | termios.IXOFF)
        termios.tcsetattr(fd, termios.TCSANOW, attrs)
        self.bytes = 0

    def read_some(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return 0
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            return -1
        self.bytes += len(data)
        return len(data) if data else -1

    def drain(self, quiet=0.004, first=2.0):
        """Waits for output to start (up to `first` seconds), then for `quiet`."""
        got = self.read_some(first)
        while got > 0:
            got = self.read_some(quiet)

    def send(self, keys):
        os.write(self.fd, keys)

    def finish(self, timeout=120.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            pid, status, usage = os.wait4(self.pid, os.WNOHANG)
            if pid == self.pid:
                wall = time.monotonic() - self.start
                while self.read_some(0) > 0:
                    pass
                os.close(self.fd)
                return {"wall": wall, "cpu": usage.ru_utime + usage.ru_stime,
                        "rss": usage.ru_maxrss / 1024.0, "bytes": self.bytes}
            self.read_some(0.05)
        os.kill(self.pid, signal.SIGKILL)
        os.wait4(self.pid, 0)
        os.close(self.fd)
        raise RuntimeError("editor did not exit")


# ---- editors and workloads ---------------------------------------------------

CTRL = lambda c: bytes([ord(c) & 0x1F])
ESC = b"\x1b"


class Editor:
    def __init__(self, name, argv):
        self.name, self.argv = name, argv


def editors(velmo):
    found = [Editor("velmo", [velmo])]
    if shutil.which("vim"):
        found.append(Editor("vim", ["vim", "-u", "NONE", "-N", "-i", "NONE", "-n"]))
    if shutil.which("nano"):
        found.append(Editor("nano", ["nano", "--ignorercfiles"]))
    return found


def keys_for(editor, action, arg=None):
    """The key script of one action for one editor."""
    n = editor.name
    table = {
        "quit": {"velmo": CTRL("X") + CTRL("C"), "vim": ESC + b":q\r", "nano": CTRL("X")},
        "quit_discard": {"velmo": CTRL("U") + b"0" + CTRL("X") + CTRL("C"),
                         "vim": ESC + b":q!\r", "nano": CTRL("X") + b"n"},
        "down": {"velmo": CTRL("N"), "vim": b"j", "nano": CTRL("N")},
        "search": {"velmo": CTRL("S") + SEARCH_WORD.encode() + ESC,
                   "vim": b"/" + SEARCH_WORD.encode() + b"\r",
                   "nano": CTRL("W") + SEARCH_WORD.encode() + b"\r"},
        "insert_mode": {"velmo": b"", "vim": b"i", "nano": b""},
        "end_of_line": {"velmo": CTRL("E"), "vim": b"$", "nano": CTRL("E")},
        "replace": {"velmo": ESC + b"r" + REPLACE_WORD.encode() + ESC + b"done" + ESC,
                    "vim": b":%s/" + REPLACE_WORD.encode() + b"/done/g\r",
                    "nano": CTRL("\\") + REPLACE_WORD.encode() + b"\r" + b"done\r" + b"A"},
        "save": {"velmo": CTRL("X") + CTRL("S"), "vim": ESC + b":w\r", "nano": CTRL("O") + b"\r"},
    }
    return table[action][n]


def open_and_quit(run, ed, files):
    run.drain(first=10.0)
    run.send(keys_for(ed, "quit"))


def scroll(run, ed, files):
    run.drain(first=10.0)
    for _ in range(2000):
        run.send(keys_for(ed, "down"))
        run.drain(first=1.0)
    run.send(keys_for(ed, "quit"))


def search(run, ed, files):
    run.drain(first=10.0)
    run.send(keys_for(ed, "search"))
    run.drain(quiet=0.05, first=30.0)
    run.send(keys_for(ed, "quit"))


def typing(run, ed, files):
    run.drain(first=10.0)
    run.send(keys_for(ed, "insert_mode"))
    run.drain(first=0.2)
    text = "the quick brown fox jumps over the lazy dog " * 2
    for i in range(5000):
        key = b"\r" if i % 60 == 59 else text[i % len(text)].encode()
        run.send(key)
        run.drain(first=1.0)
    run.send(keys_for(ed, "quit_discard"))


def long_line(run, ed, files):
    run.drain(first=10.0)
    run.send(keys_for(ed, "end_of_line"))
    run.drain(quiet=0.05, first=30.0)
    run.send(keys_for(ed, "quit"))


def replace(run, ed, files):
    run.drain(first=10.0)
    run.send(keys_for(ed, "replace"))
    run.drain(quiet=0.05, first=60.0)
    run.send(keys_for(ed, "quit_discard"))


def save(run, ed, files):
    run.drain(first=10.0)
    run.send(keys_for(ed, "insert_mode") + b"x")
    run.drain(first=1.0)
    run.send(keys_for(ed, "save"))
    run.drain(quiet=0.05, first=60.0)
    run.send(keys_for(ed, "quit"))


WORKLOADS = [
    # name, function, file, units for the per-unit figure
    ("open 25 MB", open_and_quit, "big", None),
    ("scroll 2000 lines", scroll, "big", ("line", 2000)),
    ("search to last line", search, "big", None),
    ("type 5000 keys", typing, None, ("key", 5000)),
    ("end of 1 MiB line", long_line, "long", None),
    ("replace 100,000", replace, "big", None),
    ("save 25 MB", save, "big", None),
]


def measure(ed, workload, paths, runs):
    name, func, file_key, _ = workload
    results = []
    for i in range(runs + 1):
        home = tempfile.mkdtemp(prefix="velmo-bench-")
        try:
            argv = list(ed.argv)
            if file_key is not None:
                src = paths[file_key]
                if func is save:
                    dst = os.path.join(home, os.path.basename(src))
                    shutil.copy(src, dst)
                    argv.append(dst)
                else:
                    argv.append(src)
            run = Run(argv, home)
            func(run, ed, paths)
            r = run.finish()
        finally:
            shutil.rmtree(home, ignore_errors=True)
        if i > 0:  # the first run warms the caches
            results.append(r)
    return {k: statistics.median(r[k] for r in results) for k in results[0]}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--velmo", default=os.path.join(HERE, "..", "build-release", "velmo"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--only", help="run only workloads whose name contains this text")
    args = parser.parse_args()
    big, long_path = make_data()
    paths = {"big": big, "long": long_path}
    eds = editors(os.path.abspath(args.velmo))
    print("editors: %s; %d runs after a warm-up; %d cores"
          % (", ".join(e.name for e in eds), args.runs, os.cpu_count()))
    for wl in WORKLOADS:
        if args.only and args.only not in wl[0]:
            continue
        print("\n== %s" % wl[0])
        print("%-6s %10s %10s %10s %12s %12s" % ("editor", "wall ms", "cpu ms", "peak MiB", "tty bytes",
                                                "per " + wl[3][0] if wl[3] else ""))
        figures = {}
        for ed in eds:
            try:
                figures[ed.name] = measure(ed, wl, paths, args.runs)
            except RuntimeError as e:
                print("%-6s failed: %s" % (ed.name, e))
        base = figures.get("vim")
        for name, f in figures.items():
            per = ""
            if wl[3]:
                per = "%.1f B %.3f ms" % (f["bytes"] / wl[3][1], 1000 * f["cpu"] / wl[3][1])
            line = "%-6s %10.1f %10.1f %10.1f %12d %12s" % (name, 1000 * f["wall"], 1000 * f["cpu"],
                                                          f["rss"], f["bytes"], per)
            if base and name != "vim":
                ratio = lambda k: f[k] / base[k] if base[k] else float("nan")
                line += "   vs vim: cpu %.2f, rss %.2f, bytes %.2f" % (ratio("cpu"), ratio("rss"),
                                                                      ratio("bytes"))
            print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
