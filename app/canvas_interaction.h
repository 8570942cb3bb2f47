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
// it, each whole drag one undo step, through the document's commands.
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
    void press(QPointF canvas_pos);
    void move(QPointF canvas_pos, bool snap = true);
    void release(QPointF canvas_pos);

private:
    // The shift that snaps box (in display pixels) and the guides it shows.
    SnapResult _snap(const DrawnBox& box, const std::string& id) const;

    Document& document_;
    Preview& preview_;
    Guard guard_;
    std::function<void()> selected_;
    DragState drag_;
};

}  // namespace lumeva
