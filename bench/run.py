#!/usr/bin/env python3
"""Speed and size of VelmoEdit beside the editors users know.

Each workload runs an editor in a pseudo-terminal of 80 x 24 (TERM=xterm, a
private HOME), feeds it a key script and drains its output through a model
of an xterm screen, which also answers the queries an xterm answers (device
attributes, cursor position, version, colours, modes), so no editor waits for
a terminal that never replies. After every key the driver reads the output
until the editor is blocked again waiting for input (seen in /proc), so every
key is really executed, one at a time, and the editor never sees type-ahead
(except in the burst workload, which sends its keys in one write).

Every workload first runs once in each editor as a warm-up; then come the
measured repetitions, each running every editor once in an order that
rotates from one repetition to the next. Every run checks the screen (or the
saved file) for what the workload says it does. Figures are medians with the
spread (min-max) beside them: wall time, the child's CPU time (user +
system), its peak resident memory and the bytes it wrote to the terminal, for
the whole run and for the workload's action alone. At the end the targets are
printed as ratios in this run with PASS or MISS.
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
import subprocess
import sys
import tempfile
import termios
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no __pycache__ beside the sources
import data_files  # noqa: E402
from data_files import SEARCH_WORD, REPLACE_WORD, MARK_PREFIX, MARKED_LINE, line_no  # noqa: E402
from screen import Screen  # noqa: E402

ROWS, COLS = 24, 80
SCROLL_LINES = 2000
BURST_LINES = 2000
TYPED_KEYS = 5000
TYPED_TEXT = "the quick brown fox jumps over the lazy dog "
FILL_COLUMN = 72
UTF8_LOCALE = "C.UTF-8"
MIB_LIMIT = 15.0  # seconds an editor may take over one command on the 1 MiB texts


class Skip(Exception):
    """The editor cannot do the workload (a key it does not bind)."""


class TooSlow(RuntimeError):
    """The editor was still busy when the workload's time limit ran out."""


# ---- one run of an editor -------------------------------------------------------

# x86-64 system calls in which an editor waits for its next key.
WAIT_CALLS = {7, 23, 232, 270, 271, 281}  # poll, select, epoll_wait, pselect6, ppoll, epoll_pwait
READ_CALL = 0


class Run:
    def __init__(self, argv, home, locale="C", limit=300.0):
        env = {"TERM": "xterm", "HOME": home, "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
               "LANG": locale, "LC_ALL": locale}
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
        self.screen = Screen(ROWS, COLS, utf8=locale != "C")
        self.status = None
        self.actions = {}
        self.rss = None
        self.quit_at = None
        self.limit = limit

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

    # -- output, and the terminal's answers to the queries in it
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
        self.screen.feed(data)
        replies = self.screen.take_replies()
        if replies:
            try:
                os.write(self.fd, replies)
            except OSError:
                pass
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
                self.status = (status, usage, time.monotonic())
        return self.status is not None

    def settle(self, since_slices=0):
        """Drains output until the editor, having run since `since_slices`,
        waits for a key with nothing left to send."""
        deadline = time.monotonic() + self.limit
        while time.monotonic() < deadline:
            got = self.read_some(0.0002)
            if got > 0:
                continue
            if got < 0 or self.exited():
                return
            if self.schedstat()[1] > since_slices and self.waiting_for_key() \
                    and self.read_some(0) == 0:
                return
        raise TooSlow("still busy after %.0f s" % self.limit)

    def key(self, keys):
        """Sends keys and waits until the editor has dealt with them."""
        before = self.schedstat()[1]
        os.write(self.fd, keys)
        self.settle(before)

    def begin(self, label="act"):
        self.mark = (label, time.monotonic(), self.schedstat()[0], self.bytes)

    def end(self):
        label, t, ns, b = self.mark
        self.actions[label] = {"wall": time.monotonic() - t,
                               "cpu": (self.schedstat()[0] - ns) / 1e9, "bytes": self.bytes - b}

    def quit(self, keys):
        self.peak_memory()
        self.quit_at = time.monotonic()
        os.write(self.fd, keys)

    def finish(self, timeout=60.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.exited():
                while self.read_some(0) > 0:
                    pass
                os.close(self.fd)
                status, usage, ended = self.status
                rss = self.rss if self.rss is not None else usage.ru_maxrss / 1024.0
                return {"wall": ended - self.start, "cpu": usage.ru_utime + usage.ru_stime,
                        "rss": rss, "bytes": self.bytes,
                        "lag": ended - self.quit_at if self.quit_at else 0.0}
            self.read_some(0.001)
        self.kill()
        raise RuntimeError("editor did not exit")

    def kill(self):
        if self.status is None:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
            self.status = (0, None, time.monotonic())
        try:
            os.close(self.fd)
        except OSError:
            pass


# ---- editors and their keys ----------------------------------------------------

CTRL = lambda c: bytes([ord(c) & 0x1F])  # noqa: E731
ESC = b"\x1b"
META = lambda c: ESC + c.encode()  # noqa: E731

KEYS = {
    "quit": {"velmo": CTRL("X") + CTRL("C"), "vim": ESC + b":q\r", "nano": CTRL("X")},
    "quit_discard": {"velmo": CTRL("U") + b"0" + CTRL("X") + CTRL("C"),
                     "vim": ESC + b":q!\r", "nano": CTRL("X") + b"n"},
    "down": {"velmo": CTRL("N"), "vim": b"j", "nano": CTRL("N")},
    "search": {"velmo": CTRL("S") + SEARCH_WORD.encode() + ESC,
               "vim": b"/" + SEARCH_WORD.encode() + b"\r",
               "nano": CTRL("W") + SEARCH_WORD.encode() + b"\r"},
    "end_of_file": {"velmo": META(">"), "vim": b"G", "nano": META("/")},
    "start_of_file": {"velmo": META("<"), "vim": b"gg", "nano": META("\\")},
    "insert_mode": {"velmo": b"", "vim": b"i", "nano": b""},
    "end_of_line": {"velmo": CTRL("E"), "vim": b"$", "nano": CTRL("E")},
    # velmo: M-R pattern ESC replacement ESC; nano answers "Replace this instance?" with All
    "replace": {"velmo": META("R") + REPLACE_WORD.encode() + ESC + b"done" + ESC,
                "vim": b":%s/" + REPLACE_WORD.encode() + b"/done/g\r",
                "nano": CTRL("\\") + REPLACE_WORD.encode() + b"\r" + b"done\r" + b"A"},
    # nano undoes a replace-all one replacement at a time, so it has no equivalent
    "undo": {"velmo": CTRL("_"), "vim": b"u"},
    "save": {"velmo": CTRL("X") + CTRL("S"), "vim": ESC + b":w\r", "nano": CTRL("O") + b"\r"},
    # the whole buffer: mark at the start, go to the end, kill; then yank it back
    "mark_to_end": {"velmo": META(" ") + META(">"), "vim": b"", "nano": META("a") + META("/")},
    "kill_to_end": {"velmo": CTRL("W"), "vim": b"dG", "nano": CTRL("K")},
    "yank": {"velmo": CTRL("Y"), "vim": b"P", "nano": CTRL("U")},
    # one long line: mark at its start and go to its end, kill; yank
    "mark_line": {"velmo": META(" ") + CTRL("E"), "vim": b"", "nano": b""},
    "kill_line": {"velmo": CTRL("W"), "vim": b"D", "nano": CTRL("K")},
    "case_line": {"velmo": CTRL("X") + CTRL("U"), "vim": b"gUU"},
    "fill_paragraph": {"velmo": META("Q"), "vim": b"gqap", "nano": CTRL("J")},
    "fill_line": {"velmo": META("Q"), "vim": b"gqq", "nano": CTRL("J")},
    "justify": {"velmo": META("J")},
    "replace_line": {"velmo": META("R") + REPLACE_WORD.encode() + ESC + b"done" + ESC,
                     "vim": b":s/" + REPLACE_WORD.encode() + b"/done/g\r",
                     "nano": CTRL("\\") + REPLACE_WORD.encode() + b"\r" + b"done\r" + b"A"},
}


class Editor:
    """An editor under test. `kind` picks its keys (a second VelmoEdit build
    is of kind velmo); `locale` and `file_key`, when given, override the
    workload's."""
    def __init__(self, name, argv, kind=None, locale=None, file_key=None):
        self.name, self.argv = name, argv
        self.kind, self.locale, self.file_key = kind or name, locale, file_key

    def has(self, action):
        return self.kind in KEYS[action]

    def keys(self, action):
        return KEYS[action][self.kind]


# Twins of VelmoEdit that some workloads run in the same rotation, so that a
# ratio compares figures taken over the same minutes: the UTF-8 locale
# workloads against the C locale, the UTF-8 text ones against the ASCII text.
C_TWIN, ASCII_TWIN = "velmo-C", "velmo-A"
TWINS = {C_TWIN: {"locale": "C"}, ASCII_TWIN: {"file_key": "big25"}}


def editors(velmo, also=None):
    found = [Editor("velmo", [velmo])]
    if also:
        found.append(Editor("velmo-b", [also], kind="velmo"))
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


def timed(action, before=()):
    """A workload that settles, does the untimed `before` actions, then times `action`."""
    def work(run, ed):
        run.settle()
        for b in before:
            if ed.keys(b):
                run.key(ed.keys(b))
        run.begin()
        run.key(ed.keys(action))
        run.end()
    work.needs = (action,) + tuple(before)
    return work


def scroll(run, ed):
    run.settle()
    run.begin()
    for _ in range(SCROLL_LINES):
        run.key(ed.keys("down"))
    run.end()


def burst(run, ed):
    run.settle()
    run.begin()
    run.key(ed.keys("down") * BURST_LINES)
    run.end()


def typing(run, ed):
    run.settle()
    if ed.keys("insert_mode"):
        run.key(ed.keys("insert_mode"))
    run.begin()
    for i in range(TYPED_KEYS):
        run.key(b"\r" if i % 60 == 59 else TYPED_TEXT[i % len(TYPED_TEXT)].encode())
    run.end()


def save(run, ed):
    run.settle()
    run.key(ed.keys("insert_mode") + b"x")
    if ed.kind == "vim":
        run.key(ESC)
    run.begin()
    run.key(ed.keys("save"))
    run.end()


def undo_replace(run, ed):
    run.settle()
    run.key(ed.keys("replace"))
    run.begin()
    run.key(ed.keys("undo"))
    run.end()
    if any("Key not bound" in line for line in run.screen.lines()[-2:]):
        raise Skip('its undo key answers "(Key not bound)"')


undo_replace.needs = ("replace", "undo")


def yank_after(kill, yank, before, after=()):
    """Kills untimed, times the yank, then goes where the check can look."""
    def work(run, ed):
        run.settle()
        for b in before:
            if ed.keys(b):
                run.key(ed.keys(b))
        run.key(ed.keys(kill))
        run.begin()
        run.key(ed.keys(yank))
        run.end()
        for a in after:
            run.key(ed.keys(a))
    work.needs = (kill, yank) + tuple(before) + tuple(after)
    return work


# ---- checks of the screen left by each action ---------------------------------------

def text_rows(s):
    """The rows that show text: all but the editors' title, mode and message lines."""
    return s.lines()[1:ROWS - 3]


def shows_line(n):
    return lambda s: None if any(line_no(n) in line for line in s.lines()) else \
        "line %d not shown" % (n + 1)


def read_whole(lines):
    """Line 1 shown, and no message that the file was read only in part."""
    def check(s):
        if not any(line.startswith(line_no(0)) for line in s.lines()[:2]):
            return "first line not shown"
        counts = ("%d" % lines, "{:,}".format(lines))
        bottom = " ".join(s.lines()[-3:])
        if any(c in bottom for c in counts):
            return None
        if any(w in bottom for w in ("OUT OF MEMORY", "Truncated", "Read ", "lines")):
            return "not all %d lines read: %r" % (lines, s.lines()[-1])
        return None  # an editor that reports nothing
    return check


def cursor_on(n):
    def check(s):
        line = s.cursor_line()
        if line_no(n) in line:
            return None
        head = line.split(" ", 1)[0].lstrip("0")
        at = ("line %d" % (int(head) + 1)) if head.isdigit() else repr(line[:40])
        return "cursor not on line %d but on %s" % (n + 1, at)
    return check


def cursor_has(text):
    return lambda s: None if text in s.cursor_line() else "cursor line does not hold %r" % text


def screen_has(text):
    return lambda s: None if text in s.text() else "%r not shown" % text


def check_typing(s):
    typed = "".join("\n" if i % 60 == 59 else TYPED_TEXT[i % len(TYPED_TEXT)]
                    for i in range(TYPED_KEYS))
    last_full, tail = typed.split("\n")[-2:]
    if last_full.strip() not in s.text():
        return "last full typed line not shown"
    return None if tail.rstrip() in s.cursor_line() else "cursor line is not the typed tail"


def check_replace(s):
    text = s.text()
    if REPLACE_WORD in text or "done" not in text:
        return "replacements not shown"
    reported = any("100000" in line or "100,000" in line for line in s.lines()[-3:])
    return None if reported else "message line does not report 100000 replacements"


def check_undo(s):
    return None if REPLACE_WORD in s.text() else "replaced words not back"


def check_killed(s):
    numbered = [l for l in s.lines()[:ROWS - 3] if l[:6].isdigit() and l[6:7] == " "]
    return "text still shown after the kill" if numbered else None


def check_filled(s):
    rows = [l for l in text_rows(s) if l and l[0].islower()]
    long_rows = [l for l in rows if 50 <= len(l) <= FILL_COLUMN]
    if any(len(l) > FILL_COLUMN for l in rows if " " in l and "$" not in l):
        return "a line longer than the fill column"
    return None if len(long_rows) >= 5 else "lines not refilled to the fill column"


def check_case(s):
    text = s.text()
    return None if REPLACE_WORD.upper() in text and REPLACE_WORD not in text else \
        "text not in upper case"


def check_line_replace(s):
    text = s.text()
    return None if REPLACE_WORD not in text and "done" in text else "replacements not shown"


def check_line_killed(s):
    return None if REPLACE_WORD not in s.text() else "line still shown"


def check_line_yanked(s):
    return None if REPLACE_WORD in s.text() else "yanked line not shown"


def check_save(path, original):
    with open(path, "rb") as f:
        head = f.read(16)
    return None if head.startswith(b"x" + line_no(0).encode()) and \
        os.path.getsize(path) == os.path.getsize(original) + 1 else \
        "file on disk does not hold the change"


class Workload:
    def __init__(self, name, func, file_key, check, quit="quit", units=None, group="base",
                 locale="C", vim_args=(), size=None, limit=300.0, twin=None):
        self.name, self.func, self.file_key, self.check = name, func, file_key, check
        self.twin = twin
        self.quit, self.units, self.group, self.locale = quit, units, group, locale
        self.vim_args, self.size = list(vim_args), size
        self.limit = limit if group != "mib" else MIB_LIMIT

    def runs_in(self, ed):
        return all(ed.has(a) for a in getattr(self.func, "needs", ()))


LAST = {size: lines - 1 for size, lines in data_files.SIZES.items()}
VIM_FILL = ("-c", "set tw=%d" % FILL_COLUMN)


def scaling(size):
    big, last = "big" + size, LAST[size]
    return [
        Workload("open %s MB" % size, open_file, big, read_whole(last + 1), group="scale",
                 size=size),
        Workload("end of %s MB" % size, timed("end_of_file"), big, shows_line(last),
                 group="scale", size=size),
        Workload("search %s MB" % size, timed("search"), big, cursor_has(SEARCH_WORD),
                 group="scale", size=size),
        Workload("save %s MB" % size, save, big, None, group="scale", size=size),
    ]


def all_workloads(sizes):
    w = scaling("25")
    w[2].name = "search to last line"
    for each in w:
        each.group = "base"
    w += [
        Workload("scroll %d lines" % SCROLL_LINES, scroll, "big25", cursor_on(SCROLL_LINES),
                 units=("line", SCROLL_LINES)),
        Workload("burst of %d down keys" % BURST_LINES, burst, "big25", cursor_on(BURST_LINES),
                 units=("line", BURST_LINES)),
        Workload("type %d keys" % TYPED_KEYS, typing, None, check_typing, "quit_discard",
                 units=("key", TYPED_KEYS)),
        Workload("end of 1 MiB line", timed("end_of_line"), "long", cursor_has("abcxyz")),
        Workload("replace 100,000", timed("replace"), "big25", check_replace, "quit_discard"),
        Workload("undo of replace 100,000", undo_replace, "big25", check_undo, "quit_discard"),
        Workload("kill 25 MB buffer", timed("kill_to_end", ["mark_to_end"]), "big25",
                 check_killed, "quit_discard"),
        Workload("yank 25 MB buffer", yank_after("kill_to_end", "yank", ["mark_to_end"],
                                                 ["start_of_file"]),
                 "big25", shows_line(0), "quit_discard"),
        Workload("open 25 MB irregular", open_file, "irregular", screen_has("firstline"),
                 group="irregular"),
        Workload("scroll irregular", scroll, "irregular",
                 cursor_has("%s%d" % (MARK_PREFIX, MARKED_LINE + 1)),
                 units=("line", SCROLL_LINES), group="irregular"),
        Workload("end of irregular", timed("end_of_file"), "irregular", screen_has(SEARCH_WORD),
                 group="irregular"),
        Workload("search irregular", timed("search"), "irregular", cursor_has(SEARCH_WORD),
                 group="irregular"),
        Workload("fill 1 MiB paragraph", timed("fill_paragraph"), "paragraph", check_filled,
                 "quit_discard", group="mib", vim_args=VIM_FILL),
        Workload("fill 1 MiB line", timed("fill_line"), "wordline", check_filled,
                 "quit_discard", group="mib", vim_args=VIM_FILL),
        Workload("justify 1 MiB line", timed("justify"), "wordline", check_filled,
                 "quit_discard", group="mib"),
        Workload("case-region 1 MiB line", timed("case_line", ["mark_line"]), "wordline",
                 check_case, "quit_discard", group="mib"),
        Workload("replace in 1 MiB line", timed("replace_line"), "wordline", check_line_replace,
                 "quit_discard", group="mib"),
        Workload("kill 1 MiB line", timed("kill_line", ["mark_line"]), "wordline",
                 check_line_killed, "quit_discard", group="mib"),
        Workload("yank 1 MiB line", yank_after("kill_line", "yank", ["mark_line"]), "wordline",
                 check_line_yanked, "quit_discard", group="mib"),
        Workload("UTF-8 locale: open 25 MB", open_file, "big25", shows_line(0), group="utf8",
                 locale=UTF8_LOCALE, twin=C_TWIN),
        Workload("UTF-8 locale: scroll %d lines" % SCROLL_LINES, scroll, "big25",
                 cursor_on(SCROLL_LINES), units=("line", SCROLL_LINES), group="utf8",
                 locale=UTF8_LOCALE, twin=C_TWIN),
        Workload("UTF-8 locale: type %d keys" % TYPED_KEYS, typing, None, check_typing,
                 "quit_discard", units=("key", TYPED_KEYS), group="utf8", locale=UTF8_LOCALE,
                 twin=C_TWIN),
        Workload("UTF-8 text: open 25 MB", open_file, "utf8", shows_line(0), group="utf8",
                 locale=UTF8_LOCALE, twin=ASCII_TWIN),
        Workload("UTF-8 text: scroll %d lines" % SCROLL_LINES, scroll, "utf8",
                 cursor_on(SCROLL_LINES), units=("line", SCROLL_LINES), group="utf8",
                 locale=UTF8_LOCALE, twin=ASCII_TWIN),
        Workload("UTF-8 text: type %d keys" % TYPED_KEYS, typing, "utf8", check_typing,
                 "quit_discard", units=("key", TYPED_KEYS), group="utf8", locale=UTF8_LOCALE),
    ]
    for size in sizes:
        if size != "25":
            w += scaling(size)
    return w


# ---- running and measuring ---------------------------------------------------------

def one_run(ed, wl, paths, profile=None):
    """Runs the workload once; returns the figures and the check's complaint
    (None when the run did what the workload says)."""
    home = tempfile.mkdtemp(prefix="velmo-bench-")
    run = None
    try:
        argv = list(ed.argv) + (wl.vim_args if ed.kind == "vim" else [])
        target = None
        file_key = ed.file_key or wl.file_key
        if file_key is not None:
            # Each run edits the file through its private home, so that lock
            # files and the like are the run's own; a saved file is a copy.
            target = os.path.join(home, os.path.basename(paths[file_key]))
            if wl.func is save:
                shutil.copy(paths[file_key], target)
            else:
                os.symlink(paths[file_key], target)
            argv.append(target)
        run = Run(argv, home, ed.locale or wl.locale, wl.limit)
        profiler = None
        if profile:
            profiler = subprocess.Popen(["perf", "record", "-q", "-g", "-F", "4000", "-p",
                                         str(run.pid), "-o", profile], stderr=subprocess.DEVNULL)
            time.sleep(0.3)
        skipped = None
        try:
            wl.func(run, ed)
        except Skip as e:
            skipped = e
        error = wl.check(run.screen) if wl.check else None
        screen = run.screen.text()
        run.quit(ed.keys(wl.quit))
        result = run.finish()
        if skipped:
            raise skipped
        if wl.func is save:
            error = check_save(target, paths[file_key])
        result["action"] = run.actions.get("act", {"wall": 0.0, "cpu": 0.0, "bytes": 0})
        result["queries"] = run.screen.queries
        if profiler:
            profiler.wait(timeout=120)
        return result, (error and "%s\n%s" % (error, screen))
    finally:
        if run is not None and run.status is None:
            run.kill()
        shutil.rmtree(home, ignore_errors=True)


def rotate(eds, r):
    k = r % len(eds) if eds else 0
    return eds[k:] + eds[:k]


def measure(wl, eds, paths, runs, profile):
    """The warm-up of every editor, then `runs` repetitions in rotating order.
    Returns {editor: figures} and prints the notes and failures on the way."""
    state = {}
    velmo = [ed for ed in eds if ed.name == "velmo"]
    if wl.twin and velmo:
        eds = eds + [Editor(wl.twin, velmo[0].argv, kind="velmo", **TWINS[wl.twin])]
    for ed in eds:
        if not wl.runs_in(ed):
            continue
        state[ed.name] = {"results": [], "failed": 0, "error": None, "skip": None,
                          "broken": None}
    active = [ed for ed in eds if ed.name in state]

    def attempt(ed, prof=None):
        st = state[ed.name]
        if st["skip"] or st["broken"]:
            return None
        try:
            result, error = one_run(ed, wl, paths, prof)
        except Skip as e:
            st["skip"] = str(e)
            return None
        except TooSlow as e:
            if ed.kind == "velmo":
                st["broken"] = str(e)
            else:
                st["skip"] = "%s (not measured)" % e
            return None
        except (RuntimeError, OSError) as e:
            st["broken"] = str(e)
            return None
        if error:
            st["failed"] += 1
            st["error"] = error
        return result

    if profile:
        for ed in active:
            out = os.path.join(DATA, "perf-%s-%s.data" % (ed.name, wl.name.replace(" ", "_")))
            attempt(ed, out)
            print("%s: profile of %s in %s (perf report -i %s)" % (ed.name, wl.name, out, out))
    for ed in active:
        attempt(ed)  # warm-up, checked like every run
        state[ed.name]["failed"] = 0
    for r in range(runs):
        for ed in rotate(active, r):
            result = attempt(ed)
            if result:
                state[ed.name]["results"].append(result)
    figures = {}
    for ed in active:
        st = state[ed.name]
        if st["skip"]:
            print("  %s skipped: %s" % (ed.name, st["skip"]))
            continue
        if st["broken"]:
            print("  %s FAILED: %s" % (ed.name, st["broken"]))
        if st["failed"] or (st["error"] and not st["results"]):
            print("  %s FAILED its check in %d of %d runs: %s"
                  % (ed.name, st["failed"], runs, st["error"].split("\n")[0]))
        if st["results"]:
            figures[ed.name] = summarise(st["results"])
            figures[ed.name]["failed"] = st["failed"]
    return figures, state


def summarise(results):
    out = {}
    for k in ("wall", "cpu", "rss", "bytes", "lag", "queries"):
        vals = [r[k] for r in results]
        out[k] = (statistics.median(vals), min(vals), max(vals))
    for k in ("wall", "cpu", "bytes"):
        vals = [r["action"][k] for r in results]
        out["a_" + k] = (statistics.median(vals), min(vals), max(vals))
    out["n"] = len(results)
    return out


def med(f, key):
    return f[key][0]


# ---- the floor: reading and indexing a file ---------------------------------------

def build_floor():
    exe = os.path.join(DATA, "floor")
    src = os.path.join(HERE, "floor.c")
    if not os.path.exists(exe) or os.path.getmtime(exe) < os.path.getmtime(src):
        cc = shutil.which("cc") or shutil.which("gcc")
        subprocess.run([cc, "-O2", "-o", exe, src], check=True)
    return exe


def floor(exe, path, runs, hold=False):
    """CPU and wall of reading and indexing `path` (and with `hold`, keeping
    its text in memory): medians with spread."""
    walls, cpus = [], []
    for i in range(runs + 1):
        t = time.monotonic()
        proc = subprocess.Popen([exe] + (["--hold"] if hold else []) + [path],
                                stdout=subprocess.DEVNULL)
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = status
        if i:  # the first run warms the page cache
            walls.append(time.monotonic() - t)
            cpus.append(usage.ru_utime + usage.ru_stime)
    return {"wall": (statistics.median(walls), min(walls), max(walls)),
            "cpu": (statistics.median(cpus), min(cpus), max(cpus))}


# ---- report ---------------------------------------------------------------------

def spread(f, key, scale=1000.0, fmt="%.1f"):
    m, lo, hi = f[key]
    return (fmt + " [" + fmt + "-" + fmt + "]") % (m * scale, lo * scale, hi * scale)


def ratio(f, base, key):
    if not base or not med(base, key):
        return "-"
    return "%.2f" % (med(f, key) / med(base, key))


def report(wl, figures):
    units = wl.units
    print("  %-7s %-22s %-22s %9s %10s %-22s %-22s %10s" % (
        "editor", "wall ms [min-max]", "cpu ms [min-max]", "peak MiB", "tty bytes",
        "act wall ms", "act cpu ms", "act bytes"), end="")
    print(("  %16s" % ("per " + units[0])) if units else "", end="")
    print("  x vim: cpu, act cpu, peak, act bytes")
    base = figures.get("vim")
    for name, f in figures.items():
        line = "  %-7s %-22s %-22s %9.1f %10d %-22s %-22s %10d" % (
            name, spread(f, "wall"), spread(f, "cpu"), med(f, "rss"), med(f, "bytes"),
            spread(f, "a_wall"), spread(f, "a_cpu"), med(f, "a_bytes"))
        if units:
            line += "  %6.1f B %6.3f ms" % (med(f, "a_bytes") / units[1],
                                            1000 * med(f, "a_cpu") / units[1])
        if base and name != "vim":
            line += "  %s, %s, %s, %s" % (ratio(f, base, "cpu"), ratio(f, base, "a_cpu"),
                                          ratio(f, base, "rss"), ratio(f, base, "a_bytes"))
        if f["failed"]:
            line += "  (check failed in %d of %d runs)" % (f["failed"], f["n"])
        print(line)
    sys.stdout.flush()


# Today's figures that a target says must not grow.
SCROLL_BYTES_NOW = 62.9
TYPE_BYTES_NOW = 1.1
MIB = 1024.0 * 1024.0


class Targets:
    def __init__(self, figures, floors, notes):
        self.figures, self.floors, self.notes, self.rows = figures, floors, notes, []

    def fig(self, workload, editor="velmo"):
        f = self.figures.get(workload, {}).get(editor)
        return f if f and not f["failed"] else None

    def versus(self, workload, key, other="vim"):
        v, o = self.fig(workload), self.fig(workload, other)
        if not v or not o or not med(o, key):
            return None
        return med(v, key) / med(o, key)

    def row(self, label, value, limit, unit=" x vim", fmt="%.2f", wl=None):
        """One target; without a value it is left out when its workload did
        not run, a MISS when VelmoEdit failed it, and n/a otherwise."""
        if value is None:
            if wl not in self.notes:
                return
            why = self.notes[wl].get("velmo")
            if why:
                self.rows.append("  %-58s MISS (%s)" % (label, why))
            else:
                others = "; ".join("%s: %s" % kv for kv in self.notes[wl].items())
                self.rows.append("  %-58s n/a (%s)" % (label, others or "no figure"))
            return
        self.rows.append("  %-58s %s%s (target <= %s)  %s" % (
            label, fmt % value, unit, fmt % limit, "PASS" if value <= limit else "MISS"))

    def lead(self, label, workload, key):
        for other in ("vim", "nano"):
            self.row("%s: %s" % (label, key.replace("a_", "action ")),
                     self.versus(workload, key, other), 0.99, " x " + other, wl=workload)


def print_targets(figures, floors, notes, sizes):
    t = Targets(figures, floors, notes)
    v = t.fig("open 25 MB")
    floor25 = floors.get("25")
    t.row("open 25 MB and quit: cpu / floor (read and index)",
          med(v, "cpu") / med(floor25, "cpu") if v and floor25 else None, 3.0, " x floor",
          wl="open 25 MB")
    t.row("open 25 MB and quit: cpu", t.versus("open 25 MB", "cpu"), 0.3, wl="open 25 MB")
    t.row("go to end 25 MB: cpu", t.versus("end of 25 MB", "cpu"), 0.3,
          wl="end of 25 MB")
    t.row("search to the last line: cpu", t.versus("search to last line", "cpu"), 0.3,
          wl="search to last line")
    scroll_wl, type_wl = "scroll %d lines" % SCROLL_LINES, "type %d keys" % TYPED_KEYS
    t.row("scroll: cpu per line", t.versus(scroll_wl, "a_cpu"), 0.4, wl=scroll_wl)
    v = t.fig(scroll_wl)
    t.row("scroll: bytes per line", med(v, "a_bytes") / SCROLL_LINES if v else None,
          SCROLL_BYTES_NOW, " B", wl=scroll_wl)
    t.row("typing: cpu per key", t.versus(type_wl, "a_cpu"), 0.4, wl=type_wl)
    v = t.fig(type_wl)
    t.row("typing: bytes per key", med(v, "a_bytes") / TYPED_KEYS if v else None,
          TYPE_BYTES_NOW, " B", wl=type_wl)
    t.row("peak memory, open 25 MB", t.versus("open 25 MB", "rss"), 1.05, wl="open 25 MB")
    for size in sizes:
        if size == "25":
            continue
        v = t.fig("open %s MB" % size)
        path_size = os.path.getsize(os.path.join(DATA, "big%s.txt" % size))
        limit = (path_size + 24 * data_files.SIZES[size]) / MIB + 4
        t.row("peak memory, open %s MB: MiB (text + 24 B a line + 4 MiB)" % size,
              med(v, "rss") if v else None, limit, " MiB", "%.1f", wl="open %s MB" % size)
    t.row("kill 25 MB buffer: action cpu", t.versus("kill 25 MB buffer", "a_cpu"), 0.5,
          wl="kill 25 MB buffer")
    t.row("yank 25 MB buffer: action cpu", t.versus("yank 25 MB buffer", "a_cpu"), 0.5,
          wl="yank 25 MB buffer")
    t.lead("replace 100,000", "replace 100,000", "cpu")
    t.lead("save 25 MB after one change", "save 25 MB", "cpu")
    for name in ("fill 1 MiB paragraph", "fill 1 MiB line", "justify 1 MiB line",
                 "case-region 1 MiB line", "replace in 1 MiB line", "kill 1 MiB line",
                 "yank 1 MiB line"):
        v = t.fig(name)
        t.row("%s: action wall" % name, 1000 * med(v, "a_wall") if v else None, 100.0, " ms",
              "%.1f", wl=name)
    burst_wl = "burst of %d down keys" % BURST_LINES
    bv = figures.get(burst_wl, {}).get("velmo")
    if bv is not None:
        t.rows.append("  %-58s %s" % ("burst of %d ^N in one write: ends on line %d" % (
            BURST_LINES, BURST_LINES + 1), "PASS" if not bv["failed"] else
            "MISS (check failed in %d of %d runs)" % (bv["failed"], bv["n"])))
    t.row("burst: terminal bytes", t.versus(burst_wl, "a_bytes", "nano"), 0.99, " x nano",
          wl=burst_wl)
    # Characters cost little: the UTF-8 locale on ASCII text against the C
    # locale, and mixed-script UTF-8 text against ASCII text under the UTF-8
    # locale, each against its twin run in the same rotation.
    for what, key, limit in (("open 25 MB", "cpu", 1.10), (scroll_wl, "a_cpu", 1.10),
                             (type_wl, "a_cpu", 1.10)):
        wl = "UTF-8 locale: " + what
        t.row("%s: %s" % (wl, key.replace("a_", "action ")), t.versus(wl, key, C_TWIN),
              limit, " x C locale", wl=wl)
    for what, key in (("open 25 MB", "cpu"), (scroll_wl, "a_cpu")):
        wl = "UTF-8 text: " + what
        t.row("%s: %s" % (wl, key.replace("a_", "action ")), t.versus(wl, key, ASCII_TWIN),
              1.5, " x ASCII", wl=wl)
    # Undo of the 100,000 replacements against the replace itself (the
    # replace run's cpu less that of opening the file).
    u, r, o = t.fig("undo of replace 100,000"), t.fig("replace 100,000"), t.fig("open 25 MB")
    replace_cpu = med(r, "cpu") - med(o, "cpu") if r and o else None
    t.row("undo of replace 100,000: action cpu / replace", med(u, "a_cpu") / replace_cpu
          if u and replace_cpu and replace_cpu > 0 else None, 1.0, " x replace",
          wl="undo of replace 100,000")
    print("\n== targets (VelmoEdit, as ratios in this run; cpu is the editor's own)")
    print("\n".join(t.rows))
    print_scaling(t, sizes)
    misses = sum(1 for r in t.rows if "MISS" in r)
    print("\n%d target%s missed" % (misses, "" if misses == 1 else "s"))


def print_scaling(t, sizes):
    """Open and quit, go to end, search and save at every size: VelmoEdit's
    cost beside vim's and nano's, its ratio to vim (target <= 0.4) and its
    cost per MB against the cost per MB at 25 MB (linear is 1.00; taken as
    linear up to 1.25)."""
    sizes = [s for s in ("25", "100", "400") if s in sizes]
    kinds = [("open and quit", "open %s MB", "cpu"),
             ("go to end", "end of %s MB", "cpu"),
             ("search", "search %s MB", "cpu"),
             ("save", "save %s MB", "cpu")]
    names = [p % z for _, p, _ in kinds for z in sizes] + ["search to last line"]
    if not any(n in t.figures for n in names):
        return
    print("\n== scaling (cpu ms of the whole run, * = check failed; x vim: target <= 0.40;"
          "\n   per MB: VelmoEdit's cost per MB / its cost per MB at 25 MB)")
    print("  %-22s %4s %11s %11s %11s %7s %6s %7s %7s" % (
        "workload", "MB", "velmo", "vim", "nano", "x vim", "", "per MB", "linear"))
    for label, pattern, key in kinds:
        base = None
        for size in sizes:
            name = pattern % size
            if name == "search 25 MB":
                name = "search to last line"
            if name not in t.figures:
                continue
            row = []
            for ed in ("velmo", "vim", "nano"):
                f = t.figures[name].get(ed)
                cell = ("%.1f" % (1000 * med(f, key)) + ("*" if f["failed"] else "")) if f else "-"
                row.append("%11s" % cell)
            r = t.versus(name, key)
            v = t.fig(name)
            growth, linear = "-", ""
            if v:
                mb = os.path.getsize(os.path.join(DATA, "big%s.txt" % ("" if size == "25"
                                                                       else size))) / 1e6
                per_mb = med(v, key) / mb
                base = base if base is not None else per_mb
                if base and size != "25":
                    growth = "%.2f" % (per_mb / base)
                    linear = "PASS" if per_mb / base <= 1.25 else "MISS"
                    t.rows.append("  scaling %s %s MB linear: %s" % (label, size, linear))
            verdict = "-" if r is None else ("PASS" if r <= 0.4 else "MISS")
            if r is not None:
                t.rows.append("  scaling %s %s MB: %.2f x vim  %s" % (label, size, r, verdict))
            elif name in t.notes and "velmo" in t.notes[name]:
                verdict = "MISS"
                t.rows.append("  scaling %s %s MB: MISS (%s)" % (label, size,
                                                                t.notes[name]["velmo"]))
            print("  %-22s %4s %s %7s %6s %7s %7s" % (label, size, "".join(row),
                                                   "-" if r is None else "%.2f" % r,
                                                   verdict, growth, linear))


def exit_lag(eds, runs):
    """How long each editor takes from its quit key to its exit, without a file."""
    print("\n== exit lag (quit key to exit, empty buffer; a terminal that answers keeps it small)")
    for ed in eds:
        lags, queries = [], 0
        for _ in range(runs):
            home = tempfile.mkdtemp(prefix="velmo-bench-")
            try:
                run = Run(list(ed.argv), home)
                run.settle()
                run.quit(ed.keys("quit"))
                lags.append(run.finish()["lag"])
                queries = run.screen.queries
            except RuntimeError as e:
                print("  %-6s failed: %s" % (ed.name, e))
                break
            finally:
                shutil.rmtree(home, ignore_errors=True)
        if lags:
            m = statistics.median(lags)
            note = "" if m < 0.01 else "  (more than a few ms: a query left unanswered?)"
            print("  %-6s %6.1f ms [%.1f-%.1f], %d terminal queries answered%s"
                  % (ed.name, 1000 * m, 1000 * min(lags), 1000 * max(lags), queries, note))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--velmo", default=os.path.join(HERE, "..", "build-release", "velmo"),
                        help="the VelmoEdit binary (default: build-release/velmo)")
    parser.add_argument("--runs", type=int, default=5,
                        help="measured repetitions after the warm-up (default 5)")
    parser.add_argument("--only", help="comma-separated texts: run only the workloads whose "
                        "name contains one of them, or whose group is one of them "
                        "(base, scale, irregular, mib, utf8)")
    parser.add_argument("--editors", help="comma-separated subset of velmo,vim,nano")
    parser.add_argument("--also", metavar="VELMO",
                        help="a second VelmoEdit build, run as velmo-b in the same rotation")
    parser.add_argument("--sizes", default="25,100,400",
                        help="comma-separated sizes in MB of the scaling files (25,100,400)")
    parser.add_argument("--quick", action="store_true", help="skip the 100 and 400 MB files")
    parser.add_argument("--list", action="store_true", help="list the workloads and stop")
    parser.add_argument("--perf", action="store_true",
                        help="first record one run of each editor with perf into bench/data")
    args = parser.parse_args()
    sys.stdout.reconfigure(line_buffering=True)
    sizes = ["25"] if args.quick else [s for s in args.sizes.split(",") if s]
    for s in sizes:
        if s not in data_files.SIZES:
            parser.error("sizes are %s" % ",".join(data_files.SIZES))
    if "25" not in sizes:
        sizes.insert(0, "25")
    workloads = all_workloads(sizes)
    if args.only:
        wanted = args.only.split(",")
        workloads = [w for w in workloads if any(x in w.name or x == w.group for x in wanted)]
    if args.list:
        for w in workloads:
            print("%-10s %s" % (w.group, w.name))
        return 0
    eds = editors(os.path.abspath(args.velmo), args.also and os.path.abspath(args.also))
    if args.editors:
        eds = [e for e in eds if e.name in args.editors.split(",") + ["velmo-b"]]
    t = time.monotonic()
    paths = data_files.make_data(DATA, sizes)
    print("test files ready in bench/data (%.1f s)" % (time.monotonic() - t))
    print("editors: %s; medians [min-max] of %d runs after a checked warm-up, editors "
          "interleaved in rotating order; %d cores; %s"
          % (", ".join(e.name for e in eds), args.runs, os.cpu_count(),
             time.strftime("%Y-%m-%d %H:%M")))
    print("act = the workload's action alone (open: start-up until the first key is awaited)")
    exit_lag(eds, max(args.runs, 3))
    exe = build_floor()
    floors = {}
    print("\n== floor: read the file through a 1 MiB buffer and index its lines "
          "(bench/floor.c);\n   held: the same keeping the whole text in memory")
    for size in sizes:
        floors[size] = floor(exe, paths["big" + size], max(args.runs, 3))
        held = floor(exe, paths["big" + size], max(args.runs, 3), hold=True)
        print("  %3s MB: cpu %s ms, wall %s ms; held: cpu %s ms" % (
            size, spread(floors[size], "cpu"), spread(floors[size], "wall"),
            spread(held, "cpu")))
    failed = 0
    figures, notes = {}, {}
    group = None
    for wl in workloads:
        if wl.group != group:
            group = wl.group
            print("\n== %s" % {"base": "25 MB text, 1 MiB line, typing",
                               "scale": "scaling", "irregular": "irregular 25 MB text",
                               "mib": "1 MiB line and paragraph",
                               "utf8": "UTF-8 locale"}[group])
        print("-- %s%s" % (wl.name, "" if wl.locale == "C" else " (LANG=%s)" % wl.locale))
        figs, state = measure(wl, eds, paths, args.runs, args.perf)
        failed += sum(1 for s in state.values() if s["broken"] or s["failed"])
        report(wl, figs)
        figures[wl.name] = figs
        notes[wl.name] = {name: st["broken"] or st["skip"] or
                          (st["failed"] and st["error"].split("\n")[0]) or None
                          for name, st in state.items()}
        notes[wl.name] = {k: v for k, v in notes[wl.name].items() if v}
    print_targets(figures, floors, notes, sizes)
    if failed:
        print("%d editor-workload pairs failed a check or did not finish (see above)" % failed)
    return 0


if __name__ == "__main__":
    sys.exit(main())
