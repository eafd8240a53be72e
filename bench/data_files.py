"""The benchmark's test files, written once into bench/data (git-ignored).

Every file is generated from a fixed seed, so every machine measures the
same text. The writers work a chunk of lines at a time, so even the 400 MB
file takes only seconds.
"""

import os
import random

SEARCH_WORD = "zebrafinale"
REPLACE_WORD = "quux"
CHUNK = 100_000  # lines joined per write
SMALL_CHUNK = 10_000  # for the texts that stop at a size

# Lines of the regular text: 25, 100 and 400 MB.
SIZES = {"25": 400_000, "100": 1_600_000, "400": 6_400_000}
REGULAR_WORDS = ["alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf",
                 "hotel", "india", "juliet", "kilo", "lima", "mike", "november"]
REPLACE_EVERY = 4  # the regular text has the replace word on every fourth line

# Markers of the irregular and UTF-8 texts, so that checks can find a line.
MARK_PREFIX = "markline"
MARKED_LINE = 2000  # the line (from 0) the scroll workloads end on


def line_no(n):
    """The number that begins line n (from 0) of the regular and UTF-8 texts."""
    return "%06d " % n


def _publish(path, write):
    if os.path.exists(path):
        return path
    with open(path + ".tmp", "w", encoding="utf-8") as out:
        write(out)
    os.rename(path + ".tmp", path)
    return path


def regular(out, lines):
    """A line number and nine words in a fixed rotation; the replace word on
    every fourth line and the search word on the last."""
    n = len(REGULAR_WORDS)
    tails = []
    for r in range(n):
        w = [REGULAR_WORDS[(r + k) % n] for k in range(9)]
        plain = " ".join(w)
        w[3] = REPLACE_WORD
        tails.append((plain, " ".join(w)))
    for start in range(0, lines - 1, CHUNK):
        stop = min(start + CHUNK, lines - 1)
        out.write("".join(["%06d %s\n" % (i, tails[i % n][i % REPLACE_EVERY == 0])
                           for i in range(start, stop)]))
    i = lines - 1
    w = [REGULAR_WORDS[(i + k) % n] for k in range(9)]
    if i % REPLACE_EVERY == 0:
        w[3] = REPLACE_WORD
    w[5] = SEARCH_WORD
    out.write("%06d %s\n" % (i, " ".join(w)))


def vocabulary(rng, count):
    letters = "etaoinshrdlcumwfgypbvkjxqz"
    weights = [12, 9, 8, 8, 7, 7, 6, 6, 6, 4, 4, 3, 3, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1]
    words = set()
    while len(words) < count:
        words.add("".join(rng.choices(letters, weights, k=rng.randint(1, 12))))
    return sorted(words)


def irregular(out, size=25_000_000):
    """Lines of 0 to 200 bytes from a vocabulary of 5,000 made-up words, some
    indented or split by tabs, a few lines of tens of kilobytes; line
    MARKED_LINE starts with a marker word and the last line holds the search
    word."""
    rng = random.Random(21)
    vocab = vocabulary(rng, 5000)
    written, n = 0, 0
    long_at = set(rng.sample(range(10_000, 200_000), 5))
    while written < size:
        words = rng.choices(vocab, k=SMALL_CHUNK * 25)
        counts = rng.choices(range(25), k=SMALL_CHUNK)
        lines, at = [], 0
        for c in counts:
            line = " ".join(words[at:at + c])[:200]
            at += c
            if n == 0:
                line = "firstline " + line[:150]
            elif n == MARKED_LINE:
                line = "%s%d %s" % (MARK_PREFIX, n + 1, line[:150])
            elif n in long_at:
                line = " ".join(rng.choices(vocab, k=rng.randint(3000, 9000)))
            elif n % 9 == 0:
                line = "\t" + line[:190]
            elif n % 13 == 0:
                line = line.replace(" ", "\t", 2)
            lines.append(line)
            n += 1
        chunk = "\n".join(lines) + "\n"
        out.write(chunk)
        written += len(chunk)
    out.write("lastline %s %s\n" % (" ".join(rng.choices(vocab, k=5)), SEARCH_WORD))


UTF8_WORDS = [
    "café", "naïve", "Straße", "größer", "façade", "smörgåsbord", "jalapeño", "œuvre",
    "λόγος", "θάλασσα", "ψυχή", "Ἀθῆναι", "москва", "книга", "щётка", "любовь", "Україна",
    "東京", "漢字", "日本語", "中文", "한국어", "ひらがな", "カタカナ", "שלום", "مرحبا",
    "नमस्ते", "ไทย", "Ελλάδα", "€uro", "✓done", "→next", "😀", "🚀", "ascii", "plain",
]


def utf8_text(out, size=25_000_000):
    """A line number and words of Latin, Greek, Cyrillic, CJK, Hangul, kana,
    Hebrew, Arabic, Devanagari and Thai script and emoji, each line under 70
    columns wide."""
    rng = random.Random(8)
    tails = []
    for _ in range(997):
        line, width = [], 0
        while True:
            w = rng.choice(UTF8_WORDS)
            cols = sum(2 if ord(c) > 0x1100 and (0x2E80 <= ord(c) <= 0xFFFF or ord(c) > 0x1F000)
                       else 1 for c in w)
            if width + cols + 1 > 62:
                break
            line.append(w)
            width += cols + 1
        tails.append(" ".join(line))
    written, n = 0, 0
    while written < size:
        chunk = "".join(["%06d %s\n" % (i, tails[i % len(tails)])
                         for i in range(n, n + SMALL_CHUNK)])
        out.write(chunk)
        written += len(chunk.encode("utf-8"))
        n += SMALL_CHUNK


def paragraph(out, size=1 << 20):
    """One paragraph of 1 MiB in short lines of words (for refilling)."""
    rng = random.Random(5)
    vocab = vocabulary(rng, 2000)
    written = 0
    while written < size:
        line = " ".join(rng.choices(vocab, k=rng.randint(2, 5)))
        out.write(line + "\n")
        written += len(line) + 1


def word_line(out, size=1 << 20):
    """One line of 1 MiB of words, every tenth the replace word."""
    rng = random.Random(6)
    vocab = vocabulary(rng, 2000)
    words, written, i = [], 0, 0
    while written < size:
        w = REPLACE_WORD if i % 10 == 9 else rng.choice(vocab)
        words.append(w)
        written += len(w) + 1
        i += 1
    out.write(" ".join(words) + " endofline\n")


def make_data(data_dir, sizes):
    """Writes the files that are missing and returns their paths by key."""
    os.makedirs(data_dir, exist_ok=True)
    paths = {}
    for size in sizes:
        name = "big.txt" if size == "25" else "big%s.txt" % size
        paths["big" + size] = _publish(os.path.join(data_dir, name),
                                       lambda out, n=SIZES[size]: regular(out, n))
    paths["long"] = _publish(os.path.join(data_dir, "long.txt"), lambda out: out.write(
        ("0123456789abcdef" * 65535) + "0123456789abcxyz\n"))
    paths["irregular"] = _publish(os.path.join(data_dir, "irregular.txt"), irregular)
    paths["utf8"] = _publish(os.path.join(data_dir, "utf8.txt"), utf8_text)
    paths["paragraph"] = _publish(os.path.join(data_dir, "paragraph.txt"), paragraph)
    paths["wordline"] = _publish(os.path.join(data_dir, "wordline.txt"), word_line)
    return paths
