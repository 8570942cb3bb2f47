// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/layout_clipboard.h"

#include "model/errors.h"
#include "model/layout_file.h"
#include "render/base_size.h"
#include "render/png.h"
#include "render/scene.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QMimeData>

#include <algorithm>
#include <unordered_set>

namespace lumeva {

namespace {

// The pasted text a layout may hold; more is refused like a file that large.
constexpr qsizetype MAX_CLIPBOARD_BYTES = static_cast<qsizetype>(MAX_LAYOUT_FILE_BYTES);

// The objects as the tag shows them, cut to where they are drawn; none when
// nothing of them lands on the tag.
std::optional<QImage> _picture_of(const ObjectStore& copies)
{
    DrawnBoxMap boxes;
    std::vector<ObjectProblem> problems;
    const RgbImage tag = compose_scene(copies, &boxes, problems);
    int x1 = tag.width, y1 = tag.height, x2 = 0, y2 = 0;
    for (const auto& [id, box] : boxes.entries()) {
        x1 = std::min(x1, std::max(0, box.x1));
        y1 = std::min(y1, std::max(0, box.y1));
        x2 = std::max(x2, std::min(tag.width, box.x2));
        y2 = std::max(y2, std::min(tag.height, box.y2));
    }
    if (x2 <= x1 || y2 <= y1) return std::nullopt;
    QImage picture(x2 - x1, y2 - y1, QImage::Format_RGB888);
    for (int y = y1; y < y2; ++y)
        std::copy_n(tag.pixel(x1, y), static_cast<std::size_t>(x2 - x1) * 3, picture.scanLine(y - y1));
    return picture;
}

}  // namespace

QMimeData* layout_mime_data(const ObjectStore& store, const std::vector<std::string>& ids)
{
    const std::unordered_set<std::string> wanted(ids.begin(), ids.end());
    ObjectStore copies;
    // Back to front, so the copies keep their drawing order.
    for (auto it = store.object_order().rbegin(); it != store.object_order().rend(); ++it) {
        if (!wanted.count(*it)) continue;
        if (const LayoutObject* obj = store.get_object(*it)) copies.add_front(*obj);
    }
    if (copies.empty()) return nullptr;
    auto* data = new QMimeData;
    data->setData(LAYOUT_MIME_TYPE, QByteArray::fromStdString(layout_document_text(copies, layout_measurer())));
    try {
        if (const auto picture = _picture_of(copies)) data->setImageData(*picture);
    } catch (const LumevaError&) {
        // Objects too costly to draw are still copied, without a picture.
    }
    return data;
}

ClipboardContent read_clipboard(const QMimeData& data)
{
    ClipboardContent content;
    if (data.hasFormat(LAYOUT_MIME_TYPE)) {
        const QByteArray text = data.data(LAYOUT_MIME_TYPE);
        if (text.size() > MAX_CLIPBOARD_BYTES)
            throw LumevaError(QCoreApplication::translate("LayoutClipboard", "Die kopierten Objekte sind zu groß")
                                  .toStdString());
        for (LayoutObject& object : parse_layout_document(std::string_view(text.constData(), text.size())).objects)
            content.objects.push_back(std::move(object));
        return content;
    }
    if (data.hasImage()) {
        const QImage image = qvariant_cast<QImage>(data.imageData());
        if (!image.isNull()) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (image.save(&buffer, "PNG")) {
                content.picture.assign(png.begin(), png.end());
                return content;
            }
        }
    }
    if (data.hasText() && !data.text().isEmpty()) content.text = data.text();
    return content;
}

}  // namespace lumeva
