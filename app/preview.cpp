// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/preview.h"

#include "app/document_events.h"
#include "app/preview_canvas.h"
#include "edit/handle_hit.h"
#include "render/layer_ops.h"

#include <QLineF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>

namespace lumeva {

namespace {

// Turns the shown layout into a picture at canvas scale and a painter for the selection, guides
// and rubber band above it. The work runs in three stages, compose(), _show_view() and
// _draw_overlay(), each ending in the next. A change enters at the earliest stage it affects:
// records at the first, zoom and 1-bit view at the second, selection, band and guides at the
// third. The kept picture_ and boxes_ let the later stages run without composing again.
const QColor SELECTION_COLOUR("#2873B5");
const QColor GUIDE_COLOUR("#D6338A");

QPointF _qt(Point p)
{
    return {p.x, p.y};
}

// The scaled picture: the tag's pixels in the 1-bit view, else smooth.
QImage _scaled(const RgbImage& seen, PreviewZoom zoom, bool tag_view)
{
    if (tag_view) return tag_view_picture(seen, zoom);
    // The picture takes over the scaled raster instead of copying it.
    auto* scaled = new RgbImage(resize_bicubic(seen, zoom.width(), zoom.height()));
    // QImage does not own this buffer: the cleanup function deletes the raster when the last image
    // sharing it is gone. The row length is given because QImage otherwise expects rows aligned to
    // 32 bits, while these are packed at three bytes a pixel.
    return QImage(scaled->px.data(), scaled->width, scaled->height, scaled->width * 3, QImage::Format_RGB888,
                  [](void* raster) { delete static_cast<RgbImage*>(raster); }, scaled);
}

}  // namespace

Preview::Preview(DocumentEvents& events, ShownLayout shown_layout, PreviewZoom zoom, bool tag_view, QObject* parent)
    : QObject(parent), events_(events), shown_layout_(std::move(shown_layout)), zoom_(zoom), tag_view_(tag_view)
{
    connect(&events_, &DocumentEvents::changed, this, &Preview::_on_changed);
}

Preview::~Preview() = default;

void Preview::show_on(PreviewCanvas* canvas)
{
    // Set before compose(), which hands the picture to the canvas on its way.
    canvas_ = canvas;
    compose();
}

void Preview::_on_changed(const ChangeReport& report)
{
    // Composing redraws the overlay as well, so the selection needs a look only when nothing else
    // changed.
    if (report.layout || report.order || !report.objects.empty())
        compose();
    else if (report.selection)
        _draw_overlay();
}

const ObjectStore& Preview::layout() const
{
    return filled_ ? *filled_ : events_.document().store();
}

void Preview::compose()
{
    // Composition first: a layout that cannot be composed at all leaves picture,
    // overlay and map as they were. Objects that cannot be drawn show as dashed
    // frames over the tag's picture, which the code check reads as it is.
    picture_.reset();
    marked_.reset();
    filled_.reset();
    problems_.clear();
    // shown may refer to filled_ itself, so filled_ must stay untouched until the composition and
    // the placeholders are done.
    const ObjectStore& shown = shown_layout_(filled_);
    // Results go into locals first, so that an exception in the composer leaves boxes_ and the
    // canvas alone, while picture_ and problems_ are already empty.
    DrawnBoxMap boxes;
    std::vector<ObjectProblem> problems;
    RgbImage picture = composer_.compose(shown, &boxes, problems);
    ++compositions_;
    if (!problems.empty()) {
        // The frames are drawn on a copy; picture_ stays free of them for the callers of current()
        // and picture().
        marked_ = picture;
        draw_problem_placeholders(*marked_, shown, problems, &boxes);
    }
    picture_ = std::move(picture);
    problems_ = std::move(problems);
    boxes_ = std::move(boxes);
    // Shown before the signal, so that listeners to composed() find photo_ and the canvas up to
    // date.
    _show_view();
    emit composed();
}

// The reference holds until the next compose(), which resets picture_.
const RgbImage& Preview::current()
{
    if (!picture_) compose();
    return *picture_;
}

void Preview::_show_view()
{
    photo_ = _scaled(marked_ ? *marked_ : *picture_, zoom_, tag_view_);
    if (canvas_) canvas_->set_picture(photo_);
    // Has to follow set_picture(), which drops the canvas's overlay.
    _draw_overlay();
}

void Preview::set_zoom(PreviewZoom zoom)
{
    // A factor of 1 is turned away here, for example, since the steps are 0, 2, 3 and 4.
    if (std::find(PreviewZoom::STEPS.begin(), PreviewZoom::STEPS.end(), zoom.factor) == PreviewZoom::STEPS.end())
        return;
    if (zoom.factor == zoom_.factor) return;
    zoom_ = zoom;
    // With no picture after a failed composition there is nothing to scale, so it is composed
    // anew, which shows it at the new zoom.
    if (picture_)
        _show_view();
    else
        compose();
    emit view_changed();
}

void Preview::set_tag_view(bool on)
{
    if (on == tag_view_) return;
    tag_view_ = on;
    if (picture_)
        _show_view();
    else
        compose();
    emit view_changed();
}

// The pointer leads into problems_ and is void after the next compose().
const ObjectProblem* Preview::problem_of(const std::string& id) const
{
    for (const ObjectProblem& problem : problems_)
        if (problem.id == id) return &problem;
    return nullptr;
}

std::optional<SelectionGeometry> Preview::selection_geometry(const std::string& id) const
{
    // The record comes from the document, the box from the last composition, which may show a
    // filled layout instead.
    const auto g = get_selection_geometry_for(events_.document().store().get_object(id), boxes_.find(id));
    if (!g) return std::nullopt;
    return zoom_.on_canvas(*g);
}

std::optional<DrawnBox> Preview::group_box(const std::vector<std::string>& ids) const
{
    std::optional<DrawnBox> group;
    for (const std::string& id : ids)
        if (const DrawnBox* box = boxes_.find(id)) group = box_around(group, *box);
    return group;
}

std::optional<SelectionGeometry> Preview::group_geometry() const
{
    const std::vector<std::string>& ids = events_.document().store().selection();
    if (ids.size() < 2) return std::nullopt;
    const auto group = group_box(ids);
    if (!group) return std::nullopt;
    return zoom_.on_canvas(get_group_selection_geometry(*group));
}

std::optional<Handle> Preview::handle_at(QPointF canvas_pos) const
{
    const ObjectStore& store = events_.document().store();
    const auto& id = store.selected_object_id();
    if (!id) return std::nullopt;
    const auto g = store.selection().size() > 1 ? group_geometry() : selection_geometry(*id);
    if (!g) return std::nullopt;
    // Qualified because the member of the same name hides the free function.
    return lumeva::handle_at(*g, canvas_pos.x(), canvas_pos.y());
}

void Preview::set_band(std::optional<QRectF> band)
{
    // A drag can report the same band many times; equal values cost no redraw.
    if (band == band_) return;
    band_ = band;
    _draw_overlay();
}

void Preview::set_guides(std::vector<SnapGuide> guides)
{
    if (guides == guides_) return;
    guides_ = std::move(guides);
    _draw_overlay();
}

void Preview::_draw_overlay()
{
    if (!canvas_) return;
    const ObjectStore& store = events_.document().store();
    const auto& id = store.selected_object_id();
    const bool group = store.selection().size() > 1;
    const auto g = !id ? std::nullopt : group ? group_geometry() : selection_geometry(*id);
    // With several selected, each one's own outline, thin, inside the group's box.
    std::vector<QPolygonF> members;
    if (group) {
        for (const std::string& member : store.selection()) {
            const auto mg = selection_geometry(member);
            if (!mg) continue;
            QPolygonF outline;
            for (const Point& c : mg->corners_preview) outline << _qt(c);
            members.push_back(outline);
        }
    }
    if (!g && guides_.empty() && !band_) {
        canvas_->set_overlay_painter(nullptr);
        return;
    }
    // The guides in canvas coordinates, thin lines across the whole picture;
    // one on the display's far edge is drawn on its last canvas pixel.
    std::vector<QLineF> guide_lines;
    for (const SnapGuide& guide : guides_) {
        // A guide has one coordinate, so it is put in both axes and the one that does not apply is
        // ignored below. At factor 2 a vertical guide at 296 maps to 592 and is clamped to 591,
        // the last column.
        const Point at = zoom_.to_preview({guide.at, guide.at});
        const double x = std::clamp(at.x, 0.0, zoom_.width() - 1.0);
        const double y = std::clamp(at.y, 0.0, zoom_.height() - 1.0);
        if (guide.vertical)
            guide_lines.emplace_back(x, 0, x, zoom_.height());
        else
            guide_lines.emplace_back(0, y, zoom_.width(), y);
    }
    // A single text with a fixed box shows the box as a thin dashed outline.
    const LayoutObject* selected = id && !group ? store.get_object(*id) : nullptr;
    const bool boxed = selected && selected->is(ObjectKind::text) && selected->box_width && selected->box_height;
    // The painter runs later, at each repaint of the canvas, so it captures copies and nothing of
    // this object or the store. Guides and band come first and the selection is drawn over them.
    canvas_->set_overlay_painter([g, boxed, guide_lines = std::move(guide_lines), members = std::move(members),
                                  band = band_](QPainter& p) {
        if (!guide_lines.empty()) {
            p.save();
            p.setPen(QPen(GUIDE_COLOUR, 1));
            for (const QLineF& line : guide_lines) p.drawLine(line);
            p.restore();
        }
        if (band) {
            p.save();
            QColor fill = SELECTION_COLOUR;
            fill.setAlpha(40);
            p.setPen(QPen(SELECTION_COLOUR, 1, Qt::DashLine));
            p.setBrush(fill);
            p.drawRect(band->normalized());
            p.restore();
        }
        // Guides or a band can be there without a selection.
        if (!g) return;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(SELECTION_COLOUR, 1));
        p.setBrush(Qt::NoBrush);
        for (const QPolygonF& member : members) p.drawPolygon(member);
        QPolygonF outline;
        for (const Point& c : g->corners_preview) outline << _qt(c);
        p.setPen(boxed ? QPen(SELECTION_COLOUR, 1, Qt::DashLine) : QPen(SELECTION_COLOUR, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(outline);

        p.setPen(QPen(SELECTION_COLOUR, 1));
        p.setBrush(SELECTION_COLOUR);
        const QPointF half(HANDLE_RADIUS, HANDLE_RADIUS);
        for (std::size_t i = 0; i < g->corners_preview.size(); ++i) {
            const QPointF c = _qt(corner_handle(*g, i));
            p.drawRect(QRectF(c - half, c + half));
        }

        // This early exit needs its own restore() to match the save() above.
        if (!g->turnable) {
            p.restore();
            return;
        }
        // The stalk starts in the middle of the edge on the handle's side.
        const Point a = g->corners_preview[g->rotate_below ? 2 : 0];
        // Corners 0 and 1 bound the edge for a handle above, 2 and 3 the one for a handle below.
        const Point b = g->corners_preview[g->rotate_below ? 3 : 1];
        p.setPen(QPen(SELECTION_COLOUR, 2));
        // For corners at (10, 20) and (50, 20) the stalk starts at (30, 20).
        p.drawLine(QPointF((a.x + b.x) / 2, (a.y + b.y) / 2), _qt(g->rotate_preview));
        p.setPen(QPen(SELECTION_COLOUR, 1));
        p.drawEllipse(QRectF(_qt(g->rotate_preview) - half, _qt(g->rotate_preview) + half));
        p.restore();
    });
}

}  // namespace lumeva
