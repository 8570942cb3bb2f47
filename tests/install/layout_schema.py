#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The JSON Schema of the layout file against the layouts of the tests.

  layout_schema.py check SCHEMA LUMEVA_CLI CORPUS_DIR [LAYOUT...]
      the schema is a valid draft 2020-12 schema; every layout of the corpus and
      each LAYOUT follows it, except the corpus files that exist to be repaired,
      which it must refuse; what `lumeva-cli normalize` writes of every one of
      them follows it; and a table of entries the reader would repair is refused.
  layout_schema.py validate SCHEMA FILE...
      each FILE follows the schema.

Exit 77 when python3-jsonschema is missing.
"""
import json
import os
import subprocess
import sys
import tempfile

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema is missing (scripts/install-deps.sh)")
    sys.exit(77)

# Corpus files that the reader repairs, and the first fault each one holds.
NEEDS_REPAIR = {
    "all_types.lumeva": "a flag written as the number 1",
    "many_empty_entries.lumeva": "entries without a type",
    "number_overflow.json": "not JSON",
    "numbers_out_of_range.lumeva": "a width below 1 and an infinite position",
    "texts_growing_sizes_slow_under_asan.lumeva": "keys the reader does not know",
}

# One fault each, in an otherwise valid document (None: the key left out).
REFUSED = [
    ("another format", {"format": "other"}),
    ("no format", {"format": None}),
    ("a display of width 0", {"display": {"width": 0, "height": 128}}),
    ("an unknown type", {"objects": [{"type": "circle"}]}),
    ("a type with blanks", {"objects": [{"type": " qr "}]}),
    ("a rotation of 360", {"objects": [{"type": "rect", "rotation": 360}]}),
    ("a position as text", {"objects": [{"type": "rect", "x": "4"}]}),
    ("a fractional size", {"objects": [{"type": "rect", "width": 2.5}]}),
    ("a colour in capitals", {"objects": [{"type": "rect", "fill": "Black"}]}),
    ("a flag as text", {"objects": [{"type": "barcode", "show_text": "false"}]}),
    ("an unknown barcode type", {"objects": [{"type": "barcode", "barcode_type": "upc"}]}),
    ("a key of another type", {"objects": [{"type": "qr", "font_size": 20}]}),
    ("a threshold of 255", {"objects": [{"type": "image", "threshold": 255}]}),
    ("an unknown dither", {"objects": [{"type": "image", "dither": "random"}]}),
    ("a font size of 0", {"objects": [{"type": "text", "fontSize": 0}]}),
    ("a box width of 0", {"objects": [{"type": "text", "box_width": 0, "box_height": 20}]}),
    ("a box on a rectangle", {"objects": [{"type": "rect", "box_width": 40, "box_height": 20}]}),
    ("an unknown vertical alignment", {"objects": [{"type": "text", "valign": "center"}]}),
    ("an unknown fit", {"objects": [{"type": "text", "fit": "grow"}]}),
]


def validator(schema_path):
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    return jsonschema.Draft202012Validator(schema)


def faults(v, path):
    """The schema's objections to the file, or a reason it is no JSON."""
    try:
        with open(path, encoding="utf-8") as f:
            document = json.load(f)
    except (ValueError, UnicodeDecodeError) as e:
        return [f"no JSON: {e}"]
    return [f"/{'/'.join(map(str, e.absolute_path))}: {e.message[:200]}" for e in v.iter_errors(document)]


def check(schema_path, cli, corpus_dir, extra):
    v = validator(schema_path)
    failures = []
    corpus = sorted(os.path.join(corpus_dir, n) for n in os.listdir(corpus_dir))
    for name in NEEDS_REPAIR:
        if not os.path.exists(os.path.join(corpus_dir, name)):
            failures.append(f"{name} is no longer in the corpus: drop it from NEEDS_REPAIR")
    with tempfile.TemporaryDirectory(prefix="lumeva-schema-") as tmp:
        for i, path in enumerate(corpus + list(extra)):
            name = os.path.basename(path)
            found = faults(v, path)
            if path in extra or name not in NEEDS_REPAIR:
                failures += [f"{name}{f}" for f in found]
            elif not found:
                failures.append(f"{name} follows the schema, though it holds {NEEDS_REPAIR[name]}")
            out = os.path.join(tmp, f"{i}.lumeva")
            run = subprocess.run([cli, "normalize", path, "-o", out], capture_output=True, text=True)
            if run.returncode == 0:
                failures += [f"normalize {name}: {f}" for f in faults(v, out)]
            elif not name.endswith(".json"):
                failures.append(f"normalize {name} failed: {run.stderr.strip()}")
    base = {"format": "lumeva-layout", "version": 2, "display": {"width": 296, "height": 128}, "objects": []}
    if list(v.iter_errors(base)):
        failures.append("the empty layout does not follow the schema")
    for what, change in REFUSED:
        document = {k: w for k, w in {**base, **change}.items() if w is not None}
        if v.is_valid(document):
            failures.append(f"the schema takes {what}")
    for f in failures:
        print("FAIL:", f, file=sys.stderr)
    if failures:
        return 1
    print(f"{len(corpus) + len(extra)} layouts and their normalized forms checked, {len(REFUSED)} faults refused")
    return 0


def validate(schema_path, files):
    v = validator(schema_path)
    bad = 0
    for path in files:
        for f in faults(v, path):
            print(f"FAIL: {path}{f}", file=sys.stderr)
            bad = 1
    return bad


if __name__ == "__main__":
    args = sys.argv[1:]
    if len(args) >= 4 and args[0] == "check":
        sys.exit(check(args[1], args[2], args[3], args[4:]))
    if len(args) >= 3 and args[0] == "validate":
        sys.exit(validate(args[1], args[2:]))
    print(__doc__, file=sys.stderr)
    sys.exit(2)
