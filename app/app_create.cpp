// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/entries.h"
#include "app/svg_import.h"
#include "model/errors.h"
#include "model/file_io.h"
#include "model/display.h"
#include "model/layout_file.h"
#include "model/value_cleaning.h"
#include "render/picture_decoder.h"
#include "render/picture_format.h"
#include "render/rendered.h"

#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>

namespace lumeva {

namespace {

// Picture files are read whole; larger ones are refused.
constexpr std::uintmax_t MAX_PICTURE_FILE_BYTES = 256ull * 1024 * 1024;

// How far a new object steps right and down off one it would cover.
constexpr int PLACEMENT_STEP = 10;

// Compares exactly, without a tolerance, and ignores rotation and content: two texts with
// different words still count as covering each other when position and size agree.
bool _same_spot(const LayoutObject& a, const LayoutObject& b)
{
    return a.type == b.type && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Moves a new object at its default spot right and down, step by step, until
// it covers no object of its kind exactly, as long as it stays on the display.
void _step_off_covered(const ObjectStore& store, LayoutObject& obj)
{
    // Captures obj by reference, so each call tests the position the loop has just written.
    const auto covered = [&] {
        return std::any_of(store.objects().begin(), store.objects().end(),
                           [&](const LayoutObject& o) { return _same_spot(o, obj); });
    };
    // A second rectangle at 60,20 with the same size moves to 70,30; if that spot is taken too, it
    // goes on to 80,40.
    while (covered()) {
        const double x = obj.x.value_or(0) + PLACEMENT_STEP;
        const double y = obj.y.value_or(0) + PLACEMENT_STEP;
        // Tested before x and y are written, so the object keeps its last fitting position, even
        // if it covers another one there. Since both coordinates grow with each step, this also
        // guarantees that the loop ends.
        if (x + obj.width.value_or(0) > DISPLAY_W || y + obj.height.value_or(0) > DISPLAY_H) return;
        obj.x = x;
        obj.y = y;
    }
}

}  // namespace

void App::_add_record(LayoutObject obj, bool default_spot)
{
    // Has to run before add_object: once in the store, the object would match itself in _same_spot
    // and be pushed on until the display's edge.
    if (default_spot) _step_off_covered(store, obj);
    add_object(document(), std::move(obj));
    // Takes the focus out of any entry, so that _focus_blocks_shortcuts() lets the arrow and
    // delete keys act on the object.
    setFocus(Qt::OtherFocusReason);
}

void App::add_textfield()
{
    // The number of texts sets the start: the third one begins at 50,32. After a deletion the
    // count can lead to a spot still in use, which _add_record then steps away from.
    const auto n = std::count_if(store.objects().begin(), store.objects().end(),
                                 [](const LayoutObject& o) { return o.is(ObjectType::TEXT); });
    const double offset = 10.0 * static_cast<double>(n);
    LayoutObject obj;
    obj.id = new_id();
    obj.type = ObjectType::TEXT;
    obj.text = "Text";
    obj.x = 30 + offset;
    obj.y = 12 + offset;
    obj.width = 90;
    obj.height = 60;
    obj.font_size = 33;
    obj.line_spacing = 8;
    obj.font_family = FontFamily::sans;
    obj.bold = false;
    obj.underline = false;
    obj.rotation = 0.0;
    obj.align = TextAlign::left;
    obj.italic = false;
    obj.strike = false;
    obj.text_color = TextColour::black;
    obj.background = Colour::transparent;
    _add_record(std::move(obj));
    // Typing goes straight into the new text, replacing the word it starts with.
    if (auto* box = findChild<QPlainTextEdit*>(QStringLiteral("text_box"))) {
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    }
}

void App::add_rectangle_object()
{
    LayoutObject obj;
    obj.id = new_id();
    obj.type = ObjectType::RECT;
    obj.x = 60;
    obj.y = 20;
    obj.width = 120;
    obj.height = 60;
    obj.rotation = 0.0;
    obj.fill = Colour::black;
    obj.stroke = Colour::transparent;
    obj.stroke_width = 2;
    _add_record(std::move(obj));
}

void App::add_qr_object()
{
    // Checked first, so that a missing encoder leaves the layout untouched.
    if (!facilities_.qr_encoder) {
        show_error(tr("Der QR-Code-Encoder (Paket libqrencode) ist nicht installiert."));
        return;
    }
    LayoutObject obj;
    obj.id = new_id();
    obj.type = ObjectType::QR;
    obj.content = "https://";
    obj.rotation = 0.0;
    obj.width = 70;
    obj.height = 70;
    obj.invert = false;
    obj.background = Colour::white;
    obj.x = 48;
    obj.y = 16;
    _add_record(std::move(obj));
}

void App::add_barcode_object()
{
    if (!facilities_.barcode_encoder) {
        show_error(tr("Der Barcode-Encoder (Paket libzint) ist nicht installiert."));
        return;
    }
    LayoutObject obj;
    obj.id = new_id();
    obj.type = ObjectType::BARCODE;
    obj.content = "123456789012";
    obj.barcode_type = BarcodeType::code128;
    obj.rotation = 0.0;
    obj.width = 140;
    obj.height = 80;
    obj.show_text = true;
    obj.text_size = 19;
    obj.invert = false;
    obj.background = Colour::white;
    obj.x = 24;
    obj.y = 20;
    _add_record(std::move(obj));
}

void App::load_image()
{
    const auto path = _ask_open(tr("Bild auswählen"),
                                {{tr("Bilder"), {"*.png", "*.jpg", "*.jpeg", "*.bmp", "*.gif", "*.webp", "*.ico", "*.svg"}},
                                 {tr("Alle Dateien"), {"*.*"}}});
    // No centre is given, so the picture goes to the middle of the display and may step off one it
    // would cover.
    if (path) _import_picture_file(*path, std::nullopt);
}

// Reports a failure itself and returns false, on which dropEvent skips the remaining files.
bool App::_import_picture_file(const QString& path, std::optional<std::pair<int, int>> centre)
{
    try {
        const std::string data = read_file_text(std::filesystem::path(path.toStdString()), MAX_PICTURE_FILE_BYTES);
        _add_picture(std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end()), centre);
        return true;
    } catch (const std::exception& e) {
        show_error(tr("Bild konnte nicht geladen werden: %1").arg(QString::fromUtf8(e.what())));
        return false;
    }
}

// Throws when the picture cannot be used; both callers catch that and show the message. Conversion
// and decoding come before the object is built, so a refused picture adds nothing to the layout.
void App::_add_picture(ImageBytes bytes, std::optional<std::pair<int, int>> centre)
{
    // An SVG is drawn into a PNG here, once, and the PNG is what the layout keeps.
    if (looks_like_svg(bytes->data(), bytes->size()))
        bytes = std::make_shared<const std::vector<std::uint8_t>>(convert_svg_to_png(
            QByteArray(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size())),
            svg_converter_path()));
    // Read after the SVG step, so for an SVG this is the size of the PNG.
    const PictureSize size = picture_pixel_size(bytes->data(), bytes->size());
    // Decoding it now refuses a damaged or oversized picture here, not on every
    // later preview, and has it ready for the first one.
    cached_picture_mask(bytes);
    // Shrinks to fit 296 x 128 but never enlarges: 592 x 512 gives min(1, 0.5, 0.25) = 0.25, hence
    // 148 x 128. The inner max keeps a zero size from dividing.
    const double scale = std::min({1.0, 296.0 / std::max(1, size.width), 128.0 / std::max(1, size.height)});
    // At least one pixel remains: 3000 x 1 scales to a height of about 0.1, which would round to
    // 0.
    const int w = std::max(1, round_whole(size.width * scale).value_or(1));
    const int h = std::max(1, round_whole(size.height * scale).value_or(1));
    // Centred on the display, or on the point it was dropped at.
    const auto [cx, cy] = centre.value_or(std::pair<int, int>(148, 64));

    LayoutObject obj;
    obj.id = new_id();
    obj.type = ObjectType::IMAGE;
    obj.image_bytes = std::move(bytes);
    obj.rotation = 0.0;
    obj.width = w;
    obj.height = h;
    obj.invert = false;
    obj.background = Colour::transparent;
    obj.flip_h = false;
    obj.flip_v = false;
    // Floor rounds down on both sides of zero, where integer division would round towards it:
    // centre 148 and width 101 give 97, centre 10 gives -41 instead of -40.
    obj.x = static_cast<int>(std::floor((2 * cx - w) / 2.0));
    obj.y = static_cast<int>(std::floor((2 * cy - h) / 2.0));
    // A dropped picture stays exactly where it was dropped, even on top of an equal one.
    _add_record(std::move(obj), !centre);
}

void App::delete_selected_object()
{
    delete_objects(document(), _selected_ids());
}

// True while an entry, the text box or the reader list has the focus, since these need the keys
// for themselves. With no focused widget nothing is blocked.
bool App::_focus_blocks_shortcuts() const
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return false;
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) || focus == reader_combo ||
           (reader_combo && reader_combo->isAncestorOf(focus));
}

// The result tells eventFilter whether the key is used up; false passes it on to normal handling,
// even after a deletion.
bool App::on_delete_key(QKeyEvent*)
{
    if (_focus_blocks_shortcuts()) return false;
    if (store.selected_object_id()) delete_selected_object();
    return false;
}

bool App::on_escape_key(QKeyEvent*)
{
    if (_focus_blocks_shortcuts()) return false;
    select_object(document(), std::nullopt);
    return false;
}

bool App::on_duplicate_key(QKeyEvent*)
{
    if (_focus_blocks_shortcuts()) return false;
    if (!store.selected_object_id()) return false;
    duplicate_objects(document(), _selected_ids());
    return true;
}

bool App::on_arrow_nudge(QKeyEvent* event, int dx, int dy)
{
    if (_focus_blocks_shortcuts()) return false;
    // The arrow counts as used even with nothing selected, so the focused widget does not react to
    // it.
    if (!store.selected_object_id()) return true;
    // Shift moves ten pixels at a time.
    const int step = event && (event->modifiers() & Qt::ShiftModifier) ? 10 : 1;
    // Left with Shift arrives as dx = -1 and step = 10, a move by -10.
    _nudge_selected(dx * step, dy * step);
    return true;
}

bool App::on_select_all_key(QKeyEvent*)
{
    if (_focus_blocks_shortcuts()) return false;
    select_all_objects(document());
    return true;
}

}  // namespace lumeva
