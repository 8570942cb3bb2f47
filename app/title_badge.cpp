// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/title_badge.h"

#include <QPainter>

namespace lumeva {

// Runs clockwise on screen from the top edge. For the badge (0, 0, 170, 38, r 19) the points y1 +
// r and y2 - r both give 19, so each short side has a doubled point that the curve touches.
std::vector<QPointF> round_rect(double x1, double y1, double x2, double y2, double r)
{
    return {{x1 + r, y1}, {x2 - r, y1}, {x2, y1},     {x2, y1 + r}, {x2, y2 - r}, {x2, y2},
            {x2 - r, y2}, {x1 + r, y2}, {x1, y2},     {x1, y2 - r}, {x1, y1 + r}, {x1, y1}};
}

QPainterPath smoothed_closed_path(const std::vector<QPointF>& points)
{
    QPainterPath path;
    const std::size_t n = points.size();
    if (n < 2) return path;
    // The index wraps, so mid(n - 1) lies between the last point and the first; the final quadTo
    // ends there, exactly where the path began.
    const auto mid = [&](std::size_t i) { return (points[i % n] + points[(i + 1) % n]) / 2.0; };
    path.moveTo(mid(n - 1));
    for (std::size_t i = 0; i < n; ++i) path.quadTo(points[i], mid(i));
    path.closeSubpath();
    return path;
}

TitleBadge::TitleBadge(QWidget* parent) : QWidget(parent)
{
    setFixedSize(170, 38);
}

void TitleBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    const QColor blue("#00378A");
    p.setPen(blue);
    p.setBrush(blue);
    p.drawPath(smoothed_closed_path(round_rect(0, 0, 170, 38, 19)));
    QFont font("Arial", 18, QFont::Bold);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 170, 38), Qt::AlignCenter, QStringLiteral("Lumeva"));
}

}  // namespace lumeva
