// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/button_look.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace lumeva {

struct LayoutObject;
class ContentEntry;

// The QR panel: the content entry with the scan button, background and inversion.
class QrPanel : public QWidget {
    Q_OBJECT
public:
    QrPanel(const IconSource& icons, QWidget* parent);

    void refill(const LayoutObject& obj);
    QString content_text() const;
    ContentEntry* content_entry() const { return content_; }
    // The readability line beside the buttons; empty for a code that reads.
    // The verdict of the code under its content: a warning, or a note when not;
    // the tooltip holds more (the line itself when empty).
    void show_verdict(const QString& line, bool warning = true, const QString& tooltip = {});

signals:
    void content_edited();
    void content_left();
    void scan_requested();
    void background_toggled();
    void invert_toggled();

private:
    ContentEntry* content_ = nullptr;
    QPushButton* background_ = nullptr;
    QPushButton* invert_ = nullptr;
    QLabel* verdict_ = nullptr;
};

}  // namespace lumeva
