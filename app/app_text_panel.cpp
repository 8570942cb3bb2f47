#include "app/app.h"

#include "app/colour_cycles.h"
#include "app/entries.h"
#include "edit/object_editing.h"
#include "model/value_cleaning.h"

#include <QPushButton>

#include <algorithm>

namespace lumeva {

namespace {

constexpr int DEFAULT_FONT_SIZE = 22;
constexpr int DEFAULT_LINE_SPACING = 8;

int _font_size_of(const LayoutObject& obj)
{
    return obj.font_size ? trunc_whole(*obj.font_size).value_or(DEFAULT_FONT_SIZE) : DEFAULT_FONT_SIZE;
}

int _line_spacing_of(const LayoutObject& obj)
{
    return obj.line_spacing ? trunc_whole(*obj.line_spacing).value_or(DEFAULT_LINE_SPACING)
                            : DEFAULT_LINE_SPACING;
}

}  // namespace

void App::_build_text_panel()
{
    QWidget* box = text_only_frame->findChild<QWidget*>("text_only_frame_box");
    const auto row = [box](int y) {
        auto* r = new QWidget(box);
        r->setGeometry(0, y, 340, 44);
        return r;
    };

    QWidget* r1 = row(0);
    btn_font_family = _row_button(r1, 0, "FF", "text_serif_toggle", [this] { toggle_font_family(); });
    btn_bold = _row_button(r1, 54, "F", "bold", [this] { toggle_bold(); });
    btn_italic = _row_button(r1, 108, "I", "italic", [this] { toggle_italic(); });
    btn_underline = _row_button(r1, 162, "U", "underline", [this] { toggle_underline(); });
    btn_strike = _row_button(r1, 216, "S", "strikethrough", [this] { toggle_strike(); });

    QWidget* r2 = row(52);
    btn_font_smaller = _row_button(r2, 0, "-", "font_size_minus", [this] { free_font_smaller(); });
    free_font_entry = _row_entry(r2, 48, "22", [this] { apply_free_font_entry(); });
    btn_font_larger = _row_button(r2, 108, "+", "font_size_plus", [this] { free_font_larger(); });
    btn_gap_smaller = _row_button(r2, 188, "-", "text_zeile_minus", [this] { free_gap_smaller(); });
    free_gap_entry = _row_entry(r2, 236, "8", [this] { apply_free_gap_entry(); });
    btn_gap_larger = _row_button(r2, 296, "+", "text_zeile_plus", [this] { free_gap_larger(); });

    QWidget* r3 = row(104);
    btn_text_color = _row_button(r3, 0, "TC", "text_black", [this] { toggle_text_color(); });
    btn_text_background = _row_button(r3, 48, "BG", "fill_black", [this] { toggle_text_background(); });
    btn_align_left = _row_button(r3, 200, "L", "align_left", [this] { set_free_align("links"); });
    btn_align_center = _row_button(r3, 248, "M", "align_center", [this] { set_free_align("zentriert"); });
    btn_align_right = _row_button(r3, 296, "R", "align_right", [this] { set_free_align("rechtsbuendig"); });

    QWidget* r4 = row(156);
    btn_free_rotate_left = _row_button(r4, 0, "RL", "rotate_left", [this] { common_rotate_fine(-1); });
    free_rotation_entry = _row_entry(r4, 48, "0", [this] { apply_free_rotation_entry(); });
    btn_free_rotate_right = _row_button(r4, 108, "RR", "rotate_right", [this] { common_rotate_fine(1); });
}

LayoutObject* App::_selected_text()
{
    LayoutObject* obj = store.selected();
    return obj && obj->is(ObjectType::TEXT) ? obj : nullptr;
}

void App::sync_text_editor_from_object()
{
    LayoutObject* obj = _selected_text();
    if (!obj) return;
    ++panel_switching_;
    show_text(text_box, QString::fromStdString(obj->text.value_or("")));
    show_text(free_font_entry, QString::number(_font_size_of(*obj)));
    show_text(free_gap_entry, QString::number(_line_spacing_of(*obj)));
    const int r = _round_rotation(obj->rotation);
    obj->rotation = r;
    show_text(common_rotation_entry, QString::number(r));
    show_text(free_rotation_entry, QString::number(r));
    --panel_switching_;
    update_style_buttons();
}

void App::update_style_buttons()
{
    const LayoutObject* obj = store.selected();
    const bool text = obj && obj->is(ObjectType::TEXT);
    const auto mark = [&](QPushButton* btn, const std::optional<bool>& flag) {
        style_button(btn);
        set_button_relief(btn, text && flag.value_or(false) ? "sunken" : "flat");
    };
    mark(btn_bold, text ? obj->bold : std::nullopt);
    mark(btn_underline, text ? obj->underline : std::nullopt);
    mark(btn_italic, text ? obj->italic : std::nullopt);
    mark(btn_strike, text ? obj->strike : std::nullopt);
}

void App::sync_free_text()
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        obj->text = text_box->toPlainText().toStdString();
    }, "text_box");
}

void App::free_font_smaller()
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        obj->font_size = std::max(0, _font_size_of(*obj) - 1);
    });
}

void App::free_font_larger()
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        obj->font_size = std::min(_font_size_of(*obj) + 1, NUMBER_LIMIT);
    });
}

void App::apply_free_font_entry()
{
    // Text that changes nothing is shown again as the object has it.
    if (!_edit([&] {
            LayoutObject* obj = _selected_text();
            if (!obj) return;
            if (const auto n = parse_whole_number_text(free_font_entry->text().toStdString())) obj->font_size = std::max(0, *n);
        }))
        _refill_selected_panel();
}

void App::free_gap_smaller()
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        obj->line_spacing = std::max(0, _line_spacing_of(*obj) - 1);
    });
}

void App::free_gap_larger()
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        obj->line_spacing = std::min(_line_spacing_of(*obj) + 1, NUMBER_LIMIT);
    });
}

void App::apply_free_gap_entry()
{
    // Text that changes nothing is shown again as the object has it.
    if (!_edit([&] {
            LayoutObject* obj = _selected_text();
            if (!obj) return;
            if (const auto n = parse_whole_number_text(free_gap_entry->text().toStdString())) obj->line_spacing = std::max(0, *n);
        }))
        _refill_selected_panel();
}

void App::toggle_font_family()
{
    LayoutObject* obj = _selected_text();
    if (!obj) return;
    const std::string current = normalize_font_family(obj->font_family ? obj->font_family : std::string("sans"));
    change_font_family(current == "sans" ? "serif" : "sans");
}

void App::change_font_family(const std::string& value)
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        obj->font_family = normalize_font_family(std::optional<std::string>(value));
    });
}

namespace {

void _toggle(std::optional<bool>& flag)
{
    flag = !flag.value_or(false);
}

}  // namespace

void App::toggle_bold()
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        _toggle(obj->bold);
    });
}

void App::toggle_italic()
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        _toggle(obj->italic);
    });
}

void App::toggle_underline()
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        _toggle(obj->underline);
    });
}

void App::toggle_strike()
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        _toggle(obj->strike);
    });
}

void App::toggle_text_color()
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        const std::string current = obj->text_color.value_or("black");
        obj->text_color = current == "black" ? "white" : "black";
    });
}

void App::toggle_text_background()
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        obj->background = next_background(obj->background);
    });
}

void App::set_free_align(const std::string& align)
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        obj->align = align;
    });
}

}  // namespace lumeva
