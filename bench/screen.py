"""A small model of an xterm screen, enough to read back what an editor drew.

It understands the output that vim, nano and VelmoEdit send to TERM=xterm:
cursor motion, erasing, scroll regions, line and character insertion and
deletion, the alternate screen, and it skips video attributes, mode changes
and string sequences. The benchmark uses it in its warm-up runs to check that
every workload left the editor where the workload says.
"""


class Screen:
    def __init__(self, rows=24, cols=80):
        self.rows, self.cols = rows, cols
        self.main = None
        self.reset()
        self.state = "text"
        self.seq = bytearray()

    def reset(self):
        self.grid = [[" "] * self.cols for _ in range(self.rows)]
        self.row = self.col = 0
        self.top, self.bottom = 0, self.rows - 1
        self.wrap_pending = False
        self.saved = (0, 0)

    # ---- reading ------------------------------------------------------------

    def lines(self):
        return ["".join(r).rstrip() for r in self.grid]

    def text(self):
        return "\n".join(self.lines())

    def cursor_line(self):
        return "".join(self.grid[self.row]).rstrip()

    # ---- feeding ------------------------------------------------------------

    def feed(self, data):
        for b in data:
            if self.state == "text":
                self.byte(b)
            elif self.state == "esc":
                self.escape(b)
            elif self.state == "csi":
                self.seq.append(b)
                if 0x40 <= b <= 0x7E:
                    self.state = "text"
                    self.csi(bytes(self.seq))
            elif self.state == "string":  # OSC, DCS and the like, up to BEL or ST
                if b == 0x07:
                    self.state = "text"
                elif b == 0x1B:
                    self.state = "string_esc"
            elif self.state == "string_esc":
                self.state = "text" if b == 0x5C else "string"
            elif self.state == "charset":
                self.state = "text"

    def byte(self, b):
        if b == 0x1B:
            self.state = "esc"
        elif b == 0x0D:
            self.col, self.wrap_pending = 0, False
        elif b == 0x0A or b == 0x0B or b == 0x0C:
            self.line_feed()
        elif b == 0x08:
            self.col, self.wrap_pending = max(0, self.col - 1), False
        elif b == 0x09:
            self.col = min(self.cols - 1, (self.col // 8 + 1) * 8)
        elif b >= 0x20:
            if self.wrap_pending:
                self.col, self.wrap_pending = 0, False
                self.line_feed()
            self.grid[self.row][self.col] = chr(b) if b < 0x7F else "?"
            if self.col == self.cols - 1:
                self.wrap_pending = True
            else:
                self.col += 1

    def escape(self, b):
        self.state = "text"
        c = chr(b)
        if c == "[":
            self.state, self.seq = "csi", bytearray()
        elif c in "]PX^_":
            self.state = "string"
        elif c in "()*+":
            self.state = "charset"
        elif c == "7":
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
        for _ in range(n):
            del self.grid[top]
            self.grid.insert(bottom, self.blank())

    def scroll_down(self, top, bottom, n):
        for _ in range(n):
            del self.grid[bottom]
            self.grid.insert(top, self.blank())

    def csi(self, seq):
        final = chr(seq[-1])
        body = seq[:-1].decode("latin-1")
        private = body[:1] if body[:1] in "?>=<" else ""
        body = body[len(private):]
        params = [int(p) if p.isdigit() else 0 for p in body.split(";")] if body else []
        p1 = params[0] if params and params[0] else 1
        self.wrap_pending = False
        if private:
            if final in "hl" and (1049 in params or 47 in params or 1047 in params):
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
