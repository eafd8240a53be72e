"""A small model of an xterm screen, enough to read back what an editor drew
and to answer the questions an editor asks its terminal.

It understands the output that vim, nano and VelmoEdit send to TERM=xterm:
cursor motion, erasing, scroll regions, line and character insertion and
deletion, the alternate screen; it skips video attributes and string
sequences. Under a UTF-8 locale it decodes the text and gives wide characters
two cells. The queries an xterm answers (device attributes, cursor position,
version, colours, mode and setting requests, window size) are answered the
way xterm 390 answers them: `replies` collects the answers in the order the
queries came, and the driver writes them back to the editor.

The output is cut into runs of text and whole control sequences with one
regular expression, so that feeding a screenful costs little.
"""

import re
import unicodedata

# A complete control sequence, a run of plain text, or a lone control byte.
TOKEN = re.compile(
    rb"\x1b\[[0-?]*[ -/]*[@-~]"              # CSI
    rb"|\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)"   # OSC, ended by BEL or ST
    rb"|\x1b[PX^_][^\x1b]*\x1b\\"            # DCS, SOS, PM, APC, ended by ST
    rb"|\x1b[()*+#%]."                        # charset and similar three-byte escapes
    rb"|\x1b[^\[\]PX^_()*+#%]"               # two-byte escapes
    rb"|[^\x00-\x1f\x1b\x7f]+"                # text
    rb"|[\x00-\x1f\x7f]", re.S)               # one control byte (ESC here means unfinished)

XTERM_VERSION = 390
DA1 = b"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"
DA2 = b"\x1b[>41;%d;0c" % XTERM_VERSION
FOREGROUND = "rgb:0000/0000/0000"
BACKGROUND = "rgb:ffff/ffff/ffff"
# The eight ANSI colours and their bright variants, as xterm's defaults.
PALETTE = ["0000/0000/0000", "cdcd/0000/0000", "0000/cdcd/0000", "cdcd/cdcd/0000",
           "0000/0000/eeee", "cdcd/0000/cdcd", "0000/cdcd/cdcd", "e5e5/e5e5/e5e5",
           "7f7f/7f7f/7f7f", "ffff/0000/0000", "0000/ffff/0000", "ffff/ffff/0000",
           "5c5c/5c5c/ffff", "ffff/0000/ffff", "0000/ffff/ffff", "ffff/ffff/ffff"]
# Private modes xterm knows and reports as reset when the editor has not set them.
KNOWN_MODES = {1, 3, 4, 5, 6, 7, 8, 9, 12, 25, 40, 45, 47, 66, 67, 1000, 1001, 1002, 1003,
               1004, 1005, 1006, 1007, 1015, 1016, 1034, 1035, 1036, 1039, 1040, 1041, 1042,
               1043, 1046, 1047, 1048, 1049, 1050, 1051, 1052, 1053, 1060, 1061, 2004}
# Terminal capabilities an XTGETTCAP request may name (TERM=xterm).
TCAP = {"Co": "8", "colors": "8", "TN": "xterm", "name": "xterm"}


def unfinished_utf8(run):
    """The number of bytes at the end of `run` that begin a character not yet complete."""
    for back in range(1, min(4, len(run)) + 1):
        b = run[-back]
        if b & 0xC0 == 0x80:
            continue
        need = 2 if b & 0xE0 == 0xC0 else 3 if b & 0xF0 == 0xE0 else 4 if b & 0xF8 == 0xF0 else 1
        return back if need > back else 0
    return 0


class Screen:
    def __init__(self, rows=24, cols=80, utf8=False):
        self.rows, self.cols, self.utf8 = rows, cols, utf8
        self.main = None
        self.reset()
        self.pending = b""
        self.modes = set()
        self.replies = []
        self.queries = 0

    def reset(self):
        self.grid = [[" "] * self.cols for _ in range(self.rows)]
        self.row = self.col = 0
        self.top, self.bottom = 0, self.rows - 1
        self.wrap_pending = False
        self.saved = (0, 0)

    # ---- reading ------------------------------------------------------------

    def lines(self):
        return ["".join(c for c in r if c).rstrip() for r in self.grid]

    def text(self):
        return "\n".join(self.lines())

    def cursor_line(self):
        return "".join(c for c in self.grid[self.row] if c).rstrip()

    def take_replies(self):
        out, self.replies = b"".join(self.replies), []
        return out

    # ---- feeding ------------------------------------------------------------

    def feed(self, data):
        data = self.pending + data
        self.pending = b""
        pos, end = 0, len(data)
        while pos < end:
            m = TOKEN.match(data, pos)
            tok = m.group()
            if tok == b"\x1b" and end - pos < 8192:
                self.pending = data[pos:]  # an unfinished sequence: kept for the next read
                return
            if self.utf8 and m.end() == end and tok[0] >= 0x20:
                cut = unfinished_utf8(tok)
                if cut:
                    self.pending, tok = tok[-cut:], tok[:-cut]
                    if not tok:
                        return
            pos = m.end()
            first = tok[0]
            if first == 0x1B and len(tok) > 1:
                self.sequence(tok)
            elif first < 0x20 or first == 0x7F:
                self.control(first)
            else:
                self.write(tok)

    def sequence(self, tok):
        kind = tok[1:2]
        if kind == b"[":
            self.csi(tok[2:])
        elif kind == b"]":
            self.osc(tok[2:].rstrip(b"\x07").rstrip(b"\x1b\\").rstrip(b"\x1b"),
                     b"\x07" if tok.endswith(b"\x07") else b"\x1b\\")
        elif kind == b"P":
            self.dcs(tok[2:-2])
        elif kind in (b"X", b"^", b"_", b"(", b")", b"*", b"+", b"#", b"%"):
            pass
        else:
            self.escape(chr(tok[1]))

    def control(self, b):
        if b == 0x0D:
            self.col, self.wrap_pending = 0, False
        elif b in (0x0A, 0x0B, 0x0C):
            self.line_feed()
        elif b == 0x08:
            self.col, self.wrap_pending = max(0, self.col - 1), False
        elif b == 0x09:
            self.col = min(self.cols - 1, (self.col // 8 + 1) * 8)

    def cells(self, run):
        """The characters of a text run with their widths."""
        if not self.utf8:
            return [(chr(b) if b < 0x7F else "?", 1) for b in run]
        out = []
        for ch in run.decode("utf-8", "replace"):
            if unicodedata.combining(ch):
                continue
            out.append((ch, 2 if unicodedata.east_asian_width(ch) in "WF" else 1))
        return out

    def write(self, run):
        if run.isascii() and not self.wrap_pending and self.col + len(run) < self.cols:
            n = len(run)
            self.grid[self.row][self.col:self.col + n] = list(run.decode("ascii"))
            self.col += n
            return
        for ch, width in self.cells(run):
            if self.wrap_pending or self.col + width > self.cols:
                self.col, self.wrap_pending = 0, False
                self.line_feed()
            line = self.grid[self.row]
            line[self.col] = ch
            if width == 2:
                line[self.col + 1] = ""
            if self.col + width >= self.cols:
                self.col, self.wrap_pending = self.cols - 1, True
            else:
                self.col += width

    def escape(self, c):
        if c == "7":
            self.saved = (self.row, self.col)
        elif c == "8":
            self.row, self.col = self.saved
        elif c == "D":
            self.line_feed()
        elif c == "E":
            self.col = 0
            self.line_feed()
        elif c == "M":
            self.reverse_index()
        elif c == "c":
            self.reset()
        self.wrap_pending = False

    def line_feed(self):
        self.wrap_pending = False
        if self.row == self.bottom:
            self.scroll_up(self.top, self.bottom, 1)
        elif self.row < self.rows - 1:
            self.row += 1

    def reverse_index(self):
        self.wrap_pending = False
        if self.row == self.top:
            self.scroll_down(self.top, self.bottom, 1)
        elif self.row > 0:
            self.row -= 1

    def blank(self):
        return [" "] * self.cols

    def scroll_up(self, top, bottom, n):
        for _ in range(min(n, bottom - top + 1)):
            del self.grid[top]
            self.grid.insert(bottom, self.blank())

    def scroll_down(self, top, bottom, n):
        for _ in range(min(n, bottom - top + 1)):
            del self.grid[bottom]
            self.grid.insert(top, self.blank())

    # ---- queries -------------------------------------------------------------

    def answer(self, reply):
        self.replies.append(reply)
        self.queries += 1

    def osc(self, body, terminator):
        parts = body.split(b";")
        if parts[-1:] != [b"?"]:
            return
        if parts[0] in (b"10", b"11", b"12") and len(parts) == 2:
            colour = FOREGROUND if parts[0] in (b"10", b"12") else BACKGROUND
            self.answer(b"\x1b]" + parts[0] + b";" + colour.encode() + terminator)
        elif parts[0] == b"4" and len(parts) == 3 and parts[1].isdigit():
            index = int(parts[1])
            if index < len(PALETTE):
                self.answer(b"\x1b]4;%d;rgb:%s" % (index, PALETTE[index].encode()) + terminator)

    def dcs(self, body):
        if body.startswith(b"$q"):  # DECRQSS
            setting = body[2:]
            value = {b" q": b"2 q", b"m": b"0m", b"r": b"%d;%dr" % (self.top + 1, self.bottom + 1),
                     b'"q': b'0"q', b'"p': b'64;1"p'}.get(setting)
            self.answer(b"\x1bP1$r" + value + b"\x1b\\" if value else b"\x1bP0$r\x1b\\")
        elif body.startswith(b"+q"):  # XTGETTCAP
            for name in body[2:].split(b";"):
                try:
                    key = bytes.fromhex(name.decode()).decode()
                except ValueError:
                    key = None
                if key in TCAP:
                    self.answer(b"\x1bP1+r" + name + b"=" + TCAP[key].encode().hex().encode()
                                + b"\x1b\\")
                else:
                    self.answer(b"\x1bP0+r" + name + b"\x1b\\")

    def query(self, private, body, final):
        """Answers a CSI query as xterm does; returns True when it was one."""
        if final == "c" and private == "" and body in ("", "0"):
            self.answer(DA1)
        elif final == "c" and private == ">" and body in ("", "0"):
            self.answer(DA2)
        elif final == "q" and private == ">" and body in ("", "0"):
            self.answer(b"\x1bP>|XTerm(%d)\x1b\\" % XTERM_VERSION)
        elif final == "n" and private == "" and body == "6":
            self.answer(b"\x1b[%d;%dR" % (self.row + 1, self.col + 1))
        elif final == "n" and private == "?" and body == "6":
            self.answer(b"\x1b[?%d;%d;1R" % (self.row + 1, self.col + 1))
        elif final == "n" and private == "" and body == "5":
            self.answer(b"\x1b[0n")
        elif final == "p" and body.endswith("$"):  # DECRQM
            mode = int(body[:-1]) if body[:-1].isdigit() else 0
            if private == "?":
                state = 1 if mode in self.modes else 2 if mode in KNOWN_MODES else 0
            else:
                state = 2 if mode in (2, 4, 12, 20) else 0
            self.answer(b"\x1b[%s%d;%d$y" % (private.encode(), mode, state))
        elif final == "t" and private == "" and body in ("18", "14", "19"):
            if body == "18":
                self.answer(b"\x1b[8;%d;%dt" % (self.rows, self.cols))
            elif body == "19":
                self.answer(b"\x1b[9;%d;%dt" % (self.rows, self.cols))
            else:
                self.answer(b"\x1b[4;%d;%dt" % (self.rows * 17, self.cols * 9))
        else:
            return False
        return True

    # ---- CSI -------------------------------------------------------------------

    def csi(self, seq):
        final = chr(seq[-1])
        body = seq[:-1].decode("latin-1")
        private = body[:1] if body[:1] in "?>=<" else ""
        body = body[len(private):]
        if self.query(private, body, final):
            return
        params = [int(p) if p.isdigit() else 0 for p in body.split(";")] if body else []
        p1 = params[0] if params and params[0] else 1
        self.wrap_pending = False
        if private:
            if private == "?" and final in "hl":
                for p in params:
                    (self.modes.add if final == "h" else self.modes.discard)(p)
                if 1049 in params or 47 in params or 1047 in params:
                    self.alternate(final == "h")
            return
        if final in "Hf":
            r = (params[0] if params and params[0] else 1) - 1
            c = (params[1] if len(params) > 1 and params[1] else 1) - 1
            self.row, self.col = min(r, self.rows - 1), min(c, self.cols - 1)
        elif final == "A":
            self.row = max(0, self.row - p1)
        elif final == "B":
            self.row = min(self.rows - 1, self.row + p1)
        elif final == "C":
            self.col = min(self.cols - 1, self.col + p1)
        elif final == "D":
            self.col = max(0, self.col - p1)
        elif final == "E":
            self.row, self.col = min(self.rows - 1, self.row + p1), 0
        elif final == "F":
            self.row, self.col = max(0, self.row - p1), 0
        elif final == "G":
            self.col = min(self.cols - 1, p1 - 1)
        elif final == "d":
            self.row = min(self.rows - 1, p1 - 1)
        elif final == "J":
            mode = params[0] if params else 0
            if mode == 0:
                self.grid[self.row][self.col:] = [" "] * (self.cols - self.col)
                for r in range(self.row + 1, self.rows):
                    self.grid[r] = self.blank()
            elif mode == 1:
                for r in range(self.row):
                    self.grid[r] = self.blank()
                self.grid[self.row][:self.col + 1] = [" "] * (self.col + 1)
            else:
                self.grid = [self.blank() for _ in range(self.rows)]
        elif final == "K":
            mode = params[0] if params else 0
            line = self.grid[self.row]
            if mode == 0:
                line[self.col:] = [" "] * (self.cols - self.col)
            elif mode == 1:
                line[:self.col + 1] = [" "] * (self.col + 1)
            else:
                self.grid[self.row] = self.blank()
        elif final == "L":
            if self.top <= self.row <= self.bottom:
                self.scroll_down(self.row, self.bottom, p1)
        elif final == "M":
            if self.top <= self.row <= self.bottom:
                self.scroll_up(self.row, self.bottom, p1)
        elif final == "S":
            self.scroll_up(self.top, self.bottom, p1)
        elif final == "T":
            self.scroll_down(self.top, self.bottom, p1)
        elif final == "@":
            line = self.grid[self.row]
            n = min(p1, self.cols - self.col)
            line[self.col:] = ([" "] * n + line[self.col:])[:self.cols - self.col]
        elif final == "P":
            line = self.grid[self.row]
            n = min(p1, self.cols - self.col)
            line[self.col:] = line[self.col + n:] + [" "] * n
        elif final == "X":
            line = self.grid[self.row]
            n = min(p1, self.cols - self.col)
            line[self.col:self.col + n] = [" "] * n
        elif final == "r":
            top = (params[0] if params and params[0] else 1) - 1
            bottom = (params[1] if len(params) > 1 and params[1] else self.rows) - 1
            if top < bottom <= self.rows - 1:
                self.top, self.bottom = top, bottom
            self.row = self.col = 0
        elif final == "s":
            self.saved = (self.row, self.col)
        elif final == "u":
            self.row, self.col = self.saved

    def alternate(self, on):
        if on and self.main is None:
            self.main = (self.grid, self.row, self.col)
            self.grid = [self.blank() for _ in range(self.rows)]
        elif not on and self.main is not None:
            self.grid, self.row, self.col = self.main
            self.main = None
