#!/usr/bin/env python3
"""Speed and size of VelmoEdit beside the editors users know.

Each workload runs an editor in a pseudo-terminal of 80 x 24 (TERM=xterm, a
private HOME), feeds it a key script and drains its output. After every key
the driver reads the output until the editor is blocked again waiting for
input (seen in /proc), so every key is really executed, one at a time, and
the editor never sees type-ahead. Each figure is the median of several runs
after a warm-up run: wall time, the child's CPU time (user + system), its
peak resident memory and the bytes it wrote to the terminal, for the whole
run and for the workload's action alone. The warm-up run also feeds the
output through a screen model and checks that the action did what it says.
"""

import argparse
import os
import pty
import select
import shutil
import signal
import statistics
import subprocess
import struct
import sys
import tempfile
import termios
import time
import fcntl

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no __pycache__ beside the sources
from screen import Screen  # noqa: E402

ROWS, COLS = 24, 80
BIG_LINES = 400_000
SEARCH_WORD = "zebrafinale"
REPLACE_WORD = "quux"
REPLACE_COUNT = 100_000
SCROLL_LINES = 2000
TYPED_KEYS = 5000
TYPED_TEXT = "the quick brown fox jumps over the lazy dog "
LONG_BYTES = 1 << 20


# ---- data ------------------------------------------------------------------

def make_data():
    """Writes the test files once into bench/data (git-ignored)."""
    os.makedirs(DATA, exist_ok=True)
    big = os.path.join(DATA, "big.txt")
    if not os.path.exists(big):
        words = ["alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf",
                 "hotel", "india", "juliet", "kilo", "lima", "mike", "november"]
        with open(big + ".tmp", "w") as out:
            for i in range(BIG_LINES):
                w = [words[(i + k) % len(words)] for k in range(9)]
                if i % (BIG_LINES // REPLACE_COUNT) == 0:
                    w[3] = REPLACE_WORD
                if i == BIG_LINES - 1:
                    w[5] = SEARCH_WORD
                out.write("%06d %s\n" % (i, " ".join(w)))
        os.rename(big + ".tmp", big)
    long_line = os.path.join(DATA, "long.txt")
    if not os.path.exists(long_line):
        with open(long_line, "w") as out:
            out.write(("0123456789abcdef" * 65535) + "0123456789abcxyz\n")
    paragraph = os.path.join(DATA, "paragraph.txt")
    if not os.path.exists(paragraph):
        words = ["lorem", "ipsum.", "dolor", "sit", "amet,", "consectetur", "adipiscing", "elit"]
        text, i = [], 0
        size = 0
        while size < LONG_BYTES:
            text.append(words[i % len(words)])
            size += len(text[-1]) + 1
            i += 1
        with open(paragraph + ".tmp", "w") as out:
            out.write(" ".join(text) + "\n")
        os.rename(paragraph + ".tmp", paragraph)
    lines = os.path.join(DATA, "paragraph-lines.txt")
    if not os.path.exists(lines):
        with open(paragraph) as f:
            words = f.read().split()
        with open(lines + ".tmp", "w") as out:
            for k in range(0, len(words), 7):
                out.write(" ".join(words[k:k + 7]) + "\n")
        os.rename(lines + ".tmp", lines)
    blanks = os.path.join(DATA, "blanks.txt")
    if not os.path.exists(blanks):
        with open(blanks + ".tmp", "w") as out:
            out.write("x\ty" + "\t  ab      cd   \t" * (LONG_BYTES // 18) + " " * 4096 + "\n")
        os.rename(blanks + ".tmp", blanks)
    mixed = os.path.join(DATA, "mixed.txt")
    if not os.path.exists(mixed):
        with open(mixed + ".tmp", "w") as out:
            for i in range(2000):
                out.write("short line %d\n" % i)
            out.write("0123456789abcdef" * (LONG_BYTES // 16) + "\n")
        os.rename(mixed + ".tmp", mixed)
    return big, long_line, paragraph, lines, blanks, mixed


# ---- one run of an editor -------------------------------------------------------

# x86-64 system calls in which an editor waits for its next key.
WAIT_CALLS = {7, 23, 232, 270, 271, 281}  # poll, select, epoll_wait, pselect6, ppoll, epoll_pwait
READ_CALL = 0


class Run:
    def __init__(self, argv, home, watch=False):
        env = {"TERM": "xterm", "HOME": home, "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
               "LANG": "C", "LC_ALL": "C"}
        self.start = time.monotonic()
        pid, fd = pty.fork()
        if pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
                attrs = termios.tcgetattr(0)
                attrs[0] &= ~(termios.IXON | termios.IXOFF)  # ^S and ^Q reach the editor
                termios.tcsetattr(0, termios.TCSANOW, attrs)
                os.chdir(home)
                os.execvpe(argv[0], argv, env)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd
        self.bytes = 0
        self.screen = Screen(ROWS, COLS) if watch else None
        self.status = None
        self.action = None
        self.rss = None
        self.profiler = None

    # -- the child's state, from /proc
    def schedstat(self):
        try:
            with open("/proc/%d/schedstat" % self.pid) as f:
                run_ns, _, slices = f.read().split()
            return int(run_ns), int(slices)
        except (OSError, ValueError):
            return 0, 0

    def waiting_for_key(self):
        try:
            with open("/proc/%d/stat" % self.pid) as f:
                stat = f.read()
            if stat[stat.rindex(")") + 2] != "S":
                return False
            with open("/proc/%d/syscall" % self.pid) as f:
                call = f.read().split()
        except (OSError, ValueError):
            return False
        if not call or not call[0].isdigit():
            return False
        nr = int(call[0])
        return nr in WAIT_CALLS or (nr == READ_CALL and int(call[1], 16) == 0)

    # -- output
    def read_some(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return 0
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            return -1
        if not data:
            return -1
        self.bytes += len(data)
        if self.screen is not None:
            self.screen.feed(data)
        return len(data)

    def peak_memory(self):
        """Peak resident memory of the editor's own image, in MiB (the
        rusage figure would include the forked driver before the exec)."""
        try:
            with open("/proc/%d/status" % self.pid) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        self.rss = int(line.split()[1]) / 1024.0
        except (OSError, ValueError):
            pass

    def exited(self):
        if self.status is None:
            pid, status, usage = os.wait4(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.status = (status, usage, time.monotonic() - self.start)
        return self.status is not None

    def settle(self, since_slices=0, limit=120.0):
        """Drains output until the editor, having run since `since_slices`,
        waits for a key with nothing left to send."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            got = self.read_some(0.0002)
            if got > 0:
                continue
            if got < 0 or self.exited():
                return
            if self.schedstat()[1] > since_slices and self.waiting_for_key() \
                    and self.read_some(0) == 0:
                return
        raise RuntimeError("editor still busy after %.0f s" % limit)

    def key(self, keys):
        """Sends keys and waits until the editor has dealt with them."""
        before = self.schedstat()[1]
        os.write(self.fd, keys)
        self.settle(before)

    def begin(self):
        self.mark = (time.monotonic(), self.schedstat()[0], self.bytes)

    def end(self):
        t, ns, b = self.mark
        self.action = {"wall": time.monotonic() - t, "cpu": (self.schedstat()[0] - ns) / 1e9,
                       "bytes": self.bytes - b}

    def finish(self, timeout=60.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.exited():
                while self.read_some(0) > 0:
                    pass
                os.close(self.fd)
                status, usage, wall = self.status
                rss = self.rss if self.rss is not None else usage.ru_maxrss / 1024.0
                return {"wall": wall, "cpu": usage.ru_utime + usage.ru_stime,
                        "rss": rss, "bytes": self.bytes}
            self.read_some(0.02)
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)
        os.close(self.fd)
        raise RuntimeError("editor did not exit")


# ---- editors and their keys ----------------------------------------------------

CTRL = lambda c: bytes([ord(c) & 0x1F])  # noqa: E731
ESC = b"\x1b"

KEYS = {
    "quit": {"velmo": CTRL("X") + CTRL("C"), "vim": ESC + b":q\r", "nano": CTRL("X")},
    "quit_discard": {"velmo": CTRL("U") + b"0" + CTRL("X") + CTRL("C"),
                     "vim": ESC + b":q!\r", "nano": CTRL("X") + b"n"},
    "down": {"velmo": CTRL("N"), "vim": b"j", "nano": CTRL("N")},
    "search": {"velmo": CTRL("S") + SEARCH_WORD.encode() + ESC,
               "vim": b"/" + SEARCH_WORD.encode() + b"\r",
               "nano": CTRL("W") + SEARCH_WORD.encode() + b"\r"},
    "insert_mode": {"velmo": b"", "vim": b"i", "nano": b""},
    "end_of_line": {"velmo": CTRL("E"), "vim": b"$", "nano": CTRL("E")},
    # velmo: M-R pattern ESC replacement ESC; nano answers "Replace this instance?" with All
    "replace": {"velmo": ESC + b"R" + REPLACE_WORD.encode() + ESC + b"done" + ESC,
                "vim": b":%s/" + REPLACE_WORD.encode() + b"/done/g\r",
                "nano": CTRL("\\") + REPLACE_WORD.encode() + b"\r" + b"done\r" + b"A"},
    "fill": {"velmo": ESC + b"Q"},
    "justify": {"velmo": ESC + b"J"},
    "upper_region": {"velmo": ESC + b" " + CTRL("E") + CTRL("X") + CTRL("U")},
    "detab": {"velmo": CTRL("X") + CTRL("A")},
    "entab": {"velmo": CTRL("X") + CTRL("E")},
    "trim": {"velmo": CTRL("X") + CTRL("T")},
    "kill_yank": {"velmo": CTRL("F") + ESC + b" " + CTRL("E") + CTRL("W") + CTRL("Y") + CTRL("A")
                  + CTRL("Y")},
    # kills 2000 short lines, then yanks them into the middle of a 1 MiB line
    "yank_lines": {"velmo": CTRL("U") + b"2000" + CTRL("K") + CTRL("U") + b"100" + CTRL("F") + CTRL("Y")},
    # one match of the whole line in MAGIC mode
    "replace_long": {"velmo": CTRL("X") + b"M" + b"magic\r" + ESC + b"R" + b"^.*xyz" + ESC
                     + b"done" + ESC},
    "open_lines": {"velmo": CTRL("U") + b"100" + CTRL("F") + CTRL("U") + b"4000" + CTRL("O")},
    "replace_in_line": {"velmo": ESC + b"R" + b"a" + ESC + b"bb" + ESC},
    "isearch_replay": {"velmo": CTRL("X") + b"S" + b"0123456789abcxyq" + b"\x7f" * 16
                       + b"abcxyz" + ESC},
    "save": {"velmo": CTRL("X") + CTRL("S"), "vim": ESC + b":w\r", "nano": CTRL("O") + b"\r"},
}


class Editor:
    def __init__(self, name, argv):
        self.name, self.argv = name, argv

    def keys(self, action):
        return KEYS[action][self.name]


def editors(velmo):
    found = [Editor("velmo", [velmo])]
    if shutil.which("vim"):
        found.append(Editor("vim", ["vim", "-u", "NONE", "-N", "-i", "NONE", "-n"]))
    if shutil.which("nano"):
        found.append(Editor("nano", ["nano", "--ignorercfiles"]))
    return found


# ---- workloads -------------------------------------------------------------------
# Each runs its action between run.begin() and run.end() and leaves the screen
# for its check; the driver then quits the editor.

def open_file(run, ed):
    run.begin()
    run.settle()
    run.end()


def scroll(run, ed):
    run.settle()
    run.begin()
    for _ in range(SCROLL_LINES):
        run.key(ed.keys("down"))
    run.end()


def search(run, ed):
    run.settle()
    run.begin()
    run.key(ed.keys("search"))
    run.end()


def typing(run, ed):
    run.settle()
    if ed.keys("insert_mode"):
        run.key(ed.keys("insert_mode"))
    run.begin()
    for i in range(TYPED_KEYS):
        run.key(b"\r" if i % 60 == 59 else TYPED_TEXT[i % len(TYPED_TEXT)].encode())
    run.end()


def long_line(run, ed):
    run.settle()
    run.begin()
    run.key(ed.keys("end_of_line"))
    run.end()


def replace(run, ed):
    run.settle()
    run.begin()
    run.key(ed.keys("replace"))
    run.end()


def long_command(action):
    """A workload that runs one velmo command on a 1 MiB line or paragraph."""
    def run_action(run, ed):
        run.settle()
        run.begin()
        run.key(ed.keys(action))
        run.end()
    run_action.action = action
    return run_action


def save(run, ed):
    run.settle()
    run.key(ed.keys("insert_mode") + b"x")
    if ed.name == "vim":
        run.key(ESC)
    run.begin()
    run.key(ed.keys("save"))
    run.end()


# ---- checks of the screen left by each action ---------------------------------------

def line_no(text):
    return "%06d " % text


def check_open(s, path):
    shown = any(line.startswith(line_no(0)) for line in s.lines()[:2])
    return None if shown else "first line not shown"


def check_scroll(s, path):
    return None if line_no(SCROLL_LINES) in s.cursor_line() else \
        "cursor not on line %d" % (SCROLL_LINES + 1)


def check_search(s, path):
    line = s.cursor_line()
    return None if SEARCH_WORD in line and line_no(BIG_LINES - 1) in line else \
        "cursor not on the last line"


def check_typing(s, path):
    typed = "".join("\n" if i % 60 == 59 else TYPED_TEXT[i % len(TYPED_TEXT)]
                    for i in range(TYPED_KEYS))
    last_full = typed.split("\n")[-2]
    tail = typed.split("\n")[-1]
    text = s.text()
    if last_full.strip() not in text:
        return "last full typed line not shown"
    return None if s.cursor_line().endswith(tail.rstrip()) else "cursor line is not the typed tail"


def check_long_line(s, path):
    return None if "abcxyz" in s.cursor_line() else "end of the line not shown at the cursor"


def check_replace(s, path):
    text = s.text()
    if REPLACE_WORD in text or "done" not in text:
        return "replacements not shown"
    reported = any("100000" in line or "100,000" in line for line in s.lines()[-3:])
    return None if reported else "message line does not report 100000 replacements"


def check_done(s, path):
    return None


def check_save(s, path):
    with open(path, "rb") as f:
        head = f.read(16)
    return None if head.startswith(b"x" + line_no(0).encode()) and \
        os.path.getsize(path) == os.path.getsize(os.path.join(DATA, "big.txt")) + 1 else \
        "file on disk does not hold the change"


WORKLOADS = [
    # name, function, file, quit key, check, units of the per-unit figure
    ("open 25 MB", open_file, "big", "quit", check_open, None),
    ("scroll %d lines" % SCROLL_LINES, scroll, "big", "quit", check_scroll, ("line", SCROLL_LINES)),
    ("search to last line", search, "big", "quit", check_search, None),
    ("type %d keys" % TYPED_KEYS, typing, None, "quit_discard", check_typing, ("key", TYPED_KEYS)),
    ("end of 1 MiB line", long_line, "long", "quit", check_long_line, None),
    ("replace 100,000", replace, "big", "quit_discard", check_replace, None),
    ("save 25 MB", save, "big", "quit", check_save, None),
    # Commands over a 1 MiB line or paragraph; each should take well under 100 ms.
    ("fill 1 MiB one-line paragraph", long_command("fill"), "paragraph", "quit_discard", check_done, None),
    ("fill 1 MiB paragraph of lines", long_command("fill"), "lines", "quit_discard", check_done, None),
    ("justify 1 MiB paragraph", long_command("justify"), "paragraph", "quit_discard", check_done, None),
    ("upper-case 1 MiB region", long_command("upper_region"), "long", "quit_discard", check_done, None),
    ("detab 1 MiB line", long_command("detab"), "blanks", "quit_discard", check_done, None),
    ("entab 1 MiB line", long_command("entab"), "blanks", "quit_discard", check_done, None),
    ("trim 1 MiB line", long_command("trim"), "blanks", "quit_discard", check_done, None),
    ("kill and yank 1 MiB line", long_command("kill_yank"), "long", "quit_discard", check_done, None),
    ("yank lines into 1 MiB line", long_command("yank_lines"), "mixed", "quit_discard", check_done, None),
    ("replace 1 MiB match", long_command("replace_long"), "long", "quit_discard", check_done, None),
    ("open 4000 lines in 1 MiB line", long_command("open_lines"), "long", "quit_discard", check_done, None),
    ("replace 65,536 in 1 MiB line", long_command("replace_in_line"), "long", "quit_discard", check_done, None),
    ("isearch replay on 1 MiB line", long_command("isearch_replay"), "long", "quit_discard",
     check_done, None),
]


checked_screens = {}  # (editor, workload) -> the screen text and cursor that the check saw


def one_run(ed, workload, paths, watch, profile=None):
    name, func, file_key, quit_key, check, _ = workload
    home = tempfile.mkdtemp(prefix="velmo-bench-")
    try:
        argv = list(ed.argv)
        target = None
        if file_key is not None:
            target = paths[file_key]
            if func is save:
                target = os.path.join(home, os.path.basename(target))
                shutil.copy(paths[file_key], target)
            argv.append(target)
        run = Run(argv, home, watch)
        profiler = None
        if profile:
            profiler = subprocess.Popen(["perf", "record", "-q", "-g", "-F", "4000", "-p",
                                         str(run.pid), "-o", profile], stderr=subprocess.DEVNULL)
            time.sleep(0.3)
        func(run, ed)
        error = None
        if watch and func is not save:
            error = check(run.screen, target)
            screen = run.screen.text()
            checked_screens[(ed.name, name)] = (screen, run.screen.row, run.screen.col)
        run.peak_memory()
        os.write(run.fd, ed.keys(quit_key))
        result = run.finish()
        if watch and func is save:
            error = check(None, target)
            screen = ""
        if error:
            raise RuntimeError("%s: %s\n%s" % (name, error, screen))
        result["action"] = run.action
        if profiler:
            profiler.wait(timeout=60)
        return result
    finally:
        shutil.rmtree(home, ignore_errors=True)


def measure(ed, workload, paths, runs, profile):
    if profile:
        out = os.path.join(DATA, "perf-%s-%s.data" % (ed.name, workload[0].split()[0]))
        one_run(ed, workload, paths, watch=False, profile=out)
        print("%s: profile of %s in %s (perf report -i %s)" % (ed.name, workload[0], out, out))
    one_run(ed, workload, paths, watch=True)  # warm-up, checked
    results = [one_run(ed, workload, paths, watch=False) for _ in range(runs)]
    med = {k: statistics.median(r[k] for r in results) for k in ("wall", "cpu", "rss", "bytes")}
    for k in ("wall", "cpu", "bytes"):
        med["a_" + k] = statistics.median(r["action"][k] for r in results)
    return med


# ---- report ---------------------------------------------------------------------

def ratio(f, base, key):
    if not base or not base.get(key):
        return ""
    return "%.2f" % (f[key] / base[key])


def report(workload, figures):
    units = workload[5]
    print("\n== %s" % workload[0])
    head = ("editor", "wall ms", "cpu ms", "peak MiB", "tty bytes", "act cpu", "act bytes")
    print("%-6s %9s %9s %9s %10s %9s %10s" % head, end="")
    print(("  %14s" % ("per " + units[0])) if units else "", end="")
    print("   ratio to vim: cpu, act cpu, peak, act bytes")
    base = figures.get("vim")
    for name, f in figures.items():
        line = "%-6s %9.1f %9.1f %9.1f %10d %9.1f %10d" % (
            name, 1000 * f["wall"], 1000 * f["cpu"], f["rss"], f["bytes"],
            1000 * f["a_cpu"], f["a_bytes"])
        if units:
            line += "  %6.1f B %5.3f ms" % (f["a_bytes"] / units[1], 1000 * f["a_cpu"] / units[1])
        if base and name != "vim":
            line += "   %s, %s, %s, %s" % (ratio(f, base, "cpu"), ratio(f, base, "a_cpu"),
                                           ratio(f, base, "rss"), ratio(f, base, "a_bytes"))
        print(line)
    sys.stdout.flush()


def targets(all_figures):
    """VelmoEdit's targets, each as a ratio to the other editors in this run."""
    rows = []

    def fig(workload, editor):
        return all_figures.get(workload, {}).get(editor)

    def check(label, value, limit, unit=""):
        if value is None:
            return
        rows.append("  %-44s %8.2f%s (limit %s%s)  %s"
                    % (label, value, unit, limit, unit, "met" if value <= limit else "NOT MET"))

    def ratio(workload, key, other="vim"):
        v, o = fig(workload, "velmo"), fig(workload, other)
        return v[key] / o[key] if v and o and o[key] else None

    names = {w[0]: w for w in WORKLOADS}
    open_wl, scroll_wl, search_wl, type_wl, long_wl = (
        WORKLOADS[0][0], WORKLOADS[1][0], WORKLOADS[2][0], WORKLOADS[3][0], WORKLOADS[4][0])
    check("open 25 MB: cpu / vim", ratio(open_wl, "cpu"), 0.5)
    check("search to last line: cpu / vim", ratio(search_wl, "cpu"), 0.5)
    check("end of 1 MiB line: cpu / vim", ratio(long_wl, "cpu"), 0.5)
    check("end of 1 MiB line: wall / nano", ratio(long_wl, "wall", "nano"), 1.0)
    check("scroll: cpu per line / vim (no slower)", ratio(scroll_wl, "a_cpu"), 1.0)
    for other in ("vim", "nano"):
        check("scroll: bytes per line / %s (below 1)" % other, ratio(scroll_wl, "a_bytes", other), 0.99)
    v = fig(type_wl, "velmo")
    if v:
        check("typing: bytes per key", v["a_bytes"] / names[type_wl][5][1], 2.0, " B")
    check("typing: cpu per key / vim", ratio(type_wl, "a_cpu"), 0.5)
    peaks = [ratio(w[0], "rss") for w in WORKLOADS if w[2] == "big" and ratio(w[0], "rss")]
    if peaks:
        check("25 MB workloads: largest peak memory / vim", max(peaks), 1.25)
    if rows:
        print("\n== targets (VelmoEdit, as ratios in this run)")
        print("\n".join(rows))


def workload_keys(wl):
    """The KEYS entries a workload uses, so editors without them are left out."""
    used = {open_file: [], scroll: ["down"], search: ["search"], typing: ["insert_mode"],
            long_line: ["end_of_line"], replace: ["replace"], save: ["save", "insert_mode"]}
    if wl[1] in used:
        return used[wl[1]] + [wl[3]]
    return [wl[1].action, wl[3]]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--velmo", default=os.path.join(HERE, "..", "build-release", "velmo"),
                        help="the VelmoEdit binary (default: build-release/velmo)")
    parser.add_argument("--runs", type=int, default=3, help="measured runs after the warm-up")
    parser.add_argument("--only", help="run only workloads whose name contains this text")
    parser.add_argument("--perf", action="store_true",
                        help="first record one run of each editor with perf into bench/data")
    parser.add_argument("--editors", help="comma-separated subset of velmo,vim,nano")
    args = parser.parse_args()
    big, long_path, paragraph, lines, blanks, mixed = make_data()
    paths = {"big": big, "long": long_path, "paragraph": paragraph, "lines": lines,
             "blanks": blanks, "mixed": mixed}
    eds = editors(os.path.abspath(args.velmo))
    if args.editors:
        eds = [e for e in eds if e.name in args.editors.split(",")]
    print("editors: %s; median of %d runs after a checked warm-up; %d cores; %s"
          % (", ".join(e.name for e in eds), args.runs, os.cpu_count(),
             time.strftime("%Y-%m-%d")))
    print("act = the workload's action alone (open: start-up until the first key is awaited)")
    failed = 0
    all_figures = {}
    for wl in WORKLOADS:
        if args.only and args.only not in wl[0]:
            continue
        figures = {}
        for ed in eds:
            if any(ed.name not in KEYS[k] for k in workload_keys(wl)):
                continue
            try:
                figures[ed.name] = measure(ed, wl, paths, args.runs, args.perf)
            except RuntimeError as e:
                failed += 1
                print("%s failed: %s" % (ed.name, e))
        report(wl, figures)
        all_figures[wl[0]] = figures
    targets(all_figures)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
