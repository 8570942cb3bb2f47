// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's own dialogs as the window uses them, answered by a timer.
#include "app_fixture.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace lumeva::test {
namespace {

// Runs answer on the modal dialog once it is up.
template <class Dialog>
void answer_when_shown(std::function<void(Dialog*)> answer)
{
    // A zero-delay timer fires only when an event loop runs, here the loop of the modal dialog, so
    // this must be called before the blocking call. The answer is moved into the lambda because
    // this function has returned by then.
    QTimer::singleShot(0, [answer = std::move(answer)] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no dialog is shown";
            return;
        }
        answer(dialog);
    });
}

TEST(QtDialogsTest, TheSaveDialogReportsTheTypeChosenInIt)
{
    QTemporaryDir dir;
    QtDialogs dialogs;
    // Both types share "*.png", so the file name cannot tell them apart; only the chosen filter
    // can.
    const std::vector<FileFilter> filters = {{"PNG", {"*.png"}}, {"PNG (1 Bit, wie der Tag)", {"*.png"}}};
    // Going from 1 back to 0 shows that the index is set anew by each save.
    for (int chosen : {1, 0}) {
        SCOPED_TRACE(chosen);
        answer_when_shown<QFileDialog>([&](QFileDialog* d) {
            d->selectNameFilter(d->nameFilters().at(chosen));
            d->selectFile(dir.filePath("tag.png"));
            // accept is a protected slot of QFileDialog, so it is called by name.
            QMetaObject::invokeMethod(d, "accept");
        });
        const auto path = dialogs.save_file(nullptr, "Bild exportieren", filters, "png", "tag.png");
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(*path, dir.filePath("tag.png"));
        EXPECT_EQ(dialogs.chosen_save_filter, chosen);
    }
}

TEST(QtDialogsTest, EnterOnAQuestionAnswersNein)
{
    QtDialogs dialogs;
    answer_when_shown<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_FALSE(dialogs.ask_yes_no(nullptr, "Senden", "Trotzdem senden?"));
    // Clicking Yes proves that the answer depends on the button.
    answer_when_shown<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    EXPECT_TRUE(dialogs.ask_yes_no(nullptr, "Senden", "Trotzdem senden?"));
}

}  // namespace
}  // namespace lumeva::test
