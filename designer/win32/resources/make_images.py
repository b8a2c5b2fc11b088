#!/usr/bin/env python3
"""Draws the designer's two built-in pictures and writes them beside this script.

  app.ico        the program icon "APP": a small figure on a rounded tile,
                 32 x 32 and 16 x 16, 32-bit colour with alpha
  btn_check.png  the dress tiles' check image "BTN_CHECK": 11 x 33, 24-bit
                 RGB, three 11 x 11 boxes one above the other (not marked,
                 marked, third state)

Both files are committed; run this script again only to change them.
Standard library only, deterministic output.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def png_rgb(width, height, rows):
    """rows: list of rows, each a list of (r, g, b)."""
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def check_box(state):
    """One 11 x 11 box; state 0 empty, 1 ticked, 2 third state."""
    white, edge, dark = (255, 255, 255), (176, 188, 204), (32, 48, 128)
    strong, fill = (32, 64, 224), (160, 172, 196)
    box = [[white] * 11 for _ in range(11)]
    for i in range(11):
        box[0][i] = box[i][0] = edge
        box[10][i] = box[i][10] = (224, 228, 236)
    if state == 2:
        for y in range(11):
            for x in range(11):
                on_frame = x in (0, 10) or y in (0, 10)
                box[y][x] = strong if on_frame else fill
    if state in (1, 2):
        # A tick: down from (2, 5) to (4, 7), then up to (8, 3), two pixels thick.
        for x, y in [(2, 5), (3, 6), (4, 7), (5, 6), (6, 5), (7, 4), (8, 3)]:
            box[y][x] = dark
            box[y + 1][x] = dark
    return box


def icon_pixels(size):
    """BGRA rows, top row first: a rounded blue tile with a pale figure."""
    s = size / 32.0
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            fx, fy = (x + 0.5) / s, (y + 0.5) / s
            # Rounded tile 2..30 with corner radius 6.
            cx = min(max(fx, 8.0), 24.0)
            cy = min(max(fy, 8.0), 24.0)
            inside_tile = (fx - cx) ** 2 + (fy - cy) ** 2 <= 36.0 and 2 <= fx <= 30 and 2 <= fy <= 30
            head = (fx - 16) ** 2 + (fy - 11) ** 2 <= 20.0
            body = (fx - 16) ** 2 / 81.0 + (fy - 26) ** 2 / 64.0 <= 1.0 and fy <= 28
            hair = (fx - 16) ** 2 + (fy - 9.5) ** 2 <= 26.0 and fy < 10
            if not inside_tile:
                row.append((0, 0, 0, 0))
            elif hair:
                row.append((40, 60, 150, 255))
            elif head:
                row.append((200, 220, 250, 255))
            elif body:
                row.append((120, 90, 230, 255))
            else:
                blue = int(200 - fy * 2)
                row.append((blue, 120, 40, 255))
        rows.append(row)
    return rows


def ico(sizes):
    images = []
    for size in sizes:
        rows = icon_pixels(size)
        xor = b"".join(bytes(c for px in row for c in px) for row in reversed(rows))
        mask_pitch = ((size + 31) // 32) * 4
        mask = b""
        for row in reversed(rows):
            bits = bytearray(mask_pitch)
            for x, px in enumerate(row):
                if px[3] == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bytes(bits)
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        images.append((size, header + xor + mask))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


def main():
    rows = []
    for state in range(3):
        rows.extend(check_box(state))
    with open(os.path.join(HERE, "btn_check.png"), "wb") as f:
        f.write(png_rgb(11, 33, rows))
    with open(os.path.join(HERE, "app.ico"), "wb") as f:
        f.write(ico([32, 16]))


if __name__ == "__main__":
    main()
