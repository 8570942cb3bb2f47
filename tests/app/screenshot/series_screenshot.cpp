// SPDX-License-Identifier: GPL-3.0-or-later
// The editor with its series window for the pictures in docs/: a layout with
// fields, its table opened, a series on the scripted PC/SC service in which the
// first row is written and the second fails, then stopped with the third row
// current. Stays open until killed, for the screen grab of
// scripts/screenshots.sh.  Usage: lumeva_series_screenshot LAYOUT DATA.csv
#include "app/app.h"
#include "app/dialogs.h"
#include "app/facilities.h"
#include "app/series_dialog.h"
#include "tag/fake_pcsc.h"
#include "tests/app/wait_until.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <string>

namespace lumeva {
namespace {

// Answers the file dialog with the table; nothing else is asked.
class TableDialogs : public Dialogs {
public:
    explicit TableDialogs(QString table) : table_(std::move(table)) {}
    std::optional<QString> open_file(QWidget*, const QString&, const std::vector<FileFilter>&, const QString&) override
    {
        return table_;
    }
    std::optional<QString> save_file(QWidget*, const QString&, const std::vector<FileFilter>&, const QString&,
                                     const QString&) override
    {
        return {};
    }
    bool ask_yes_no(QWidget*, const QString&, const QString&) override { return true; }
    SaveChoice ask_save_changes(QWidget*, const QString&, const QString&) override { return SaveChoice::Discard; }
    void show_error(QWidget*, const QString&, const QString& text) override
    {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    }

private:
    QString table_;
};

const std::string READER = "Virtual PCD 00 00";

QString bar_text(const App& app)
{
    auto* bar = app.findChild<QProgressBar*>(QString::fromStdString("series_bar " + READER));
    return bar ? bar->format() : QString();
}

// Lays tags on and takes them off as the reader asks, until `done`.
void play(FakePcsc& service, App& app, bool& present, const std::function<bool()>& done)
{
    test::wait_until([&] {
        if (done()) return true;
        const QString text = bar_text(app);
        if (present && text.endsWith(QStringLiteral("Tag abnehmen"))) {
            service.remove_card(READER);
            present = false;
        } else if (!present && text.endsWith(QStringLiteral("Tag auflegen"))) {
            service.present_card(READER);
            present = true;
        }
        return done();
    });
}

}  // namespace
}  // namespace lumeva

int main(int argc, char** argv)
{
    using namespace lumeva;
    if (argc != 3) {
        std::fputs("Aufruf: lumeva_series_screenshot LAYOUT DATA.csv\n", stderr);
        return 2;
    }
    QApplication qapp(argc, argv);
    FakePcsc service;
    service.readers = {{READER}};
    QTemporaryDir settings;
    AppOptions options;
    options.facilities = probe_facilities();
    options.base_dir = LUMEVA_RUNTIME_DIR;
    options.dialogs = std::make_shared<TableDialogs>(QString::fromLocal8Bit(argv[2]));
    options.pcsc_api = [&service] { return service.make_api(); };
    options.pcsc_sleeper = service.sleeper();
    options.series_pcsc_api = [&service] { return service.make_api(); };
    options.poll_readers = false;
    options.settings_file = settings.filePath("lumeva.ini");
    App app(std::move(options));
    app.show();
    if (!app.open_layout_file(argv[1])) return 1;
    app.refresh();
    app.findChild<QPushButton*>("btn_series")->click();
    auto* dialog = app.findChild<SeriesDialog*>("series_dialog");
    if (!dialog) return 1;
    QTest::qWait(200);

    // The second row's transfer breaks off at its tenth frame; Stopp then.
    service.fail_transmit_at = {{75 + 10, pcsc_code::W_REMOVED_CARD}};
    bool present = true;
    dialog->findChild<QPushButton*>("series_start")->click();
    play(service, app, present, [&] { return dialog->rows().state(1) == SeriesRowState::failed; });
    dialog->findChild<QPushButton*>("series_stop")->click();
    play(service, app, present, [&] { return !app.series_running(); });
    dialog->set_current_row(2);
    return qapp.exec();
}
