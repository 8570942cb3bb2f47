// SPDX-License-Identifier: GPL-3.0-or-later
// The series window through the real pcscd to virtual tags laid on one after the other.
#include "app/app.h"
#include "app/series_dialog.h"
#include "model/layout_fields.h"
#include "render/scene.h"
#include "tests/app/app_fixture.h"
#include "tests/tag/pcsc_stack.h"

#include <QPushButton>
#include <QTest>

#include <fstream>

namespace lumeva::test {
namespace {

namespace fs = std::filesystem;

class WindowSeries : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string reason = pcsc_stack_unavailable_reason(); !reason.empty()) GTEST_SKIP() << reason;
        char pattern[] = "/tmp/lumeva-app-series-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        pcscd_ = std::make_unique<Pcscd>(dir_);
        pcscd_->start();
    }

    void TearDown() override
    {
        app_.reset();
        tags_.reset();
        pcscd_.reset();
        if (!dir_.empty()) {
            std::error_code ignored;
            fs::remove_all(dir_, ignored);
        }
    }

    // The window with the real reader clients (pcsc-lite, real pauses).
    App& window()
    {
        AppOptions options;
        options.facilities = Harness::all_facilities();
        options.base_dir = Harness::built_assets();
        options.dialogs = dialogs_;
        options.settings_file = QString::fromStdString((dir_ / "lumeva.ini").string());
        options.poll_readers = false;
        app_ = std::make_unique<App>(std::move(options));
        app_->show();
        return *app_;
    }

    fs::path tag_png(int n) const { return dir_ / ("tag-" + std::to_string(n) + ".png"); }

    std::shared_ptr<ScriptedDialogs> dialogs_ = std::make_shared<ScriptedDialogs>();
    fs::path dir_;
    std::unique_ptr<Pcscd> pcscd_;
    std::unique_ptr<ChildProcess> tags_;
    std::unique_ptr<App> app_;
};

TEST_F(WindowSeries, EachRowReachesItsTagAndATagTakenAwayEarlyGetsItsRowAgain)
{
    // Four tags: the second vanishes at its tenth frame, so its row goes to the third.
    tags_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{LUMEVA_VIRTUAL_TAG_EXE, "--tags", "4", "--pause", "1", "--vanish-at", "10",
                                 "--vanish-tag", "2", "--png", (dir_ / "tag-{n}.png").string(), "--log",
                                 (dir_ / "apdus.log").string(), "--port", std::to_string(virtual_reader_port())},
        dir_ / "tag.out");
    ASSERT_TRUE(wait_for_card(VIRTUAL_READER_0, true)) << read_text(dir_ / "tag.out");
    App& a = window();
    a.add_textfield();
    change_selected(a, [&](LayoutObject& o) { o.text = "{{Name}}"; });
    a.add_barcode_object();
    change_selected(a, [&](LayoutObject& o) { o.content = "{{Nr}}"; });
    change_selected(a, [&](LayoutObject& o) { o.y = 45; });
    std::ofstream(dir_ / "names.csv") << "Name;Nr\nKäse;A1\nBrot;B22\nÄpfel;C3\n";
    dialogs_->file_answers.push_back(QString::fromStdString((dir_ / "names.csv").string()));
    part<QPushButton>(a, "btn_series")->click();
    auto* d = a.findChild<SeriesDialog*>("series_dialog");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->chosen_readers().front(), VIRTUAL_READER_0);

    part<QPushButton>(a, "series_start")->click();
    wait_until([&] { return !a.series_running(); }, 90000);
    ASSERT_FALSE(a.series_running()) << read_text(dir_ / "tag.out");
    EXPECT_TRUE(dialogs_->errors().empty()) << dialogs_->errors()[0].toStdString();
    EXPECT_EQ(part<QLabel>(a, "series_count")->text(), "3 von 3 geschrieben");
    const DataTable& table = *d->table();
    const int tag_of_row[] = {1, 3, 4};
    for (std::size_t row = 0; row < 3; ++row) {
        const RgbImage filled = compose_scene(fill_layout_fields(a.document().store(), table, row));
        EXPECT_EQ(tag_picture_mismatches(tag_png(tag_of_row[row]), filled), 0) << "row " << row + 1;
    }
}

}  // namespace
}  // namespace lumeva::test
