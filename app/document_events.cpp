// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/document_events.h"

namespace lumeva {

DocumentEvents::DocumentEvents(QObject* parent) : QObject(parent)
{
    document_.set_listener([this](const ChangeReport& report) { emit changed(report); });
}

}  // namespace lumeva
