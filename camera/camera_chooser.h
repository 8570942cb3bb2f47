// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "camera/frame_source.h"

#include <QDialog>
#include <QSize>

#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace lumeva {

// The size a still picture of w × h is shown at in the 240 × 135 preview area:
// the largest that fits with the aspect ratio kept, never enlarged.
QSize fit_still_size(int w, int h, int max_w = 240, int max_h = 135);

// "Kamera wählen": a list of the cameras and a still picture of the selected one.
// The camera is open only while a picture is taken.
class CameraChooserDialog : public QDialog {
    Q_OBJECT
public:
    CameraChooserDialog(const std::vector<int>& camera_indices, FrameSourceFactory& cameras, QWidget* parent);

    // Moves the dialog (at its natural size) centred over the parent, a third of
    // the free height below its top; does nothing without a parent.
    void place_over_parent();

    // Takes the still picture of the selected camera.
    void show_preview_for_selected();

    std::optional<int> result_index() const { return result_; }

    QListWidget* list() const { return list_; }
    QLabel* preview_label() const { return preview_; }
    QLabel* status_label() const { return status_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _accept();
    void _cancel();
    void _set_status(const QString& text);
    void _no_preview(const QString& status);

    std::vector<int> indices_;
    FrameSourceFactory& cameras_;
    std::optional<int> result_;
    QListWidget* list_ = nullptr;
    QLabel* preview_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Picks a camera: none for an empty list, the only one without asking (it
// becomes the preferred camera), otherwise the dialog, modal over `parent`;
// "OK" sets the preferred camera, "Abbrechen" and closing leave it alone.
std::optional<int> choose_camera_index_dialog(const std::vector<int>& camera_indices,
                                              std::optional<int>& preferred_camera_index,
                                              FrameSourceFactory& cameras, QWidget* parent);

}  // namespace lumeva
