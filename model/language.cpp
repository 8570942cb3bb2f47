// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/language.h"

#include "model/install_paths.h"
#include "model/translate.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <system_error>
#include <vector>

namespace lumeva {

namespace {

// The loaded catalogues live until the program ends: tr_text and the
// application refer to them.
std::vector<std::unique_ptr<QTranslator>>& _catalogues()
{
    // A function-local static, so the list exists from the first use on and does not depend on the
    // order in which global objects are built.
    static std::vector<std::unique_ptr<QTranslator>> catalogues;
    return catalogues;
}

std::string _translate(const char* context, const char* source)
{
    // The catalogues are asked in the order they were loaded, which is the order of their file
    // names, and the first non-empty answer wins.
    for (const auto& catalogue : _catalogues()) {
        const QString text = catalogue->translate(context, source);
        if (!text.isEmpty()) return text.toStdString();
    }
    // The key is the German text itself, so a text without a translation appears in German rather
    // than blank.
    return source;
}

}  // namespace

Language language_for(const QStringList& ui_languages)
{
    for (const QString& name : ui_languages) {
        // Only the part before a hyphen or underscore counts: "de-DE" and "de_AT" both give "de".
        // Any other language is passed over, so "fr", "de" ends at German.
        const QString language = name.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
        if (language == u"de") return Language::German;
        if (language == u"en") return Language::English;
    }
    return Language::English;
}

Language system_language()
{
    return language_for(QLocale::system().uiLanguages());
}

std::filesystem::path executable_dir()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // The error_code overload reports failure without throwing; the empty path then makes
    // load_translations stay with German.
    if (ec) return {};
    return exe.parent_path();
}

std::filesystem::path translations_dir(const std::filesystem::path& exe_dir)
{
    return beside_or_installed(exe_dir, "translations", INSTALLED_SHARE_DIR);
}

Language load_translations(const std::filesystem::path& exe_dir)
{
    if (system_language() == Language::German || exe_dir.empty()) return Language::German;
    auto& catalogues = _catalogues();
    // Kept apart from the loading, because loading and installing may happen in two different
    // calls.
    static bool installed = false;
    if (catalogues.empty()) {
        const QDir dir(QString::fromStdString(translations_dir(exe_dir).string()));
        for (const QString& file : dir.entryList({QStringLiteral("*.qm")}, QDir::Files, QDir::Name)) {
            auto catalogue = std::make_unique<QTranslator>();
            // A catalogue that fails to load is dropped here at the end of its turn.
            if (catalogue->load(dir.filePath(file))) catalogues.push_back(std::move(catalogue));
        }
        // The translator is not set in this case, and since the list is still empty, a later call
        // tries the folder again.
        if (catalogues.empty()) return Language::German;
        set_text_translator(&_translate);
    }
    // A call before the application object exists serves tr_text only; the
    // next one, with the application, installs the catalogues for tr().
    if (!installed && QCoreApplication::instance()) {
        // installTranslator does not take ownership; the pointers stay valid because the static
        // list keeps the objects.
        for (const auto& catalogue : catalogues) QCoreApplication::installTranslator(catalogue.get());
        installed = true;
    }
    return Language::English;
}

}  // namespace lumeva
