// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/layout_object.h"
#include "model/object_store.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

class QMimeData;

namespace lumeva {

// The clipboard's form of layout objects: the layout file's JSON under a type of
// our own, which another editor window (or another running editor) pastes, and
// a PNG of the objects as the tag shows them, for other programs.
inline constexpr const char* LAYOUT_MIME_TYPE = "application/x-lumeva-layout";

// The records with these ids (in the layout's drawing order) as clipboard data;
// null when none of them exists.
QMimeData* layout_mime_data(const ObjectStore& store, const std::vector<std::string>& ids);

// What a paste of the data makes: our own objects, else a picture's file bytes
// (an image of another program, as PNG), else a plain text; none of them when
// the data holds nothing usable. Objects from a broken or foreign layout text
// raise LumevaError with the reader's message.
struct ClipboardContent {
    std::vector<LayoutObject> objects;
    std::vector<std::uint8_t> picture;  // PNG bytes
    std::optional<QString> text;
};
ClipboardContent read_clipboard(const QMimeData& data);

}  // namespace lumeva
