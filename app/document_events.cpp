// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/document_events.h"

namespace lumeva {

// Turns the document's single listener callback into a Qt signal, and announces a save once the
// document has recorded it.
DocumentEvents::DocumentEvents(QObject* parent) : QObject(parent)
{
    document_.set_listener([this](const ChangeReport& report) { emit changed(report); });
}

void DocumentEvents::mark_saved(std::filesystem::path path)
{
    document_.mark_saved(std::move(path));
    emit saved();
}

}  // namespace lumeva
