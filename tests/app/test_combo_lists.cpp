// SPDX-License-Identifier: GPL-3.0-or-later
// The drop-down lists open beside their box, whatever entry is current.
#include "app_fixture.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace lumeva::test {
namespace {

struct ComboLists : ShownWindow {};

TEST_F(ComboLists, OpenBesideTheBoxNotOverIt)
{
    a.add_barcode_object();
    for (const char* name : {"zoom_combo", "barcode_type_menu"}) {
        SCOPED_TRACE(name);
        auto* combo = part<QComboBox>(a, name);
        combo->setCurrentIndex(combo->count() - 1);
        combo->showPopup();
        QWidget* popup = combo->view()->window();
        ASSERT_TRUE(popup->isVisible());
        // The list lies below the box (or above it, where the screen has no room
        // below), never over it with the current entry under the pointer.
        const QRect box(combo->mapToGlobal(QPoint(0, 0)), combo->size());
        EXPECT_FALSE(popup->geometry().adjusted(0, 2, 0, -2).intersects(box))
            << popup->geometry().top() << "–" << popup->geometry().bottom() << " over " << box.top();
        combo->hidePopup();
    }
}

}  // namespace
}  // namespace lumeva::test
