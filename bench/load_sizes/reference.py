#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The reference for loading and normalizing a layout: Python's json and base64
# doing the same work (read and parse the file, decode every picture; for
# normalize also encode every picture again and write the document with two-space
# indentation). Prints the median of REPEAT runs of each, in milliseconds.
# Usage: reference.py REPEAT FILE...
import base64, json, os, statistics, sys, tempfile, time

def load(path):
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    pictures = {}
    for i, o in enumerate(doc.get("objects", [])):
        if o.get("type") == "image" and o.get("image_base64"):
            pictures[i] = base64.b64decode(o["image_base64"])
    return doc, pictures

def normalize(path, out):
    doc, pictures = load(path)
    for i, data in pictures.items():
        doc["objects"][i]["image_base64"] = base64.b64encode(data).decode("ascii")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=2, ensure_ascii=False)

def median_ms(step, repeat):
    times = []
    for _ in range(repeat):
        t = time.perf_counter()
        step()
        times.append((time.perf_counter() - t) * 1000)
    return statistics.median(times)

repeat = int(sys.argv[1])
fd, out = tempfile.mkstemp(suffix=".lumeva")
os.close(fd)
try:
    for path in sys.argv[2:]:
        name = os.path.basename(path)
        print("reference load      %-28s %9.1f ms" % (name, median_ms(lambda: load(path), repeat)))
        print("reference normalize %-28s %9.1f ms" % (name, median_ms(lambda: normalize(path, out), repeat)))
finally:
    os.remove(out)
