// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/object_store.h"
#include "render/layer.h"

#include <cstddef>
#include <string>
#include <vector>

namespace lumeva {

// What reading a code back from the tag picture found.
// A code is readable when its modules are whole pixels, its quiet zone is
// whole on the display and of the code's background, and the decoder reads its
// content from the tag's 1-bit picture around it enlarged READ_SCALE times
// (nearest, check/enlarged_read.h), as a camera sees the tag; the other states
// tell the first rule it breaks.
enum class CodeStatus {
    READABLE,           // reads back to its content
    TOO_NARROW,         // modules scaled to fit the box: not whole pixels
    COVERED,            // reads when drawn alone, not under the objects around it
    CUT_OFF,            // the symbol or its quiet zone is partly or wholly off the display
    NOT_DRAWN,          // the record draws nothing (empty content, no encoder, ...)
    NOT_CHECKED,        // no decoder in this build (otherwise it passes every rule)
    FIELDS,             // the content holds fields a series fills: checked per row
    QUIET_ZONE,         // ink of other objects (or dark under a clear code) in its quiet zone
    UNDECODABLE,        // passes every rule, and yet the decoder does not read it
    INVISIBLE,          // inverted without a black background: light on light
    WRONG_CHECK_DIGIT,  // an EAN typed with a wrong check digit: drawn as a placeholder
};


// The verdict on one QR or barcode record.
struct CodeVerdict {
    std::size_t index = 0;  // the record's position in the store's records
    std::string id;
    ObjectKind type = ObjectKind::qr;         // qr or barcode
    std::optional<BarcodeType> barcode_type;  // a barcode's type; none for a QR code
    std::string content;    // what a scanner should read (EAN with its check digit)
    // WRONG_CHECK_DIGIT: the code the digits should make; content is as typed.
    std::string right_content;
    CodeStatus status = CodeStatus::NOT_CHECKED;
    // The module width on the tag in pixels (the narrower side for a stretched
    // QR code); fractional when the bars had to be scaled; 0 when nothing is drawn.
    double module_px = 0;

    // Only an unreadable code counts: NOT_CHECKED passes. FIELDS counts too, as
    // the drawn code is no code yet; unreadable_message says why.
    bool unreadable() const { return status != CodeStatus::READABLE && status != CodeStatus::NOT_CHECKED; }
};

// The fixed English identifier of a status in machine-read reports: "readable",
// "too_narrow", "covered", "cut_off", "not_drawn", "not_checked", "fields",
// "quiet_zone", "undecodable", "invisible", "wrong_check_digit". It is the same
// in every language, so a script reading the report works everywhere.
std::string code_status_text(CodeStatus status);
// The same status in the user's language, for messages (German: the same words).
std::string code_status_reason(CodeStatus status);

// Reads every QR and barcode record back from composed, the store's tag picture
// (296 × 128, as compose_scene makes it), after the tag's 1-bit threshold,
// enlarged, around the record's drawn box; a code that does not read back is
// also read from the picture of itself alone to tell the reason. Verdicts in the
// store's record order. A code whose rasterizer fails is NOT_DRAWN (the
// composition reports why); LumevaError when the layout itself cannot be
// composed. Like compose_scene, it may run in several threads at once.
std::vector<CodeVerdict> check_codes(const ObjectStore& store, const RgbImage& composed);
// The same after composing the store; LumevaError when an object cannot be drawn.
std::vector<CodeVerdict> check_codes(const ObjectStore& store);

// "Der Barcode „1234…“ ist so nicht lesbar (zu schmal)." (or "Der QR-Code …"),
// the content shortened to 20 characters; for FIELDS that the fields are not
// filled and a series fills them; for WRONG_CHECK_DIGIT the typed and the right
// code ("Prüfziffer falsch: …, richtig wäre …").
std::string unreadable_message(const CodeVerdict& verdict);

}  // namespace lumeva
