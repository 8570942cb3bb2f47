// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The toolkit's header first: its meta-object compiler cannot read the C++20
// library headers the model includes unless the toolkit's own came before.
#include <QObject>

#include "app/preview_zoom.h"
#include "edit/change_report.h"
#include "edit/snapping.h"
#include "model/object_store.h"
#include "render/layer.h"
#include "render/object_problem.h"
#include "render/scene.h"
#include "render/scene_composer.h"
#include "render/selection_geometry.h"

#include <QImage>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumeva {

class DocumentEvents;
class PreviewCanvas;

// The tag's picture of the shown layout as the window shows it. It observes the
// document and composes again when records, their order or the whole layout
// changed, and when the shown layout changed otherwise (the row of an open
// series); a change of the selection only redraws the selection overlay, and a
// change of the view (zoom, 1-bit view) only scales the kept picture again.
// What it composed is the one picture of the layout at this moment: send,
// export, the code check and the verdict line take it from here.
class Preview : public QObject {
    Q_OBJECT
public:
    // The layout to show: the document's store, or that store filled into filled.
    using ShownLayout = std::function<const ObjectStore&(std::optional<ObjectStore>& filled)>;

    Preview(DocumentEvents& events, ShownLayout shown_layout, PreviewZoom zoom, bool tag_view,
            QObject* parent = nullptr);
    ~Preview() override;

    // From now on the picture and the overlay are shown on canvas; composes the
    // first picture.
    void show_on(PreviewCanvas* canvas);

    // --- the view -----------------------------------------------------------------
    PreviewZoom zoom() const { return zoom_; }
    // A factor that is not one of the steps is ignored.
    void set_zoom(PreviewZoom zoom);
    void zoom_in() { set_zoom(zoom_.larger()); }
    void zoom_out() { set_zoom(zoom_.smaller()); }
    // The 1-bit view: the tag's own pixels instead of the smooth picture.
    bool tag_view() const { return tag_view_; }
    void set_tag_view(bool on);

    // The shown layout changed while the document did not (a series row, the
    // series window opened or closed): composes again.
    void shown_layout_changed() { compose(); }

    // Composes the shown layout and shows it. A layout that cannot be composed
    // at all raises; picture, overlay and box map stay as they were, and there
    // is no current picture until a composition succeeds.
    void compose();

    // --- the last composition ---------------------------------------------------
    // The tag's picture (objects that cannot be drawn left out); none when the
    // last composition failed.
    const RgbImage* picture() const { return picture_ ? &*picture_ : nullptr; }
    // That picture, composed now when the last composition failed (a failure raises).
    const RgbImage& current();
    // The layout that picture shows (filled with the series row, or the document's).
    const ObjectStore& layout() const;
    // The objects it could not draw (shown as dashed frames).
    const std::vector<ObjectProblem>& problems() const { return problems_; }
    const ObjectProblem* problem_of(const std::string& id) const;
    // Where each object lies, placeholders of the problems included.
    const DrawnBoxMap& boxes() const { return boxes_; }
    // The picture as the canvas shows it, at the zoom and in the view.
    const QImage& photo() const { return photo_; }
    // How many compositions have been made, for the tests.
    int compositions() const { return compositions_; }
    // How many objects the last composition drew (the others were kept).
    std::size_t objects_drawn() const { return composer_.drawn(); }

    // --- the selection ------------------------------------------------------------
    // The object's selection geometry on the canvas, from its drawn box.
    std::optional<SelectionGeometry> selection_geometry(const std::string& id) const;
    // The box around the drawn boxes of the ids, none when none of them was drawn.
    std::optional<DrawnBox> group_box(const std::vector<std::string>& ids) const;
    // With several selected: the box around them on the canvas, with its corner
    // handles; none with one or none selected, or when none of them draws.
    std::optional<SelectionGeometry> group_geometry() const;
    // The handle within reach of the canvas point, or none: of the selected
    // object, or with several selected, of their group's box.
    std::optional<Handle> handle_at(QPointF canvas_pos) const;

    // The rubber band a drag on empty canvas draws, in canvas coordinates; none between drags.
    const std::optional<QRectF>& band() const { return band_; }
    void set_band(std::optional<QRectF> band);

    // The guide lines a snapped drag shows over the picture; none between drags.
    const std::vector<SnapGuide>& guides() const { return guides_; }
    void set_guides(std::vector<SnapGuide> guides);

signals:
    // A composition succeeded: the picture, problems and boxes are new.
    void composed();
    // The zoom or the 1-bit view changed; the canvas has its new size.
    void view_changed();

private:
    void _on_changed(const ChangeReport& report);
    void _show_view();
    void _draw_overlay();

    DocumentEvents& events_;
    ShownLayout shown_layout_;
    PreviewCanvas* canvas_ = nullptr;
    PreviewZoom zoom_;
    bool tag_view_ = false;
    SceneComposer composer_;
    std::optional<ObjectStore> filled_;
    std::optional<RgbImage> picture_;
    std::optional<RgbImage> marked_;  // the picture with the problems' frames, when there are problems
    std::vector<ObjectProblem> problems_;
    DrawnBoxMap boxes_;
    std::vector<SnapGuide> guides_;
    std::optional<QRectF> band_;
    QImage photo_;
    int compositions_ = 0;
};

}  // namespace lumeva
