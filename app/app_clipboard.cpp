// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/layout_clipboard.h"
#include "app/preview_canvas.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

// The clipboard (copy, cut and paste of objects, pictures and texts from other
// programs) and files dropped onto the window.
namespace lumeva {

namespace {

// Pasted texts longer than this are refused rather than made into a text object.
constexpr qsizetype MAX_PASTED_TEXT_CHARS = 100'000;

bool _is_layout_file(const QString& path)
{
    return QFileInfo(path).suffix().compare(QStringLiteral("lumeva"), Qt::CaseInsensitive) == 0;
}

// The local files among the dropped data.
QStringList _dropped_files(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
    return files;
}

}  // namespace

std::vector<std::string> App::_selected_ids() const
{
    return store.selection();
}

bool App::copy_selection(bool cut)
{
    const std::vector<std::string> ids = _selected_ids();
    QMimeData* data = layout_mime_data(store, ids);
    if (!data) return false;
    QGuiApplication::clipboard()->setMimeData(data);
    if (cut) cut_objects(document(), ids);
    return true;
}

bool App::paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return false;
    ClipboardContent content;
    try {
        content = read_clipboard(*data);
    } catch (const std::exception& e) {
        show_error(tr("Einfügen nicht möglich: %1").arg(QString::fromUtf8(e.what())));
        return false;
    }
    if (!content.objects.empty()) {
        paste_objects(document(), std::move(content.objects));
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (!content.picture.empty()) {
        try {
            _add_picture(std::make_shared<const std::vector<std::uint8_t>>(std::move(content.picture)), std::nullopt);
        } catch (const std::exception& e) {
            show_error(tr("Bild konnte nicht eingefügt werden: %1").arg(QString::fromUtf8(e.what())));
            return false;
        }
        return true;
    }
    if (content.text) {
        if (content.text->size() > MAX_PASTED_TEXT_CHARS) {
            show_error(tr("Der Text ist zu lang zum Einfügen (mehr als %1 Zeichen).").arg(MAX_PASTED_TEXT_CHARS));
            return false;
        }
        add_textfield();
        if (const auto& id = store.selected_object_id()) set_text(document(), *id, content.text->toStdString());
        return true;
    }
    return false;
}

void App::dragEnterEvent(QDragEnterEvent* event)
{
    // While a send runs the layout is locked.
    if (!sending_ && !_dropped_files(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void App::dropEvent(QDropEvent* event)
{
    const QStringList files = _dropped_files(event->mimeData());
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    run_guarded([&] {
        // A layout file opens (one, the first); pictures land where they were dropped.
        for (const QString& file : files) {
            if (!_is_layout_file(file)) continue;
            if (confirm_discard(tr("Laden"))) open_layout_file(std::filesystem::path(file.toStdString()));
            return;
        }
        std::optional<std::pair<int, int>> centre;
        const QPointF on_canvas = preview_canvas->mapFrom(this, event->position().toPoint());
        if (preview_canvas->rect().contains(on_canvas.toPoint()))
            centre = std::pair<int, int>(preview().zoom().to_display_x(on_canvas.x()),
                                         preview().zoom().to_display_y(on_canvas.y()));
        for (const QString& file : files) {
            if (!_import_picture_file(file, centre)) break;
            // Several pictures: each a little beside the one before.
            if (centre) centre = std::pair<int, int>(centre->first + 10, centre->second + 10);
        }
    });
}

}  // namespace lumeva
