// An entry whose value cannot be drawn: the "Fehler" box comes once, and the key
// that closed it applies nothing.
#include "app_fixture.h"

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

TEST_F(EntryErrors, AFailingValueIsReportedOnceAndClosingTheBoxAppliesNothing)
{
    // Contents beyond what a QR code holds or a barcode line can draw.
    struct Case {
        const char* name;
        void (App::*add)();
        std::function<QWidget*()> control;
        std::function<void(QWidget*, const QString&)> set_text;
        std::function<std::string()> stored;
        QChar filler;  // 4,000 of it cannot be drawn
    };
    const auto entry_text = [](QWidget* w, const QString& t) { static_cast<QLineEdit*>(w)->setText(t); };
    const std::vector<Case> cases = {
        {"qr", &App::add_qr_object, [&] { return part<ContentEntry>(a, "qr_content_entry"); }, entry_text,
         [&] { return a.store.selected()->content.value_or(""); }, 'a'},
        {"barcode", &App::add_barcode_object, [&] { return part<ContentEntry>(a, "barcode_content_entry"); },
         entry_text, [&] { return a.store.selected()->content.value_or(""); }, '1'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.dialogs->calls.clear();
        (a.*c.add)();
        QWidget* w = c.control();
        w->setFocus();
        c.set_text(w, QString(4000, c.filler));
        type(w, Qt::Key_End);
        ASSERT_EQ(h.dialogs->errors().size(), 1u);

        // The release of the Enter that closed the box applies nothing, not
        // even a text that would draw; the failing value's next keys stay silent.
        c.set_text(w, "999");
        release_of_closing_enter(w);
        EXPECT_NE(c.stored(), "999");
        c.set_text(w, QString(4000, c.filler));
        type(w, Qt::Key_1, "1");
        type(w, Qt::Key_Left);
        EXPECT_EQ(h.dialogs->errors().size(), 1u);

        // A value that draws applies; the next failure is reported again.
        c.set_text(w, "12345678");
        type(w, Qt::Key_End);
        EXPECT_EQ(c.stored(), "12345678");
        c.set_text(w, QString(4000, c.filler));
        type(w, Qt::Key_End);
        EXPECT_EQ(h.dialogs->errors().size(), 2u);
        c.set_text(w, "12345678");
        type(w, Qt::Key_End);
        EXPECT_EQ(h.dialogs->errors().size(), 2u);
    }
}

}  // namespace
}  // namespace lumeva::test
