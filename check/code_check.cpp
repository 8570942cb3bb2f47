// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/code_check.h"

#include "check/code_reader.h"
#include "check/code_zones.h"
#include "check/enlarged_read.h"
#include "model/display.h"
#include "model/layout_fields.h"
#include "model/translate.h"
#include "model/unicode_text.h"
#include "render/barcode_renderer.h"
#include "render/qr_encoder.h"
#include "render/qr_renderer.h"
#include "render/render_object.h"
#include "render/scene.h"
#include "render/tag_bitmap.h"

#include <algorithm>

namespace lumeva {

namespace {

// Tag pixels around the drawn box that the decoder sees as well, as a camera
// sees what lies beside a code.
constexpr int READ_MARGIN = 8;
constexpr std::size_t MESSAGE_CONTENT_CHARS = 20;

// The tag's light flags of a picture in row order, read from the tag bitmap
// itself so that the check sees exactly what the tag shows.
std::vector<std::uint8_t> _tag_light(const RgbImage& picture)
{
    const std::vector<std::uint8_t> bits = image_to_dmn_bytes(picture);
    std::vector<std::uint8_t> light(static_cast<std::size_t>(DISPLAY_W) * DISPLAY_H);
    std::size_t k = 0;
    for (int x = DISPLAY_W - 1; x >= 0; --x) {
        for (int y = DISPLAY_H - 1; y >= 0; --y, ++k)
            light[static_cast<std::size_t>(y) * DISPLAY_W + x] = (bits[k >> 3] >> (7 - (k & 7))) & 1;
    }
    return light;
}

// The tag pixels around a code: its drawn box and the margin, as far as they
// lie on the display.
// The tag pixels around the box, as a scanner sees them: an inverted code (light
// modules on dark) is read as its negative, as phone scanners read such codes.
TagArea _read_area(const std::vector<std::uint8_t>& light, const DrawnBox& box, bool inverted)
{
    const int x1 = std::max(box.x1 - READ_MARGIN, 0);
    const int y1 = std::max(box.y1 - READ_MARGIN, 0);
    const int x2 = std::min(box.x2 + READ_MARGIN, DISPLAY_W);
    const int y2 = std::min(box.y2 + READ_MARGIN, DISPLAY_H);
    TagArea area;
    if (x1 >= x2 || y1 >= y2) return area;
    area.width = x2 - x1;
    area.height = y2 - y1;
    area.light.reserve(static_cast<std::size_t>(area.width) * area.height);
    for (int y = y1; y < y2; ++y) {
        const std::uint8_t* row = light.data() + static_cast<std::size_t>(y) * DISPLAY_W;
        area.light.insert(area.light.end(), row + x1, row + x2);
    }
    if (inverted)
        for (std::uint8_t& l : area.light) l = !l;
    return area;
}

CodeKind _kind_of(const std::optional<BarcodeType>& type)
{
    if (!type) return CodeKind::QR;
    switch (*type) {
    case BarcodeType::code39: return CodeKind::CODE39;
    case BarcodeType::ean13: return CodeKind::EAN13;
    case BarcodeType::ean8: return CodeKind::EAN8;
    case BarcodeType::itf: return CodeKind::ITF;
    case BarcodeType::code128: break;
    }
    return CodeKind::CODE128;
}

// The verdict of a code whose content holds fields: the typed content, no module
// width (it depends on the filled content).
void _describe_with_fields(const LayoutObject& obj, CodeVerdict& v)
{
    v.content = std::string(strip_unicode_space(*obj.content));
    v.status = CodeStatus::FIELDS;
}

// What the check needs of a drawn code beyond its verdict.
struct _Drawing {
    bool symbol = false;  // a symbol is drawn (not nothing, not a placeholder)
    bool whole = false;   // with whole-pixel modules
    std::optional<BarcodePlan> plan;
    int qr_modules = 0;
};

// Fills the content and the module width.
_Drawing _describe(const LayoutObject& obj, CodeVerdict& v)
{
    _Drawing d;
    if (obj.is(ObjectType::QR)) {
        v.content = std::string(obj.content ? strip_unicode_space(*obj.content) : std::string_view());
        if (v.content.empty() || !qr_encoder_available()) return d;
        d.qr_modules = cached_qr_symbol(v.content)->modules;
        int w = 0, h = 0;
        qr_layer_size(obj, d.qr_modules, w, h);
        const int whole_x = qr_whole_module_px(d.qr_modules, w);
        const int whole_y = qr_whole_module_px(d.qr_modules, h);
        d.symbol = true;
        d.whole = whole_x >= 1 && whole_y >= 1;
        const int side = std::min(w, h);
        const int whole = qr_whole_module_px(d.qr_modules, side);
        v.module_px = whole >= 1 ? whole : double(side) / (d.qr_modules + 2 * QR_QUIET_MODULES);
        return d;
    }
    d.plan = plan_barcode(obj);
    if (!d.plan) {
        v.content = std::string(obj.content ? strip_unicode_space(*obj.content) : std::string_view());
        return d;
    }
    if (d.plan->wrong_check_digit) {
        v.content = d.plan->wrong_check_digit->typed;
        v.right_content = d.plan->wrong_check_digit->right;
        return d;
    }
    v.content = d.plan->payload;
    v.module_px = d.plan->scaled_module_px;
    d.symbol = true;
    d.whole = d.plan->module_px >= 1;
    return d;
}

// True for an inverted code that shows nothing: light modules on a white
// background, or on a clear one with nothing dark beneath in its box.
bool _invisible(const LayoutObject& obj, const DrawnBox& box, const std::vector<std::uint8_t>& light)
{
    if (!obj.invert.value_or(false)) return false;
    const Rgba background = colour_mode_fill(obj.background);
    if (background == OPAQUE_BLACK) return false;
    if (background == OPAQUE_WHITE) return true;
    for (int y = std::max(box.y1, 0); y < std::min(box.y2, DISPLAY_H); ++y)
        for (int x = std::max(box.x1, 0); x < std::min(box.x2, DISPLAY_W); ++x)
            if (!light[static_cast<std::size_t>(y) * DISPLAY_W + x]) return false;
    return true;
}

// The verdict of a drawn symbol with whole modules, by the rules in their order.
CodeStatus _judge(const LayoutObject& obj, const _Drawing& d, const CodeVerdict& v, const Rendered& rendered,
                  const std::vector<std::uint8_t>& light)
{
    const CodeZones zones = d.plan ? barcode_zones(obj, *d.plan, rendered.box) : qr_zones(obj, d.qr_modules, rendered.box);
    const bool inverted = obj.invert.value_or(false);
    if (zones.off_display || zones.symbol.empty()) return CodeStatus::CUT_OFF;
    // The quiet zone takes the colour of the spaces between the bars.
    const std::uint8_t space = inverted ? 0 : 1;
    if (std::any_of(zones.quiet.begin(), zones.quiet.end(), [&](std::int32_t i) { return light[i] != space; }))
        return CodeStatus::QUIET_ZONE;
    if (!code_decoder_available()) return CodeStatus::NOT_CHECKED;
    const CodeKind kind = _kind_of(v.barcode_type);
    if (enlarged_area_reads(_read_area(light, rendered.box, inverted), kind, v.content)) return CodeStatus::READABLE;
    ObjectStore alone;
    alone.add_front(obj);
    if (enlarged_area_reads(_read_area(_tag_light(compose_scene(alone)), rendered.box, inverted), kind, v.content))
        return CodeStatus::COVERED;
    return CodeStatus::UNDECODABLE;
}

}  // namespace

std::string code_status_text(CodeStatus status)
{
    switch (status) {
    case CodeStatus::READABLE: return "readable";
    case CodeStatus::TOO_NARROW: return "too_narrow";
    case CodeStatus::COVERED: return "covered";
    case CodeStatus::CUT_OFF: return "cut_off";
    case CodeStatus::NOT_DRAWN: return "not_drawn";
    case CodeStatus::FIELDS: return "fields";
    case CodeStatus::QUIET_ZONE: return "quiet_zone";
    case CodeStatus::UNDECODABLE: return "undecodable";
    case CodeStatus::INVISIBLE: return "invisible";
    case CodeStatus::WRONG_CHECK_DIGIT: return "wrong_check_digit";
    case CodeStatus::NOT_CHECKED: break;
    }
    return "not_checked";
}

std::string code_status_reason(CodeStatus status)
{
    switch (status) {
    case CodeStatus::READABLE: return tr_text("CodeCheck", "lesbar");
    case CodeStatus::TOO_NARROW: return tr_text("CodeCheck", "zu schmal");
    case CodeStatus::COVERED: return tr_text("CodeCheck", "verdeckt");
    case CodeStatus::CUT_OFF: return tr_text("CodeCheck", "abgeschnitten");
    case CodeStatus::NOT_DRAWN: return tr_text("CodeCheck", "nicht gezeichnet");
    case CodeStatus::FIELDS: return tr_text("CodeCheck", "enthält Felder: wird je Zeile geprüft");
    case CodeStatus::QUIET_ZONE: return tr_text("CodeCheck", "Ruhezone nicht frei");
    case CodeStatus::UNDECODABLE: return tr_text("CodeCheck", "nicht dekodierbar");
    case CodeStatus::INVISIBLE: return tr_text("CodeCheck", "unsichtbar: weiß auf weiß");
    case CodeStatus::WRONG_CHECK_DIGIT: return tr_text("CodeCheck", "Prüfziffer falsch");
    case CodeStatus::NOT_CHECKED: break;
    }
    return tr_text("CodeCheck", "nicht geprüft");
}

std::vector<CodeVerdict> check_codes(const ObjectStore& store, const RgbImage& composed)
{
    std::vector<CodeVerdict> verdicts;
    std::vector<std::uint8_t> light;
    for (std::size_t i = 0; i < store.objects().size(); ++i) {
        const LayoutObject& obj = store.objects()[i];
        if (!obj.is(ObjectType::QR) && !obj.is(ObjectType::BARCODE)) continue;
        CodeVerdict v;
        v.index = i;
        v.id = obj.id;
        v.type = obj.type;
        if (obj.is(ObjectType::BARCODE)) v.barcode_type = obj.barcode_type.value_or(BarcodeType::code128);
        if (obj.content && !text_fields(*obj.content).empty()) {
            // What a scanner reads depends on the row that fills the fields.
            _describe_with_fields(obj, v);
            verdicts.push_back(std::move(v));
            continue;
        }
        _Drawing drawing;
        std::optional<Rendered> rendered;
        try {
            drawing = _describe(obj, v);
            if (drawing.symbol) rendered = render_object(obj);
        } catch (const LumevaError&) {
            // The composition names the code and its reason; here it is a code not
            // drawn, shown with its content as typed.
            drawing = _Drawing{};
            v.content = std::string(obj.content ? strip_unicode_space(*obj.content) : std::string_view());
            v.right_content.clear();
        }
        if (!v.right_content.empty()) {
            v.status = CodeStatus::WRONG_CHECK_DIGIT;
        } else if (!rendered) {
            v.module_px = 0;
            v.status = CodeStatus::NOT_DRAWN;
        } else {
            if (light.empty()) light = _tag_light(composed);
            if (_invisible(obj, rendered->box, light))
                v.status = CodeStatus::INVISIBLE;
            else if (!drawing.whole)
                // Modules scaled to the box lost their widths, even where a decoder
                // still guesses right; no decoder is needed to tell.
                v.status = CodeStatus::TOO_NARROW;
            else
                v.status = _judge(obj, drawing, v, *rendered, light);
        }
        verdicts.push_back(std::move(v));
    }
    return verdicts;
}

std::vector<CodeVerdict> check_codes(const ObjectStore& store)
{
    return check_codes(store, compose_scene(store));
}

std::string unreadable_message(const CodeVerdict& verdict)
{
    std::string shown;
    std::size_t pos = 0;
    std::size_t chars = 0;
    while (pos < verdict.content.size() && chars < MESSAGE_CONTENT_CHARS) {
        const std::size_t here = pos;
        next_code_point(verdict.content, pos);
        shown.append(verdict.content, here, pos - here);
        ++chars;
    }
    if (pos < verdict.content.size()) shown += "…";
    if (verdict.status == CodeStatus::FIELDS) {
        if (verdict.type == ObjectKind::qr)
            return fill_text(tr_text("CodeCheck", "Der QR-Code „%1“ enthält Felder, die nicht gefüllt sind; eine Serie "
                                                  "füllt sie je Zeile."),
                             {shown});
        return fill_text(tr_text("CodeCheck", "Der Barcode „%1“ enthält Felder, die nicht gefüllt sind; eine Serie "
                                              "füllt sie je Zeile."),
                         {shown});
    }
    if (verdict.status == CodeStatus::WRONG_CHECK_DIGIT)
        return wrong_check_digit_message(WrongCheckDigit{verdict.content, verdict.right_content});
    const std::string reason = code_status_reason(verdict.status);
    if (verdict.type == ObjectKind::qr)
        return fill_text(tr_text("CodeCheck", "Der QR-Code „%1“ ist so nicht lesbar (%2)."), {shown, reason});
    return fill_text(tr_text("CodeCheck", "Der Barcode „%1“ ist so nicht lesbar (%2)."), {shown, reason});
}

}  // namespace lumeva
