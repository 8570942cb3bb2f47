// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The toolkit's header first: its meta-object compiler cannot read the C++20
// library headers the model includes unless the toolkit's own came before.
#include <QObject>

#include "app/drag_state.h"
#include "edit/snapping.h"

#include <QPointF>

#include <functional>

namespace lumeva {

class Document;
class Preview;
class PreviewCanvas;

// Direct manipulation on the preview: a press selects the object under it (or
// takes hold of a handle of the selected one), a drag moves, resizes or turns
// it, each whole drag one undo step, through the document's commands. Shift or
// Ctrl with a press adds the object to the selection or takes it out; with
// several selected a drag moves or (by the group box's corners) resizes them
// all; a drag on empty canvas draws a rubber band that selects what it touches.
class CanvasInteraction : public QObject {
    Q_OBJECT
public:
    // Runs a command; a failure is shown to the user.
    using Guard = std::function<void(const std::function<void()>&)>;

    // selected runs after a press selected an object (the window takes the
    // focus away from the panel's entries then).
    CanvasInteraction(Document& document, Preview& preview, PreviewCanvas* canvas, Guard guard,
                      std::function<void()> selected, QObject* parent = nullptr);

    // The drag as the last press started it.
    const DragState& drag() const { return drag_; }

    // What the canvas reports, in canvas coordinates. A move or resize snaps
    // the box's edges and centre to the display's and the other objects' lines
    // nearby (showing guide lines) unless snap is false (Alt held).
    // toggle: Shift or Ctrl was held.
    void press(QPointF canvas_pos, bool toggle = false);
    void move(QPointF canvas_pos, bool snap = true);
    void release(QPointF canvas_pos);

    // How far (in canvas pixels) the pointer must go before a rubber band shows.
    static constexpr double BAND_START = 3.0;

private:
    // The shift that snaps box (in display pixels) and the guides it shows; the
    // boxes of the moving objects take no part.
    SnapResult _snap(const DrawnBox& box, const std::vector<std::string>& moving) const;
    // A move of the selection from the press on: its records then, its box then.
    void _start_move(const std::string& id, int dx, int dy);
    void _move_band(QPointF canvas_pos);

    Document& document_;
    Preview& preview_;
    Guard guard_;
    std::function<void()> selected_;
    DragState drag_;
};

}  // namespace lumeva
