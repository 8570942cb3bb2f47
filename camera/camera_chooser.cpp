// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera/camera_chooser.h"

#include "camera/camera_access.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <opencv2/core/mat.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace lumeva {

namespace {

// Lets the user pick one of several cameras with the help of a still picture. The entry function
// settles empty and single-camera lists itself; otherwise it builds the dialog, places and shows
// it, takes the first picture and then runs it modally. Each selection change opens the camera,
// reads one frame, scales it into the preview area and releases the camera, all on the calling
// thread. The result is stored when OK is pressed and cleared when the dialog is rejected, so an
// empty result means no choice.
constexpr int _STILL_W = 240;
constexpr int _STILL_H = 135;
constexpr int _STILL_READS = 8;

// Of floor(v) and ceil(v) the one whose aspect error is smaller (floor on a tie), at least 1.
template <typename Error>
int _round_aspect(double v, Error error)
{
    const double lo = std::floor(v);
    const double hi = std::ceil(v);
    // The lower bound matters for extreme shapes: 1000 × 1 gives a height of 0.24, floor 0 is
    // chosen, and 1 is returned so that the later resize never gets an empty size.
    return std::max(1, static_cast<int>(error(hi) < error(lo) ? hi : lo));
}

}  // namespace

// Sizes without a positive width and height give 0 × 0, and pictures that already fit keep their
// size. Otherwise the tighter side is set to its limit and the other follows from the aspect
// ratio. With the default limits, 640 × 480 (1.33, narrower than 240/135) becomes 180 × 135, and
// 1000 × 400 (2.5) becomes 240 × 96.
QSize fit_still_size(int w, int h, int max_w, int max_h)
{
    if (w <= 0 || h <= 0) return QSize(0, 0);
    if (w <= max_w && h <= max_h) return QSize(w, h);
    const double aspect = static_cast<double>(w) / h;
    if (static_cast<double>(max_w) / max_h >= aspect) {
        const int x = _round_aspect(max_h * aspect, [&](double n) { return std::abs(aspect - n / max_h); });
        return QSize(x, max_h);
    }
    // A height of 0 would divide by zero, so it is given error 0; _round_aspect then picks it and
    // raises it to 1.
    const int y = _round_aspect(max_w / aspect,
                                [&](double n) { return n == 0 ? 0.0 : std::abs(aspect - max_w / n); });
    return QSize(max_w, y);
}

CameraChooserDialog::CameraChooserDialog(const std::vector<int>& camera_indices, FrameSourceFactory& cameras,
                                         QWidget* parent)
    : QDialog(parent), indices_(camera_indices), cameras_(cameras)
{
    setWindowTitle(tr("Kamera wählen"));
    setWindowModality(Qt::ApplicationModal);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(12, 12, 12, 12);
    body->setSpacing(0);
    body->setSizeConstraint(QLayout::SetFixedSize);  // not resizable

    auto* heading = new QLabel(tr("Kamera auswählen:"), this);
    heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    body->addWidget(heading);
    body->addSpacing(8);

    auto* content = new QHBoxLayout;
    content->setSpacing(12);
    body->addLayout(content);

    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Row n stands for indices_[n], and the lookups by row rely on this order. With cameras 0 and
    // 2, row 1 is camera 2.
    for (const int index : indices_) list_->addItem(tr("Kamera %1").arg(index));
    const int rows = std::min<int>(6, static_cast<int>(indices_.size()));
    // sizeHintForRow() returns -1 when the row does not exist, so an empty list falls back to the
    // font height.
    const int row_h = list_->sizeHintForRow(0) > 0 ? list_->sizeHintForRow(0) : list_->fontMetrics().height() + 2;
    list_->setMinimumHeight(rows * row_h + 2 * list_->frameWidth());
    list_->setMinimumWidth(list_->fontMetrics().averageCharWidth() * 20 + 2 * list_->frameWidth());
    content->addWidget(list_);

    auto* column = new QWidget(this);
    column->setFixedSize(260, 190);
    auto* column_layout = new QVBoxLayout(column);
    column_layout->setContentsMargins(0, 0, 0, 0);
    column_layout->setSpacing(0);
    auto* preview_heading = new QLabel(tr("Vorschau"), column);
    preview_heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column_layout->addWidget(preview_heading);
    column_layout->addSpacing(6);
    auto* area = new QWidget(column);
    area->setFixedSize(_STILL_W, _STILL_H);
    area->setAutoFillBackground(true);
    QPalette grey = area->palette();
    grey.setColor(QPalette::Window, QColor(QStringLiteral("#DEDCE0")));
    area->setPalette(grey);
    preview_ = new QLabel(area);
    preview_->setGeometry(0, 0, _STILL_W, _STILL_H);
    preview_->setAlignment(Qt::AlignCenter);
    column_layout->addWidget(area, 0, Qt::AlignLeft | Qt::AlignTop);
    column_layout->addSpacing(6);
    status_ = new QLabel(tr("Kamera anklicken für Vorschau"), column);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column_layout->addWidget(status_);
    column_layout->addStretch(1);
    content->addWidget(column, 0, Qt::AlignTop);

    body->addSpacing(10);
    auto* buttons = new QHBoxLayout;
    const int button_w = fontMetrics().averageCharWidth() * 10 + 16;
    ok_ = new QPushButton(tr("OK"), this);
    cancel_ = new QPushButton(tr("Abbrechen"), this);
    for (QPushButton* b : {ok_, cancel_}) {
        b->setMinimumWidth(button_w);
        // QDialog makes its push buttons auto-default, which would let Return press one of them.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    buttons->addWidget(ok_);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    body->addLayout(buttons);

    // The first row is selected before the signal is connected, so constructing the dialog opens
    // no camera.
    if (list_->count() > 0) {
        list_->setCurrentRow(0);
        list_->scrollToItem(list_->item(0));
    }

    // Only a change by the user takes a new picture; the first one is taken by the caller.
    connect(list_, &QListWidget::itemSelectionChanged, this, &CameraChooserDialog::show_preview_for_selected);
    connect(ok_, &QPushButton::clicked, this, &CameraChooserDialog::_accept);
    connect(cancel_, &QPushButton::clicked, this, &CameraChooserDialog::_cancel);
    // Closing the window also ends in rejected(), without passing through _cancel(), so the result
    // is cleared here as well.
    connect(this, &QDialog::rejected, this, [this] { result_.reset(); });
}

void CameraChooserDialog::place_over_parent()
{
    // The size has to be settled first, because the position is computed from width() and
    // height().
    adjustSize();
    if (!parentWidget()) return;
    const QRect inner = parentWidget()->window()->geometry();
    const int x = inner.x() + std::max(0, static_cast<int>(std::floor((inner.width() - width()) / 2.0)));
    // With a parent 800 high and a dialog 320 high, the offset is 480 / 3 = 160. A dialog larger
    // than the parent would give a negative offset; 0 keeps it at the parent's top edge.
    const int y = inner.y() + std::max(0, static_cast<int>(std::floor((inner.height() - height()) / 3.0)));
    move(x, y);
}

// Blocks the calling thread until the picture is taken or has failed; each outcome leaves its own
// text in the status label.
void CameraChooserDialog::show_preview_for_selected()
{
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return;
    const int index = indices_[static_cast<std::size_t>(list_->row(selected.front()))];
    const QString number = QString::number(index);

    preview_->clear();
    _set_status(tr("Lade Vorschau für Kamera %1...").arg(number));
    // repaint() draws at once. A queued update() would wait for the event loop, which does not run
    // while the camera is being opened and read.
    repaint();

    std::unique_ptr<FrameSource> capture = open_camera_with_fallback(index, cameras_);
    if (!capture) {
        _no_preview(tr("Kamera %1 konnte nicht geöffnet werden").arg(number));
        return;
    }
    cv::Mat frame;
    bool got = false;
    // Up to eight attempts, ending at the first frame delivered; a read that throws counts as a
    // failed attempt.
    for (int i = 0; i < _STILL_READS && !got; ++i) {
        try {
            got = capture->read(frame);
        } catch (...) {
            got = false;
        }
    }
    if (!got) {
        _no_preview(tr("Keine Vorschau von Kamera %1").arg(number));
    } else {
        try {
            cv::Mat rgb;
            cv::cvtColor(frame, rgb, cv::COLOR_BGR2RGB);
            const QSize fit = fit_still_size(rgb.cols, rgb.rows);
            if (fit.width() != rgb.cols || fit.height() != rgb.rows) {
                cv::Mat small;
                cv::resize(rgb, small, cv::Size(fit.width(), fit.height()), 0, 0, cv::INTER_AREA);
                rgb = small;
            }
            const QImage image(rgb.data, rgb.cols, rgb.rows, static_cast<qsizetype>(rgb.step), QImage::Format_RGB888);
            // The QImage only borrows the pixels of rgb, so copy() gives it its own before rgb
            // goes out of scope. The row length is passed explicitly because QImage otherwise
            // expects rows padded to 4 bytes: a picture 165 wide has 495 bytes per row, not 496.
            preview_->setPixmap(QPixmap::fromImage(image.copy()));
            _set_status(tr("Kamera %1 bereit").arg(number));
        } catch (...) {
            _no_preview(tr("Vorschau für Kamera %1 fehlgeschlagen").arg(number));
        }
    }
    // Reached after success and failure alike, so the device is free again before another
    // selection or the scan opens it.
    try {
        capture->release();
    } catch (...) {
    }
}

// Calls QWidget's handler and skips QDialog's, which is the one that turns Esc into reject() and
// Return into a click on the default button.
void CameraChooserDialog::keyPressEvent(QKeyEvent* event)
{
    // No keyboard shortcuts: Esc and Return do not close the dialog.
    QWidget::keyPressEvent(event);
}

// Without a selection the dialog stays open. The result is stored before done(), which ends
// exec().
void CameraChooserDialog::_accept()
{
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return;
    result_ = indices_[static_cast<std::size_t>(list_->row(selected.front()))];
    done(QDialog::Accepted);
}

void CameraChooserDialog::_cancel()
{
    result_.reset();
    reject();
}

void CameraChooserDialog::_set_status(const QString& text)
{
    status_->setText(text);
}

void CameraChooserDialog::_no_preview(const QString& status)
{
    preview_->clear();
    preview_->setText(tr("Keine Vorschau"));
    _set_status(status);
}

std::optional<int> choose_camera_index_dialog(const std::vector<int>& camera_indices,
                                              std::optional<int>& preferred_camera_index,
                                              FrameSourceFactory& cameras, QWidget* parent)
{
    if (camera_indices.empty()) return std::nullopt;
    if (camera_indices.size() == 1) {
        preferred_camera_index = camera_indices.front();
        return camera_indices.front();
    }
    CameraChooserDialog dialog(camera_indices, cameras, parent);
    dialog.place_over_parent();
    // The dialog must be visible before the first preview, since repaint() does nothing on a
    // hidden widget and the loading text would not appear. exec() then runs the event loop on the
    // dialog already shown.
    dialog.show();
    dialog.show_preview_for_selected();
    dialog.exec();
    const std::optional<int> chosen = dialog.result_index();
    if (chosen) preferred_camera_index = chosen;
    return chosen;
}

}  // namespace lumeva
