#include "check/code_check.h"

#include "check/code_reader.h"
#include "model/display.h"
#include "model/layout_fields.h"
#include "model/translate.h"
#include "model/unicode_text.h"
#include "render/barcode_renderer.h"
#include "render/base_size.h"
#include "render/qr_encoder.h"
#include "render/qr_renderer.h"
#include "render/render_object.h"
#include "render/scene.h"
#include "render/tag_bitmap.h"

#include <algorithm>

namespace lumeva {

namespace {

// White beyond the cut-out box: the decoder wants light around a symbol.
constexpr int READ_BORDER = 8;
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

struct _Clip {
    int x1, y1, x2, y2;
    bool empty() const { return x1 >= x2 || y1 >= y2; }
};

_Clip _on_display(const DrawnBox& box)
{
    return {std::max(box.x1, 0), std::max(box.y1, 0), std::min(box.x2, DISPLAY_W), std::min(box.y2, DISPLAY_H)};
}

// Code 128 carries Latin-1, the upper half after a shift character. ZBar reads
// that shift but keeps only the low seven bits of the shifted character: the
// content as ZBar gives it back.
std::string _as_zbar_reads_code128(const std::string& content)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < content.size()) {
        const char32_t c = next_code_point(content, pos);
        out += static_cast<char>(c < 0x100 ? (c & 0x7F) : '?');
    }
    return out;
}

// True when the decoder reads the content from the clip of the light flags.
bool _reads_back(const std::vector<std::uint8_t>& light, const _Clip& clip, CodeKind kind, const std::string& content)
{
    const int w = clip.x2 - clip.x1 + 2 * READ_BORDER;
    const int h = clip.y2 - clip.y1 + 2 * READ_BORDER;
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(w) * h, 255);
    for (int y = clip.y1; y < clip.y2; ++y) {
        for (int x = clip.x1; x < clip.x2; ++x) {
            grey[static_cast<std::size_t>(y - clip.y1 + READ_BORDER) * w + (x - clip.x1 + READ_BORDER)] =
                light[static_cast<std::size_t>(y) * DISPLAY_W + x] ? 255 : 0;
        }
    }
    for (const std::string& data : read_codes(grey, w, h, kind)) {
        if (data == content || (kind == CodeKind::CODE128 && data == _as_zbar_reads_code128(content))) return true;
    }
    return false;
}

CodeKind _kind_of(const std::string& symbology)
{
    if (symbology == "qr") return CodeKind::QR;
    if (symbology == "code39") return CodeKind::CODE39;
    if (symbology == "ean13") return CodeKind::EAN13;
    if (symbology == "ean8") return CodeKind::EAN8;
    if (symbology == "itf") return CodeKind::ITF;
    return CodeKind::CODE128;
}

std::string _symbology_name(Symbology s)
{
    switch (s) {
    case Symbology::CODE39: return "code39";
    case Symbology::EAN13: return "ean13";
    case Symbology::EAN8: return "ean8";
    case Symbology::ITF: return "itf";
    case Symbology::CODE128: break;
    }
    return "code128";
}

std::string _barcode_symbology(const LayoutObject& obj)
{
    const std::string type = fold_lower(obj.barcode_type.value_or("code128"));
    if (type == "code39" || type == "ean13" || type == "ean8" || type == "itf") return type;
    return "code128";
}

// The verdict of a code whose content holds fields: the typed content, no module
// width (it depends on the filled content).
void _describe_with_fields(const LayoutObject& obj, CodeVerdict& v)
{
    v.symbology = obj.is(ObjectType::QR) ? "qr" : _barcode_symbology(obj);
    v.content = std::string(strip_unicode_space(*obj.content));
    v.status = CodeStatus::FIELDS;
}

// Fills the symbology, the content and the module width; false when the record
// draws no symbol.
bool _describe(const LayoutObject& obj, CodeVerdict& v)
{
    if (obj.is(ObjectType::QR)) {
        v.symbology = "qr";
        v.content = std::string(obj.content ? strip_unicode_space(*obj.content) : std::string_view());
        if (v.content.empty() || !qr_encoder_available()) return false;
        const int modules = cached_qr_symbol(v.content)->modules;
        const BaseSize size = get_object_base_size(obj);
        const int side = std::min(size.width, size.height);
        const int whole = qr_whole_module_px(modules, side);
        v.module_px = whole >= 1 ? whole : double(side) / (modules + 2 * QR_QUIET_MODULES);
        return true;
    }
    const auto plan = plan_barcode(obj);
    if (!plan) {
        v.symbology = _barcode_symbology(obj);
        v.content = std::string(obj.content ? strip_unicode_space(*obj.content) : std::string_view());
        return false;
    }
    v.symbology = _symbology_name(plan->symbology);
    v.content = plan->payload;
    v.module_px = plan->scaled_module_px;
    return true;
}

}  // namespace

std::string code_status_text(CodeStatus status)
{
    switch (status) {
    case CodeStatus::READABLE: return "lesbar";
    case CodeStatus::TOO_NARROW: return "zu schmal";
    case CodeStatus::COVERED: return "verdeckt";
    case CodeStatus::CUT_OFF: return "abgeschnitten";
    case CodeStatus::NOT_DRAWN: return "nicht gezeichnet";
    case CodeStatus::FIELDS: return "felder";
    case CodeStatus::NOT_CHECKED: break;
    }
    return "nicht geprüft";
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
        v.type = std::string(kind_word(obj.type));
        if (obj.content && !text_fields(*obj.content).empty()) {
            // What a scanner reads depends on the row that fills the fields.
            _describe_with_fields(obj, v);
            verdicts.push_back(std::move(v));
            continue;
        }
        const bool drawn = _describe(obj, v);
        const auto rendered = drawn ? render_object(obj) : std::nullopt;
        if (!rendered) {
            v.module_px = 0;
            v.status = CodeStatus::NOT_DRAWN;
        } else if (v.module_px < 1) {
            // Modules scaled below a pixel lost their widths, even where a decoder
            // still guesses right; no decoder is needed to tell.
            v.status = CodeStatus::TOO_NARROW;
        } else if (!code_decoder_available()) {
            v.status = CodeStatus::NOT_CHECKED;
        } else {
            const _Clip clip = _on_display(rendered->box);
            const bool whole = clip.x1 == rendered->box.x1 && clip.y1 == rendered->box.y1 &&
                               clip.x2 == rendered->box.x2 && clip.y2 == rendered->box.y2;
            const CodeKind kind = _kind_of(v.symbology);
            if (light.empty()) light = _tag_light(composed);
            if (clip.empty()) {
                v.status = CodeStatus::CUT_OFF;
            } else if (_reads_back(light, clip, kind, v.content)) {
                v.status = CodeStatus::READABLE;
            } else {
                ObjectStore alone;
                alone.add_front(obj);
                if (_reads_back(_tag_light(compose_scene(alone)), clip, kind, v.content))
                    v.status = CodeStatus::COVERED;
                else
                    v.status = whole ? CodeStatus::TOO_NARROW : CodeStatus::CUT_OFF;
            }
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
        if (verdict.type == "qr")
            return fill_text(tr_text("CodeCheck", "Der QR-Code „%1“ enthält Felder, die nicht gefüllt sind; eine Serie "
                                                  "füllt sie je Zeile."),
                             {shown});
        return fill_text(tr_text("CodeCheck", "Der Barcode „%1“ enthält Felder, die nicht gefüllt sind; eine Serie "
                                              "füllt sie je Zeile."),
                         {shown});
    }
    const std::string reason = code_status_reason(verdict.status);
    if (verdict.type == "qr")
        return fill_text(tr_text("CodeCheck", "Der QR-Code „%1“ ist so nicht lesbar (%2)."), {shown, reason});
    return fill_text(tr_text("CodeCheck", "Der Barcode „%1“ ist so nicht lesbar (%2)."), {shown, reason});
}

}  // namespace lumeva
