// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <functional>

namespace lumeva {

// The preview surface (380 × 165 at "fit", larger when zoomed) with its 1-pixel
// border in "#9AA8B5". It takes the size of its picture and shows it at canvas point (0, 0) and, above it, whatever the overlay painter
// draws; mouse positions are reported in canvas coordinates.
class PreviewCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr int BORDER = 1;

    explicit PreviewCanvas(QWidget* parent = nullptr);

    // Replaces the picture and drops the previous overlay; the canvas takes the
    // picture's size.
    void set_picture(QImage picture);
    const QImage& picture() const { return picture_; }

    // Draws the selection overlay in canvas coordinates; empty for none.
    void set_overlay_painter(std::function<void(QPainter&)> painter);
    bool has_overlay() const { return static_cast<bool>(overlay_); }

    // The canvas point of a widget position.
    static QPointF to_canvas(QPointF widget_pos) { return widget_pos - QPointF(BORDER, BORDER); }

signals:
    void pressed(QPointF canvas_pos, Qt::KeyboardModifiers modifiers);
    void double_pressed(QPointF canvas_pos, Qt::KeyboardModifiers modifiers);
    void dragged(QPointF canvas_pos, Qt::KeyboardModifiers modifiers);
    void released(QPointF canvas_pos);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QImage picture_;
    std::function<void(QPainter&)> overlay_;
};

}  // namespace lumeva
