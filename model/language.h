// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <filesystem>

namespace lumeva {

// The language of the programs' texts. German is the source language: its
// texts are in the code, English comes from the catalogues.
enum class Language { German, English };

// The language for the user's preferred languages in order ("de-DE", "fr",
// "en-US" …): German when German comes before English, else English (also for
// a list of neither, or the plain "C" locale).
Language language_for(const QStringList& ui_languages);

// language_for the system's languages (LC_ALL, LC_MESSAGES, LANG, LANGUAGE).
Language system_language();

// The folder of the running program (its /proc/self/exe), empty when unknown.
std::filesystem::path executable_dir();

// The folder with the compiled catalogues: exe_dir/translations in the build
// tree, exe_dir/../share/lumeva/translations when installed.
std::filesystem::path translations_dir(const std::filesystem::path& exe_dir);

// Loads the English catalogues (every *.qm in translations_dir) when the system
// language is not German, routes tr_text through them and, when a
// QCoreApplication exists, installs them on it for tr(). Call once at start,
// after the application object (if any) and before any worker thread. A
// missing or broken catalogue leaves its texts German, silently. Returns the
// language whose texts are shown (German when nothing could be loaded).
Language load_translations(const std::filesystem::path& exe_dir = executable_dir());

}  // namespace lumeva
