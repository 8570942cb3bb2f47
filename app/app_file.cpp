// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/layout_templates.h"
#include "app/recent_files.h"

#include "model/file_io.h"
#include "model/layout_file.h"
#include "render/base_size.h"
#include "render/png.h"
#include "render/tag_png.h"

#include <QDir>
#include <QFileInfo>

namespace lumeva {

namespace {

// Moves layouts between disk and the open document, and writes the preview's picture out as a PNG.
// Whatever is opened goes through _read_layout_to_open first, and document().reset runs only once
// that has returned a store, so a bad file never replaces the open layout. Saving ends in
// _write_layout. template_name_ and template_table_ are set by open_template and cleared by
// new_layout and open_layout_file; the name is offered at the first save. The file dialogs start
// in recent_'s last folder and report the choice back to it.
std::vector<FileFilter> _layout_filters()
{
    return {{App::tr("Lumeva Layout"), {"*.lumeva"}}, {App::tr("Alle Dateien"), {"*.*"}}};
}

std::filesystem::path _to_path(const QString& path)
{
    return std::filesystem::path(path.toStdString());
}

QString _what(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

}  // namespace

std::optional<QString> App::_ask_open(const QString& title, const std::vector<FileFilter>& filters)
{
    // A cancelled dialog gives no path, and the remembered folder then stays as it was.
    const auto path = dialogs_->open_file(this, title, filters, recent_->last_folder());
    if (path) recent_->chose(*path);
    return path;
}

std::optional<QString> App::_ask_save(const QString& title, const std::vector<FileFilter>& filters,
                                      const QString& suffix, const QString& name)
{
    // With a remembered folder the suggestion is a full path: "/data" and "a.lumeva" give
    // "/data/a.lumeva". Without one, the bare name leaves the starting folder to the dialog.
    const QString folder = recent_->last_folder();
    const auto path = dialogs_->save_file(this, title, filters, suffix, folder.isEmpty() ? name : QDir(folder).filePath(name));
    if (path) recent_->chose(*path);
    return path;
}

void App::new_layout()
{
    // Asked before anything is touched: a refusal keeps the layout and the template name that
    // belongs to it.
    if (!confirm_discard(tr("Neu"))) return;
    _forget_template();
    document().reset(ObjectStore{});
}

bool App::open_template(const std::filesystem::path& file)
{
    if (!confirm_discard(tr("Neu"))) return false;
    // Read before the reset and before the template fields are set, so a template that fails to
    // load leaves the document and any earlier template name and table in place.
    std::optional<ObjectStore> loaded = _read_layout_to_open(file);
    if (!loaded) return false;
    // No path: the layout is new and its first save asks where to.
    document().reset(std::move(*loaded));
    template_name_ = QString::fromStdString(file.filename().string());
    template_table_ = template_table(file);
    return true;
}

void App::_forget_template()
{
    template_name_.clear();
    template_table_.clear();
}

bool App::save_layout()
{
    const std::filesystem::path& open = document().path();
    // Without a path there is nothing to overwrite: a new layout, or one made from a template, is
    // saved through the dialog.
    if (open.empty()) return save_layout_as();
    return _write_layout(QString::fromStdString(open.string()));
}

bool App::save_layout_as()
{
    // The suggested name comes from the open file, else the template, else a fixed name:
    // "/data/shop.lumeva" suggests "shop.lumeva", while a layout made from the template
    // "price.lumeva" suggests "price.lumeva".
    const std::filesystem::path& open = document().path();
    QString name = QString::fromStdString(open.filename().string());
    if (open.empty()) name = template_name_.isEmpty() ? QStringLiteral("layout.lumeva") : template_name_;
    const auto path = _ask_save(tr("Layout speichern unter"), _layout_filters(), "lumeva", name);
    // False means cancelled or failed; only a failure has shown a message.
    return path && _write_layout(*path);
}

bool App::_write_layout(const QString& path)
{
    try {
        save_layout_file(_to_path(path), store, layout_measurer());
    } catch (const std::exception& e) {
        show_error(tr("„%1“ konnte nicht gespeichert werden: %2").arg(QDir::toNativeSeparators(path), _what(e)));
        return false;
    }
    // Reached only when the write threw nothing, so after a failed save the document is not marked
    // as saved and the recent files do not change.
    events_.mark_saved(_to_path(path));
    recent_->add(path);
    return true;
}

void App::export_image()
{
    // The preview's picture, as it is now.
    RgbImage picture;
    try {
        picture = preview_->current();
    } catch (const std::exception& e) {
        show_error(tr("Export Fehler: %1").arg(_what(e)));
        return;
    }
    if (!confirm_codes_readable(tr("Trotzdem exportieren?"))) return;
    // The second type writes the tag's own black and white pixels.
    const auto path = _ask_save(tr("Bild exportieren"),
                                {{QStringLiteral("PNG"), {"*.png"}}, {tr("PNG (1 Bit, wie der Tag)"), {"*.png"}},
                                 {tr("Alle Dateien"), {"*.*"}}},
                                "png", "tag-export.png");
    if (!path) return;
    // The index counts the filters above from 0, so 1 is the 1 bit type; plain PNG (0) and all
    // files (2) both take the ordinary encoder.
    const bool tag_pixels = dialogs_->chosen_save_filter == 1;
    try {
        // Encoding runs inside the try as well, so a picture that cannot be encoded is reported
        // like a failed write.
        write_file_atomic(_to_path(*path), tag_pixels ? encode_tag_png(picture) : encode_png(picture));
    } catch (const std::exception& e) {
        show_error(tr("Export Fehler: „%1“: %2").arg(QDir::toNativeSeparators(*path), _what(e)));
    }
}

void App::load_layout()
{
    if (!confirm_discard(tr("Laden"))) return;
    const auto path = _ask_open(tr("Layout laden"), _layout_filters());
    if (!path) return;
    open_layout_file(_to_path(*path));
}

void App::open_recent_file(const QString& path)
{
    if (!confirm_discard(tr("Laden"))) return;
    // A file gone since leaves the list.
    if (!QFileInfo::exists(path)) {
        // Only a missing file is dropped from the list; one that exists but cannot be read keeps
        // its entry.
        recent_->remove(path);
        show_error(tr("„%1“ gibt es nicht mehr.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    open_layout_file(_to_path(path));
}

bool App::open_layout_file(const std::filesystem::path& path)
{
    // Does not ask about unsaved changes: load_layout and open_recent_file call confirm_discard
    // first, and a new caller has to do the same.
    std::optional<ObjectStore> loaded = _read_layout_to_open(path);
    if (!loaded) return false;
    _forget_template();
    document().reset(std::move(*loaded), path);
    recent_->add(QString::fromStdString(path.string()));
    return true;
}

std::optional<ObjectStore> App::_read_layout_to_open(const std::filesystem::path& path)
{
    try {
        // Reading, converting and composing share one try, so a std::exception from any of them
        // ends in the same message and an empty result.
        ObjectStore loaded = store_from_document(read_layout_file(path));
        // Drawn once before the switch: a layout that cannot be composed at all
        // leaves the open one, its preview and its selection as they were. Objects
        // that cannot be drawn do not keep it closed: the preview marks them.
        std::vector<ObjectProblem> problems;
        compose_scene(loaded, nullptr, problems);
        return loaded;
    } catch (const std::exception& e) {
        show_error(tr("„%1“ konnte nicht geladen werden: %2")
                       .arg(QDir::toNativeSeparators(QString::fromStdString(path.string())), _what(e)));
        return std::nullopt;
    }
}

}  // namespace lumeva
