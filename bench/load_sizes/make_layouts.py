#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes layouts of given sizes into a folder, as the editor writes them:
#   photo-N.lumeva    one photo-like picture of about N MB of text and 20 other objects
#   pictures-N.lumeva pictures of 16 KB each, about N MB in all
#   objects-N.lumeva  small texts, rectangles and codes only, about N MB (N up to 40)
# Usage: make_layouts.py FOLDER SIZE_MB...
import base64, json, os, random, sys

def other(i):
    kinds = ["text", "rect", "qr", "barcode"]
    o = {"type": kinds[i % 4], "x": i * 11 % 290, "y": i * 5 % 120, "width": 40 + i % 50, "height": 20 + i % 30,
         "rotation": 0}
    if o["type"] == "text":
        o.update({"text": "Zeile %d" % i, "font_family": "sans", "font_size": 22, "line_spacing": 8, "bold": False,
                  "italic": False, "underline": False, "strike": False, "align": "left", "text_color": "black",
                  "background": "transparent"})
    elif o["type"] == "rect":
        o.update({"fill": "black", "stroke": "transparent", "stroke_width": 2})
    elif o["type"] == "qr":
        o.update({"content": "https://example.com/%d" % i, "background": "white", "invert": False})
    else:
        o.update({"content": "%012d" % i, "barcode_type": "CODE128", "text_size": 19, "show_text": True,
                  "background": "white", "invert": False})
    return o

def image(rng, size):
    data = bytearray(rng.getrandbits(8) for _ in range(min(size, 1 << 16)))
    data = (bytes(data) * (size // len(data) + 1))[:size]
    data = b"\xff\xd8" + data[2:]
    return {"type": "image", "x": 10, "y": 5, "width": 200, "height": 100, "rotation": 0,
            "image_base64": base64.b64encode(data).decode("ascii"), "background": "transparent", "invert": False,
            "flip_h": False, "flip_v": False}

def write(path, objects):
    doc = {"format": "lumeva-layout", "version": 2, "display": {"width": 296, "height": 128}, "objects": objects}
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=2, ensure_ascii=False)

def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(13)
    for mb in (float(a) for a in sys.argv[2:]):
        n = int(mb * 1e6)
        name = ("%g" % mb)
        write(os.path.join(folder, "photo-%s.lumeva" % name), [image(rng, n * 3 // 4)] + [other(i) for i in range(20)])
        write(os.path.join(folder, "pictures-%s.lumeva" % name),
              [image(rng, 16384) for _ in range(max(1, n // 22000))] + [other(i) for i in range(20)])
        # Object layouts stop at the reader's limit of values (about 45 MB of them).
        if mb <= 40:
            sample = [other(i) for i in range(100)]
            one = len(json.dumps({"objects": sample}, indent=2, ensure_ascii=False)) / 100
            write(os.path.join(folder, "objects-%s.lumeva" % name), [other(i) for i in range(max(1, int(n / one)))])

main()
