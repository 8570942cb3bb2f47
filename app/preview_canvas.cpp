// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/preview_canvas.h"

#include "model/display.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumeva {

// Paints border, picture and overlay in that order and turns left-button mouse events into
// signals. Painting shifts the origin by BORDER and to_canvas() takes the same amount off mouse
// positions, so both use one coordinate system.
PreviewCanvas::PreviewCanvas(QWidget* parent) : QWidget(parent)
{
    setFixedSize(PREVIEW_W + 2 * BORDER, PREVIEW_H + 2 * BORDER);
    // Qt no longer clears the background, so paintEvent must fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewCanvas::set_picture(QImage picture)
{
    picture_ = std::move(picture);
    // The old overlay was computed for the old picture's scale; callers set a new one after this
    // call.
    overlay_ = nullptr;
    if (!picture_.isNull()) setFixedSize(picture_.width() + 2 * BORDER, picture_.height() + 2 * BORDER);
    update();
}

void PreviewCanvas::set_overlay_painter(std::function<void(QPainter&)> painter)
{
    overlay_ = std::move(painter);
    update();
}

void PreviewCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor("#9AA8B5"));
    p.drawRect(0, 0, width() - 1, height() - 1);
    p.translate(BORDER, BORDER);
    // Keeps overlay strokes, such as handles at the edge, off the border.
    p.setClipRect(0, 0, width() - 2 * BORDER, height() - 2 * BORDER);
    if (!picture_.isNull()) p.drawImage(0, 0, picture_);
    if (overlay_) overlay_(p);
}

void PreviewCanvas::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) emit pressed(to_canvas(e->position()), e->modifiers());
}

void PreviewCanvas::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) emit double_pressed(to_canvas(e->position()), e->modifiers());
}

void PreviewCanvas::mouseMoveEvent(QMouseEvent* e)
{
    // Move events carry no button(), so the held buttons are asked.
    if (e->buttons() & Qt::LeftButton) emit dragged(to_canvas(e->position()), e->modifiers());
}

void PreviewCanvas::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) emit released(to_canvas(e->position()));
}

}  // namespace lumeva
