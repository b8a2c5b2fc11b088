#!/usr/bin/python3
"""figtool export with options, checked from outside the program.

    sprite_manifest_check.py FIGTOOL SAMPLEGEN SCHEMA WORK

Generates the sample data and its demo design, exports it with several
option sets, validates every sprites.json against the JSON Schema (Debian's
python3-jsonschema) and, for each trimmed export, draws every picture at its
box on a transparent canvas of the manifest's size: the result must be the
picture of the same export without trimming, pixel for pixel. The PNG files
are read by the small decoder below, not by the program's own code.
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import zlib

import jsonschema


def fail(text):
    print("FAIL: " + text)
    sys.exit(1)


def read_png(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(path + ": not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        fail("%s: depth %d colour type %d interlace %d not read here" % (path, depth, colour, interlace))
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        prev = line
        if bpp == 3:
            line = bytearray(b"".join(bytes(line[i:i + 3]) + b"\xff" for i in range(0, stride, 3)))
        rows.append(bytes(line))
    return width, height, rows


def on_disk(folder, relative):
    """The manifest's file in the folder: named in UTF-8, or in Shift-JIS
    where the build writes the designer's bytes unchanged."""
    parts = relative.split("/")
    path = os.path.join(folder, *parts)
    if os.path.exists(path):
        return path
    return os.path.join(os.fsencode(folder), *[x.encode("cp932") for x in parts])


def file_name(raw):
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError:
        return raw.decode("cp932")


def place(width, height, picture, box):
    """The picture drawn at the box's corner on a transparent canvas."""
    w, h, rows = picture
    x, y, bw, bh = box
    if (w, h) != (bw, bh):
        fail("picture is %d x %d, its box %r" % (w, h, box))
    if x + bw > width or y + bh > height:
        fail("box %r leaves the %d x %d canvas" % (box, width, height))
    canvas = [bytearray(4 * width) for _ in range(height)]
    for r in range(bh):
        canvas[y + r][4 * x:4 * (x + bw)] = rows[r]
    return [bytes(r) for r in canvas]


def export(tool, work, name, flags):
    out = os.path.join(work, name)
    run = subprocess.run([tool, "export", os.path.join(work, "demo.tav"), "--data", work, "--out", out] + flags,
                         capture_output=True)
    if run.returncode != 0:
        fail("figtool export %s: exit %d\n%s" % (" ".join(flags), run.returncode, run.stderr.decode()))
    return out


def manifest_of(out, layout):
    if layout == "flat":
        folder = out
    else:
        subs = [d for d in os.listdir(out) if os.path.isdir(os.path.join(out, d))]
        if len(subs) != 1:
            fail("%s: expected one character folder, found %r" % (out, subs))
        folder = os.path.join(out, subs[0])
    path = os.path.join(folder, "sprites.json")
    if not os.path.exists(path):
        fail(path + " was not written")
    with open(path, "rb") as f:
        return folder, json.loads(f.read().decode("utf-8"))


def main():
    tool, gen, schema_path, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    if subprocess.run([gen, os.path.join(work, "data"), "--no-preview"]).returncode != 0:
        fail("samplegen failed")
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)
    validator = validator_class(schema)

    # Each trimmed export beside the same export untrimmed.
    cases = [
        (["--scale", "50"], ["--trim", "character", "--scale", "50"], "host", "character"),
        (["--manifest"], ["--trim", "picture"], "host", "picture"),
        (["--scale", "33", "--layout", "flat", "--expressions", "niko,naki"],
         ["--trim", "picture", "--scale", "33", "--layout", "flat", "--expressions", "niko,naki"], "flat", "picture"),
        (["--scale", "25", "--dresses", "frill"], ["--trim", "character", "--scale", "25", "--dresses", "frill"],
         "host", "character"),
    ]
    checked = 0
    for n, (plain_flags, trim_flags, layout, trim) in enumerate(cases):
        plain_folder, plain = manifest_of(export(tool, work, "plain%d" % n, plain_flags), layout)
        trim_folder, trimmed = manifest_of(export(tool, work, "trim%d" % n, trim_flags), layout)
        for m in (plain, trimmed):
            errors = sorted(validator.iter_errors(m), key=lambda e: list(e.path))
            if errors:
                fail("%s: %s" % (" ".join(trim_flags), "; ".join(e.message for e in errors)))
        if trimmed["trim"] != trim or trimmed["layout"] != layout or plain["trim"] != "none":
            fail("manifest says trim %s layout %s" % (trimmed["trim"], trimmed["layout"]))
        if plain["canvas"] != trimmed["canvas"] or len(plain["pictures"]) != len(trimmed["pictures"]):
            fail("untrimmed and trimmed exports differ in canvas or count")
        if not trimmed["pictures"]:
            fail("no picture listed")
        width, height = trimmed["canvas"]
        boxes = set()
        for p, t in zip(plain["pictures"], trimmed["pictures"]):
            if p["file"] != t["file"] or p["dress"] != t["dress"] or p["expression"] != t["expression"]:
                fail("pictures listed in another order: %r %r" % (p, t))
            if p["box"] != [0, 0, width, height]:
                fail("untrimmed box %r" % p["box"])
            whole = read_png(on_disk(plain_folder, p["file"]))
            if whole[:2] != (width, height):
                fail("%s is %d x %d, the canvas %d x %d" % (p["file"], whole[0], whole[1], width, height))
            cut = read_png(on_disk(trim_folder, t["file"]))
            if place(width, height, cut, t["box"]) != whole[2]:
                fail("%s placed at %r is not the untrimmed picture" % (t["file"], t["box"]))
            if cut[:2] == (width, height):
                fail("%s was not trimmed" % t["file"])
            boxes.add(tuple(t["box"]))
            checked += 1
        if trim == "character" and len(boxes) != 1:
            fail("trim character gave %d boxes" % len(boxes))
        listed = sorted(t["file"] for t in trimmed["pictures"])
        top = os.fsencode(trim_folder)
        written = sorted(file_name(os.path.relpath(os.path.join(r, f), top)).replace(os.sep, "/")
                         for r, _, fs in os.walk(top) for f in fs if f.endswith(b".png"))
        if listed != written:
            fail("files %r, manifest %r" % (written, listed))
    shutil.rmtree(work, ignore_errors=True)
    print("sprite_manifest_check: %d trimmed pictures placed back pixel for pixel" % checked)


main()
