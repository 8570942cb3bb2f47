#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a table of layout files that loading must treat alike in every build:
# pictures of each format and under both keys, texts of every kind of Unicode
# (escaped, raw, broken), numbers out of range, other displays, repeated keys,
# entries that are no objects, and files that must be refused with a message.
# Pictures are taken from PICTURE_FOLDER (the fuzz corpus of pictures).
# Usage: make_cases.py FOLDER PICTURE_FOLDER
import base64, json, os, random, struct, sys, zlib

HEAD = '{"format": "lumeva-layout", "version": 2, "display": {"width": 296, "height": 128}, "objects": ['


def write(folder, name, text):
    data = text.encode("utf-8", "surrogatepass") if isinstance(text, str) else text
    with open(os.path.join(folder, name + ".lumeva"), "wb") as f:
        f.write(data)


def layout(objects, **root):
    doc = {"format": "lumeva-layout", "version": 2, "display": {"width": 296, "height": 128}}
    doc.update(root)
    doc["objects"] = objects
    return json.dumps(doc, indent=2, ensure_ascii=False)


def noise_png(width, height, seed):
    # A grey PNG of noise over a gradient: big as a photo, drawn as a real picture.
    rng = random.Random(seed)
    rows = b"".join(b"\0" + bytes((x + y + rng.randrange(64)) & 0xFF for x in range(width)) for y in range(height))
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 1)) + chunk(b"IEND", b""))


def picture(data, key="image_base64", **more):
    o = {"type": "image", "x": 10, "y": 5, "width": 120, "height": 60, "rotation": 0,
         key: base64.b64encode(data).decode("ascii") if isinstance(data, bytes) else data}
    o.update(more)
    return o


def text(t, **more):
    o = {"type": "text", "x": 4, "y": 4, "width": 200, "height": 40, "text": t, "font_size": 20}
    o.update(more)
    return o


def main():
    folder, pictures = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)

    # Every picture format of the corpus, with the options a picture has.
    objects = []
    dithers = [{}, {"dither": "floyd_steinberg"}, {"dither": "ordered", "threshold": 90}, {"invert": True},
               {"flip_h": True, "flip_v": True}, {"imageBase64": None}]
    for i, name in enumerate(sorted(os.listdir(pictures))):
        with open(os.path.join(pictures, name), "rb") as f:
            data = f.read()
        more = dict(dithers[i % len(dithers)])
        key = "imageBase64" if more.pop("imageBase64", 0) is None else "image_base64"
        objects.append(picture(data, key, x=(i * 37) % 250, y=(i * 17) % 100, **more))
    write(folder, "pictures_formats", layout(objects))

    # Pictures long enough to be read beside the JSON, beside short ones, under
    # both keys, one written with escaped slashes, broken ones kept as text.
    big = noise_png(600, 300, 1)
    b64 = base64.b64encode(big).decode("ascii")
    write(folder, "pictures_long", layout([
        picture(big), picture(big, "imageBase64", x=150), picture(noise_png(20, 10, 2), y=70),
        picture("kein Base64 " * 800, x=40), picture(b64[:-3], x=60), picture("", x=80),
        picture(b64, "image_base64", imageBase64=b64[: len(b64) // 2]),
        {"type": "image", "image_base64": 5}, {"type": "image", "image_base64": [b64[:100]]}]))
    raw = layout([picture(big), text("nach dem Bild")])
    escaped = b64.replace("/", "\\/")
    write(folder, "pictures_escaped", raw.replace(b64, escaped, 1))
    write(folder, "pictures_broken_lines", raw.replace(b64, "\\n".join(b64[i:i + 76] for i in range(0, len(b64), 76)), 1))
    write(folder, "pictures_key_in_text", layout([text('"image_base64": "' + b64[:5000] + '"'), picture(big)]))

    # Unicode: raw and escaped, pairs, controls, marks, right-to-left, wide glyphs.
    write(folder, "unicode_texts", layout([
        text("Grüße, Straße, Ærø, Œuvre"), text("Ｆｕｌｌ　ｗｉｄｔｈ 漢字かな"), text("e\u0301 a\u0308 combining"),
        text("\u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627"), text("😀 👍🏽 👨‍👩‍👧 🇩🇪"),
        text("tab\there\nline\r\nend\u0001\u001f\u007f\u0085\u2028\u2029"), text("\u00a0\u200b\u200d\ufeff\ufffd"),
        text("quote \" backslash \\ slash /"), {"type": "qr", "content": "ÄÖÜ 😀 https://example.com/ä"},
        {"type": "barcode", "content": "Ä12345", "barcode_type": "CODE128"},
        {"type": "text", "text": "ok", "font_family": "serif", "align": "center", "text_color": "white",
         "background": "black", "Schlüssel 😀": "unbekannt"}]))
    write(folder, "unicode_escaped", HEAD + r'''
      {"type": "text", "text": "\u00e4\u00f6\u00fc \ud83d\ude00 \u0000 nul \u001b esc \/ \b\f"},
      {"type": "text", "text": "\uD83D\uDE00 upper-case escapes \u20AC"},
      {"type": "te\u0078t", "te\u0078t": "escaped key"}]}''')
    write(folder, "unicode_lone_low_surrogate", HEAD + r'{"type": "text", "text": "\udc00"}]}')
    write(folder, "unicode_lone_high_surrogate", HEAD + r'{"type": "text", "text": "\ud800 x"}]}')
    write(folder, "unicode_raw_surrogate", (HEAD + '{"type": "text", "text": "').encode() + b"\xed\xa0\x80" + b'"}]}')
    write(folder, "unicode_invalid_bytes", (HEAD + '{"type": "text", "text": "').encode() + b"\xff\xfe\xc3" + b'"}]}')
    write(folder, "unicode_overlong", (HEAD + '{"type": "text", "text": "').encode() + b"\xc0\xaf" + b'"}]}')
    write(folder, "unicode_bad_escape", HEAD + r'{"type": "text", "text": "\x41"}]}')

    # Numbers: out of range, fractions, signs, strings and booleans for numbers.
    write(folder, "numbers", HEAD + '''
      {"type": "rect", "x": 1e400, "y": -1e400, "width": 2.5, "height": 3.5, "stroke_width": -0.0},
      {"type": "rect", "x": 18446744073709551616, "y": -9223372036854775809, "width": 1E2, "height": 0.49999999999999994},
      {"type": "rect", "x": "12", "y": true, "width": null, "height": [], "rotation": 45.5},
      {"type": "text", "text": "n", "font_size": 1e-400, "line_spacing": 123456789012345678901234567890, "rotation": -90},
      {"type": "barcode", "content": "123", "text_size": 9007199254740993, "show_text": 0},
      {"type": "rect", "x": 0.1e1, "y": 1.0e+2, "width": 12e-1, "height": 5}]}''')
    write(folder, "numbers_token_errors", HEAD + '{"type": "rect", "x": 01}]}')
    write(folder, "numbers_minus_only", HEAD + '{"type": "rect", "x": -}]}')

    # Other displays, rescaled to the tag; sides that are no sizes fall back.
    objs = [{"type": "rect", "x": 10, "y": 20, "width": 30, "height": 40, "stroke_width": 3},
            text("skaliert", font_size=30, line_spacing=10), {"type": "barcode", "content": "12345670", "text_size": 20}]
    for name, display in [("display_double", {"width": 592, "height": 256}), ("display_small", {"width": 100, "height": 50}),
                          ("display_odd", {"width": 0, "height": -3}), ("display_text", {"width": "592", "height": 1e400}),
                          ("display_not_object", [592, 256])]:
        write(folder, name, layout(objs, display=display))

    # Structure: repeated keys, entries that are no objects, unknown members, aliases.
    write(folder, "structure_repeated_keys", '''{"format": "lumeva-layout", "objects": [{"type": "rect", "x": 1}],
      "display": {"width": 296, "width": 592, "height": 128},
      "objects": [{"type": "rect", "x": 5, "x": 7, "type": "text", "text": "zweimal", "text": "letzter"}]}''')
    write(folder, "structure_odd_entries", HEAD + '''1, "text", null, [], [{"type": "rect"}], {},
      {"type": "circle"}, {"type": "RECT"}, {"type": 3}, {"no": "type"},
      {"type": "rect", "fillMode": "white", "strokeMode": "black", "strokeWidth": 4, "extra": {"a": [1, {"b": null}]}},
      {"type": "text", "fontFamily": "mono", "fontSize": 12, "lineSpacing": 2, "textColor": "white", "backgroundMode": "black"},
      {"type": "image", "flipHorizontal": true, "flipVertical": true},
      {"type": "barcode", "barcodeType": "EAN13", "textSize": 7, "showText": false, "content": "4006381333931"}]}''')
    write(folder, "structure_extra_root", '{"objects": [{"type": "rect"}], "version": 99, "x": {"deep": [[[]]]}, '
          '"format": "lumeva-layout", "name": "Ä"}')
    write(folder, "structure_objects_not_array", '{"format": "lumeva-layout", "objects": {"type": "rect"}}')
    write(folder, "structure_no_objects", '{"format": "lumeva-layout"}')
    write(folder, "structure_empty_objects", '{"format": "lumeva-layout", "objects": []}')
    write(folder, "structure_deep_unknown", HEAD + '{"type": "rect", "u": ' + "[" * 150 + "]" * 150 + "}]}")

    # Files to refuse, each with its own message.
    write(folder, "error_empty", "")
    write(folder, "error_spaces", "  \n\t ")
    write(folder, "error_bom", "\ufeff" + layout([]))
    write(folder, "error_truncated", layout([text("abgeschnitten")])[:-7])
    write(folder, "error_truncated_string", HEAD + '{"type": "text", "text": "offen')
    write(folder, "error_trailing", layout([]) + " x")
    write(folder, "error_trailing_comma", HEAD + '{"type": "rect"},]}')
    write(folder, "error_comment", "// Kommentar\n" + layout([]))
    write(folder, "error_line_column", HEAD + '\n  {"type": "rect",\n   "x": 1,\n   "y": tru}]}')
    write(folder, "error_control_in_string", HEAD + '{"type": "text", "text": "a\tb"}]}')
    write(folder, "error_root_array", "[1, 2]")
    write(folder, "error_root_text", '"lumeva-layout"')
    write(folder, "error_format", layout([], format="andere"))
    write(folder, "error_no_format", '{"objects": []}')
    write(folder, "error_format_number", '{"format": 1, "objects": []}')
    write(folder, "error_too_deep", HEAD + '{"type": "rect", "u": ' + "[" * 250 + "]" * 250 + "}]}")
    write(folder, "error_too_deep_root", "[" * 100000 + "]" * 100000)
    write(folder, "error_too_many_values", HEAD + ",".join(["1"] * 2_000_100) + "]}")
    write(folder, "error_too_many_entries", HEAD + ",".join(['{"type": "rect"}'] * 1_000_100) + "]}")

    # Many small objects of every kind but pictures.
    kinds = [text("Zeile"), {"type": "rect", "fill": "white", "stroke": "black"},
             {"type": "qr", "content": "https://example.com/"}, {"type": "barcode", "content": "12345"}]
    many = []
    for i in range(120_000):
        o = dict(kinds[i % 4])
        o.update({"x": i * 7 % 300 - 2, "y": i * 3 % 130 - 1, "width": 5 + i % 40, "height": 3 + i % 20})
        many.append(o)
    write(folder, "many_objects", layout(many))


main()
