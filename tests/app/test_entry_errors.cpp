// SPDX-License-Identifier: GPL-3.0-or-later
// An entry whose value cannot be drawn: the layout keeps it and says why; when
// the layout cannot be composed at all, the "Fehler" box comes once, and the
// key that closed it applies nothing.
#include "app_fixture.h"

#include "app/entries.h"

#include <QLabel>
#include <QTest>

namespace lumeva::test {
namespace {

struct EntryErrors : ShownWindow {
    // Presses and releases a key in the focused control, as the keyboard does.
    void type(QWidget* w, Qt::Key key, const QString& text = {})
    {
        QTest::sendKeyEvent(QTest::KeyAction::Press, w, key, text, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::KeyAction::Release, w, key, text, Qt::NoModifier);
    }
    // The release of the Enter whose press closed a message box over the window.
    void release_of_closing_enter(QWidget* w)
    {
        QTest::sendKeyEvent(QTest::KeyAction::Release, w, Qt::Key_Return, QString(), Qt::NoModifier);
    }
};

TEST_F(EntryErrors, AContentThatCannotBeDrawnIsKeptAndNamedInTheVerdictLine)
{
    // Contents beyond what a QR code holds or a barcode line can draw: the typed
    // value stays in the layout, no box interrupts the typing, and the verdict
    // line says why nothing is drawn until a value that draws replaces it.
    struct Case {
        const char* name;
        void (App::*add)();
        const char* entry;
        const char* verdict;
        QChar filler;  // 4,000 of it cannot be drawn
        const char* message_start;
    };
    const std::vector<Case> cases = {
        {"qr", &App::add_qr_object, "qr_content_entry", "qr_verdict_label", 'a',
         "QR-Code 1 kann nicht gezeichnet werden: Der QR-Code-Inhalt ist zu lang"},
        {"barcode", &App::add_barcode_object, "barcode_content_entry", "barcode_verdict_label", '1',
         "Barcode 1 kann nicht gezeichnet werden: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.dialogs->save_answers = {SaveChoice::Discard};
        a.new_layout();
        ASSERT_TRUE(a.document().store().empty());
        h.dialogs->calls.clear();
        (a.*c.add)();
        auto* w = part<ContentEntry>(a, c.entry);
        w->setFocus();
        const QString too_long(4000, c.filler);
        w->setText(too_long + c.filler);
        type(w, Qt::Key_End);
        EXPECT_TRUE(h.dialogs->errors().empty());
        ASSERT_EQ(a.document().store().size(), 1u);
        EXPECT_EQ(a.document().store().selected()->content, (too_long + c.filler).toStdString());
        const QString line = part<QLabel>(a, c.verdict)->toolTip();
        EXPECT_TRUE(line.startsWith(c.message_start)) << line.toStdString();
        QString shown = part<QLabel>(a, c.verdict)->text();  // the reason, cut with "…" when long
        if (shown.endsWith(QChar(0x2026))) shown.chop(1);
        EXPECT_TRUE(line.contains(shown)) << shown.toStdString();
        ASSERT_EQ(a.preview().problems().size(), 1u);
        EXPECT_TRUE(a.preview().boxes().find(a.document().store().selected()->id));  // the placeholder can be picked

        w->setText("12345678");
        type(w, Qt::Key_End);
        EXPECT_EQ(a.document().store().selected()->content, "12345678");
        EXPECT_FALSE(part<QLabel>(a, c.verdict)->toolTip().startsWith(c.message_start));
        EXPECT_TRUE(a.preview().problems().empty());
        EXPECT_TRUE(h.dialogs->errors().empty());
    }
}

TEST_F(EntryErrors, AFailingValueIsReportedOnceAndClosingTheBoxAppliesNothing)
{
    // Behind the code, a layout that cannot be composed at all: every value
    // typed fails.
    a.add_qr_object();
    make_layout_too_costly(a);
    auto* w = part<ContentEntry>(a, "qr_content_entry");
    w->setFocus();
    w->setText("abc");
    type(w, Qt::Key_End);
    ASSERT_EQ(h.dialogs->errors().size(), 1u);

    // The release of the Enter that closed the box applies nothing; the failing
    // value's next keys stay silent.
    w->setText("999");
    release_of_closing_enter(w);
    EXPECT_NE(a.document().store().selected()->content, "999");
    w->setText("abcd");
    type(w, Qt::Key_Left);
    EXPECT_EQ(h.dialogs->errors().size(), 1u);

    // Once the entry was left, the next failure is reported again.
    w->clearFocus();
    w->setFocus();
    w->setText("abcde");
    type(w, Qt::Key_End);
    EXPECT_EQ(h.dialogs->errors().size(), 2u);
}

}  // namespace
}  // namespace lumeva::test
