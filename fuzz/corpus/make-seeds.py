#!/usr/bin/env python3
"""Writes the fuzz seeds in save_reader/ and save_folder/ (run from anywhere:
`python3 fuzz/corpus/make-seeds.py`; `--check` only compares and exits 1 on a difference).

The records are laid out field by field here, independently of the game's writer, as the
save tests lay them out: little-endian 32-bit integers and floats, one-byte bools, strings
as a 7-bit-group length and UTF-8 bytes; a checked file ends in the 12-byte trailer (the
mark C1 FE 41 52, the record's length, the CRC-32 of everything before the CRC).

save_reader/ holds single records for fuzz_save_reader. save_folder/ holds inputs for
fuzz_save_folder: byte 0, bit i: file i is present (save.bin, save.bin.tmp, save.bin.bak,
save.bin.bak.tmp); byte 1, bit i: the target appends a correct trailer to file i; then for
each present file a 2-byte little-endian length and its bytes.
"""

import dataclasses
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
LOWEST_FLOAT = -3.4028234663852886e38  # a volume the file does not carry


def length(n):
    out = bytearray()
    while n >= 0x80:
        out.append((n & 0x7F) | 0x80)
        n >>= 7
    out.append(n)
    return bytes(out)


def text(s):
    b = s if isinstance(s, bytes) else s.encode("utf-8")
    return length(len(b)) + b


def i32(v):
    return struct.pack("<i", v)


def f32(v):
    return struct.pack("<f", v)


@dataclasses.dataclass
class Record:
    """The fields of a record with distinctive values; build() lays out those that
    `version` carries, in file order, then `tail`."""

    version: int = 12
    coins: int = 1234
    consumables: list = dataclasses.field(default_factory=lambda: [(1, 2), (4, 1)])
    characters: list = dataclasses.field(default_factory=lambda: ["Alley Tom", "Rascal Raccoon"])
    used_character: int = 1
    accessories: list = dataclasses.field(default_factory=lambda: ["Alley Tom:Party Hat"])
    themes: list = dataclasses.field(default_factory=lambda: ["Day", "Night"])
    used_theme: int = 1
    premium: int = 17
    highscores: list = dataclasses.field(default_factory=lambda: [("Ann", 900), ("Bob", 450)])
    missions: list = dataclasses.field(
        default_factory=lambda: [(1, 250.0, 2000.0, 2), (4, 3.0, 5.0, 2), (0, 0.0, 1500.0, 3)])
    previous_name: str = "Zed"
    licence_accepted: bool = True
    volumes: tuple = (-6.5, -12.25, 0.0)
    ftue_level: int = 2
    rank: int = 3
    tutorial_done: bool = True
    tail: bytes = b""

    def build(self):
        b = bytearray(i32(self.version) + i32(self.coins))
        b += i32(len(self.consumables))
        for kind, count in self.consumables:
            b += i32(kind) + i32(count)

        def strings(items):
            return i32(len(items)) + b"".join(text(s) for s in items)

        b += strings(self.characters) + i32(self.used_character)
        b += strings(self.accessories)
        b += strings(self.themes) + i32(self.used_theme)
        b += i32(self.premium)
        b += i32(len(self.highscores))
        for name, score in self.highscores:
            b += text(name) + i32(score)
        b += i32(len(self.missions))
        for kind, progress, most, reward in self.missions:
            b += i32(kind) + f32(progress) + f32(most) + i32(reward)
        if self.version >= 7:
            b += text(self.previous_name)
        if self.version >= 8:
            b += bytes([self.licence_accepted])
        if self.version >= 9:
            b += b"".join(f32(v) for v in self.volumes)
        if self.version >= 10:
            b += i32(self.ftue_level) + i32(self.rank)
        if self.version >= 12:
            b += bytes([self.tutorial_done])
        return bytes(b) + self.tail


# The record a first start writes (the two missions its random draw gives).
FIRST_START = Record(coins=0, consumables=[], characters=["Alley Tom"], used_character=0,
                     accessories=[], themes=["Day"], used_theme=0, premium=0, highscores=[],
                     missions=[(1, 0.0, 3000.0, 3), (3, 0.0, 30.0, 2)], previous_name="Alley Tom",
                     licence_accepted=False, volumes=(LOWEST_FLOAT,) * 3, ftue_level=0, rank=0,
                     tutorial_done=False).build()
FULL = Record().build()


def with_trailer(record):
    b = record + bytes([0xC1, 0xFE, 0x41, 0x52]) + struct.pack("<I", len(record))
    return b + struct.pack("<I", zlib.crc32(b))


def folder(files):
    """`files`: four entries, None or (bytes, whether the target appends a trailer)."""
    present = sum(1 << i for i, f in enumerate(files) if f is not None)
    trailed = sum(1 << i for i, f in enumerate(files) if f is not None and f[1])
    out = bytearray([present, trailed])
    for f in files:
        if f is not None:
            out += struct.pack("<H", len(f[0])) + f[0]
    return bytes(out)


def cut_inside_second_character(record):
    # One byte short of the end of the second character's name.
    start = record.index(b"Rascal Raccoon")
    return record[: start + len("Rascal Raccoon") - 1]


def spoiled_checksum(record):
    b = bytearray(with_trailer(record))
    b[5] ^= 0x08  # a bit of the fishbone count flipped after the checksum was taken
    return bytes(b)


def seeds():
    old_raccoon = ["Alley Tom", "Rascal Racoon"]  # the spelling versions up to 10 saved
    reader = {
        "full-v12": FULL,
        "first-start": FIRST_START,
        "v5-too-old": Record(version=5).build(),
        "v6": Record(version=6).build(),
        "v7": Record(version=7).build(),
        "v9": Record(version=9).build(),
        "v10-racoon": Record(version=10, characters=old_raccoon).build(),
        "v11": Record(version=11, characters=old_raccoon[1:], used_character=0).build(),
        "v13-with-tail": Record(version=13, tail=bytes.fromhex("deadbeef")).build(),
        "duplicate-kinds": Record(consumables=[(1, 2), (1, 5), (3, 0)]).build(),
        "unknown-mission": Record(missions=[(9, 1.0, 2.0, 3), (2, 10.0, 50.0, 2)]).build(),
        "bad-utf8": Record(characters=[b"Tom\xff\xc0\xed\xa0\x80"], used_character=0).build(),
        "long-names": Record(characters=["\u00e9\u20ac\U0001F431" * 40],
                             highscores=[("x" * 200, 5)] * 10).build(),
        "truncated": cut_inside_second_character(FULL),
        "huge-count": i32(12) + i32(0) + i32(0x7FFFFFFF),
    }
    old = i32(5) + FULL[4:]  # a whole record whose version field says 5
    save_folder = {
        "first-start": folder([None] * 4),
        "good-save-and-backup": folder([(FULL, True), None, (FIRST_START, True), None]),
        "cut-save-good-backup": folder([(FULL[:40], False), None, (FULL, True), None]),
        "cut-save-complete-temp": folder([(FULL[:40], False), (FIRST_START, True), (FULL, True), None]),
        "missing-save-cut-temp-backup": folder([None, (FULL[:60], False), (FIRST_START, True), None]),
        "checksum-mismatch": folder([(spoiled_checksum(FULL), False), None,
                                     (with_trailer(FIRST_START), False), None]),
        "old-save-backup": folder([(old, False), None, (FULL, False), None]),
        "all-damaged-backup-copy": folder([(FULL[:30], False), (FULL[:10], False), (FULL[:2], False),
                                           (FIRST_START, True)]),
    }
    return {"save_reader": reader, "save_folder": save_folder}


def main():
    check = "--check" in sys.argv[1:]
    differ = []
    for sub, files in seeds().items():
        os.makedirs(os.path.join(HERE, sub), exist_ok=True)
        for name, data in files.items():
            path = os.path.join(HERE, sub, name)
            if check:
                try:
                    with open(path, "rb") as f:
                        same = f.read() == data
                except OSError:
                    same = False
                if not same:
                    differ.append(os.path.join(sub, name))
            else:
                with open(path, "wb") as f:
                    f.write(data)
    for d in differ:
        print("make-seeds: differs from what the script writes: " + d)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
