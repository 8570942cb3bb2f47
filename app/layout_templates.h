// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <filesystem>
#include <vector>

namespace lumeva {

// A layout shipped to start from, as the "Neu" menu offers it.
struct LayoutTemplate {
    std::filesystem::path file;  // the .lumeva file
    QString name;                // shown in the menu ("Preisschild (…)")
};

// The templates in folder (examples/ below the program's shared files): every
// .lumeva file in it, the ones we ship first in their order with their German
// names, any other after them by file name, named by its file name. Empty when
// the folder is missing.
std::vector<LayoutTemplate> find_layout_templates(const std::filesystem::path& folder);

// The table that comes with a template: the .csv file of the same name beside
// it, or an empty path when there is none.
std::filesystem::path template_table(const std::filesystem::path& file);

}  // namespace lumeva
