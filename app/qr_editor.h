// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/panel_editor.h"

namespace lumeva {

class CameraScanner;
class QrPanel;

// The QR panel's editor: the content as typed (its typing one undo step), a
// code read from the camera, background and inversion.
class QrEditor : public PanelEditor {
    Q_OBJECT
public:
    QrEditor(PanelContext& context, QrPanel* panel, CameraScanner& scanner, QObject* parent);

protected:
    void refill(const LayoutObject& obj) override;

private:
    void _scan();

    QrPanel* panel_;
    CameraScanner& scanner_;
};

}  // namespace lumeva
