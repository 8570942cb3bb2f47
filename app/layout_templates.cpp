// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/layout_templates.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>
#include <system_error>

namespace lumeva {

namespace {

// Builds the template list from a folder in two steps: files whose stem is in KNOWN_TEMPLATES come
// first with their translated names, then the remaining ones in path order, named by their stems.
// The stem alone links a table row to its file, so a shipped file that is renamed moves to the
// second group.
struct _KnownTemplate {
    const char* stem;
    const char* name;
};

// The templates we ship, in the order the menu lists them.
constexpr _KnownTemplate KNOWN_TEMPLATES[] = {
    {"preisschild", QT_TRANSLATE_NOOP("LayoutTemplates", "Preisschild (Artikel, Preis, Streichpreis, EAN-13)")},
    {"namensschild", QT_TRANSLATE_NOOP("LayoutTemplates", "Namensschild (Name, Funktion, Firma, QR-Code)")},
    {"regaletikett", QT_TRANSLATE_NOOP("LayoutTemplates", "Regaletikett (Lagerplatz, Artikel, QR-Code)")},
};

bool _is_file(const std::filesystem::path& path)
{
    // With ec, a path that can't be examined counts as no file instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::vector<LayoutTemplate> find_layout_templates(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // A folder that can't be opened sets ec and the loop is not entered; an error on the way keeps
    // the files found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        if (path.extension() == ".lumeva" && _is_file(path)) files.push_back(path);
    }
    std::sort(files.begin(), files.end());

    std::vector<LayoutTemplate> out;
    for (const _KnownTemplate& known : KNOWN_TEMPLATES) {
        const auto found = std::find_if(files.begin(), files.end(),
                                        [&](const std::filesystem::path& f) { return f.stem() == known.stem; });
        if (found == files.end()) continue;
        out.push_back({*found, QCoreApplication::translate("LayoutTemplates", known.name)});
        // Taken out so that the second step doesn't list it again; erase keeps the rest sorted.
        files.erase(found);
    }
    std::transform(files.begin(), files.end(), std::back_inserter(out), [](const std::filesystem::path& f) {
        return LayoutTemplate{f, QString::fromStdString(f.stem().string())};
    });
    return out;
}

std::filesystem::path template_table(const std::filesystem::path& file)
{
    std::filesystem::path table = file;
    table.replace_extension(".csv");
    return _is_file(table) ? table : std::filesystem::path{};
}

}  // namespace lumeva
