// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/code_report.h"

#include "model/errors.h"
#include "model/translate.h"
#include "render/barcode_renderer.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace lumeva::cli {

namespace {

std::string _json_text(const std::string& text)
{
    // The result includes the quotes. An indent of -1 keeps it on one line, and ensure_ascii set
    // to false leaves umlauts readable. With the replace handler, invalid UTF-8 becomes U+FFFD;
    // the default handler would throw.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Two decimals at most, without trailing zeros: 1, 2.5, 0.83.
std::string _pixels(double px)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", px);
    // "%.2f" puts two digits after the point, so stripping zeros stops at the point at the latest:
    // "10.00" becomes "10." and then "10", never "1". "2.50" becomes "2.5", and "0.83" stays.
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

std::vector<CodeVerdict> check_layout_codes(const ObjectStore& store, const RgbImage& picture,
                                            const std::string& failure_prefix)
{
    try {
        return check_codes(store, picture);
    } catch (const LumevaError& e) {
        throw LumevaError(failure_prefix + e.what());
    }
}

std::string verdict_lines(const LayoutDocument& doc, const std::vector<CodeVerdict>& verdicts)
{
    std::string out;
    for (const CodeVerdict& v : verdicts) {
        // v.index counts the store's records, while the output names the entry in the file. With
        // indices {0, 2}, record 1 is printed as 2. An index past the end is printed unchanged
        // instead of being looked up.
        const std::size_t index = v.index < doc.indices.size() ? doc.indices[v.index] : v.index;
        out += "{\"index\": " + std::to_string(index) + ", \"type\": \"" + std::string(kind_word(v.type)) + "\", ";
        if (v.barcode_type) out += "\"barcode_type\": \"" + std::string(barcode_type_key(*v.barcode_type)) + "\", ";
        // The content is free text and has to be escaped; the other strings are fixed words and go
        // in as they are.
        out += "\"content\": " + _json_text(v.content) + ", \"readable\": " +
               (v.status == CodeStatus::READABLE ? "true" : "false") + ", \"reason\": \"" +
               code_status_text(v.status) + "\", \"module_px\": " + _pixels(v.module_px) + "}\n";
    }
    return out;
}

std::string unreadable_messages(const std::vector<CodeVerdict>& verdicts)
{
    std::string out;
    for (const CodeVerdict& v : verdicts) {
        if (v.unreadable()) out += unreadable_message(v) + "\n";
    }
    return out;
}

std::string fields_hint(const std::vector<CodeVerdict>& verdicts)
{
    for (const CodeVerdict& v : verdicts) {
        // Returns at the first such code, so the hint appears once however many codes hold fields.
        if (v.status == CodeStatus::FIELDS)
            return tr_text("CodeReport", "lumeva-cli series LAYOUT DATEN.csv füllt die Felder je Zeile und schreibt die Tags.") +
                   "\n";
    }
    return "";
}

std::string unchecked_note(const std::vector<CodeVerdict>& verdicts)
{
    for (const CodeVerdict& v : verdicts) {
        if (v.status == CodeStatus::NOT_CHECKED)
            return tr_text("CodeReport", "Der Barcode-Decoder ist nicht installiert: die Codes wurden nicht geprüft.") + "\n";
    }
    return "";
}

std::string wrong_check_digit_messages(const ObjectStore& store)
{
    std::string out;
    for (const LayoutObject& obj : store.objects()) {
        // Looks at the records alone, so it can run before anything is drawn.
        if (const auto wrong = barcode_wrong_check_digit(obj)) out += wrong_check_digit_message(*wrong) + "\n";
    }
    return out;
}

std::string placeholder_note(const ObjectStore& store)
{
    const std::string messages = wrong_check_digit_messages(store);
    // Empty in, empty out: callers test the result to decide whether there is anything to say.
    if (messages.empty()) return "";
    return messages + tr_text("CodeReport", "Statt dieser Barcodes steht ein Platzhalter auf dem Bild.") + "\n";
}

}  // namespace lumeva::cli
