// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QWidget>

#include <vector>

namespace lumeva {

// The twelve control points of a rounded rectangle for the box (x1, y1)–(x2, y2).
std::vector<QPointF> round_rect(double x1, double y1, double x2, double y2, double r);
// The closed quadratic spline through those points: it passes through the
// midpoint of every pair of consecutive points and bends towards each point.
QPainterPath smoothed_closed_path(const std::vector<QPointF>& points);

// The 170 × 38 badge with "Lumeva" on a rounded "#00378A" shape.
class TitleBadge : public QWidget {
public:
    explicit TitleBadge(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace lumeva
