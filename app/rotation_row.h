// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/button_look.h"

#include <QWidget>

class QPushButton;

namespace lumeva {

struct LayoutObject;
class NumberEntry;

// The rotation row: a degree left, the rotation entry, a degree right. The
// shape panels share one; the text panel has its own as its last row.
class RotationRow : public QWidget {
    Q_OBJECT
public:
    // name_prefix names the controls: PREFIX_rotation_entry, btn_PREFIX_rotate_left …
    RotationRow(const IconSource& icons, const QString& name_prefix, QWidget* parent);

    void refill(const LayoutObject& obj);
    void clear();
    QString entry_text() const;

signals:
    void turned(int degrees);
    void entered();

private:
    QPushButton* left_ = nullptr;
    NumberEntry* entry_ = nullptr;
    QPushButton* right_ = nullptr;
};

}  // namespace lumeva
