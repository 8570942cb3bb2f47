// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "model/file_io.h"
#include "model/layout_file.h"
#include "render/base_size.h"
#include "render/png.h"
#include "render/tag_png.h"

namespace lumeva {

namespace {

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

void App::new_layout()
{
    if (!confirm_discard(tr("Neu"), tr("Aktuelles Layout wirklich verwerfen?"))) return;
    document().reset(ObjectStore{});
}

bool App::save_layout()
{
    const auto path = dialogs_->save_file(this, tr("Layout speichern"), _layout_filters(), "lumeva", "layout.lumeva");
    if (!path) return false;
    try {
        save_layout_file(_to_path(*path), store, layout_measurer());
    } catch (const std::exception& e) {
        show_error(tr("Layout konnte nicht gespeichert werden: %1").arg(_what(e)));
        return false;
    }
    events_.mark_saved(_to_path(*path));
    return true;
}

void App::export_image()
{
    RgbImage picture;
    std::vector<ObjectProblem> problems;
    try {
        picture = _build_current_image(&problems);
    } catch (const std::exception& e) {
        show_error(tr("Export Fehler: %1").arg(_what(e)));
        return;
    }
    if (!confirm_codes_readable(tr("Trotzdem exportieren?"), &picture, problems)) return;
    // The second type writes the tag's own black and white pixels.
    const auto path = dialogs_->save_file(this, tr("Bild exportieren"),
                                          {{QStringLiteral("PNG"), {"*.png"}}, {tr("PNG (1 Bit, wie der Tag)"), {"*.png"}},
                                           {tr("Alle Dateien"), {"*.*"}}},
                                          "png", "tag-export.png");
    if (!path) return;
    const bool tag_pixels = dialogs_->chosen_save_filter == 1;
    try {
        write_file_atomic(_to_path(*path), tag_pixels ? encode_tag_png(picture) : encode_png(picture));
    } catch (const std::exception& e) {
        show_error(tr("Export Fehler: %1").arg(_what(e)));
    }
}

void App::load_layout()
{
    if (!confirm_discard(tr("Laden"), tr("Aktuelles Layout durch geladenes Layout ersetzen?"))) return;
    const auto path = dialogs_->open_file(this, tr("Layout laden"), _layout_filters());
    if (!path) return;
    open_layout_file(_to_path(*path));
}

bool App::open_layout_file(const std::filesystem::path& path)
{
    try {
        ObjectStore loaded = store_from_document(read_layout_file(path));
        // Drawn once before the switch: a layout that cannot be composed at all
        // leaves the open one, its preview and its selection as they were. Objects
        // that cannot be drawn do not keep it closed: the preview marks them.
        std::vector<ObjectProblem> problems;
        compose_scene(loaded, nullptr, problems);
        document().reset(std::move(loaded), path);
        return true;
    } catch (const std::exception& e) {
        show_error(tr("Layout konnte nicht geladen werden: %1").arg(_what(e)));
        return false;
    }
}

}  // namespace lumeva
