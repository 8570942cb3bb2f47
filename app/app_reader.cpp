// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include <QComboBox>

namespace lumeva {

// The reader row's state lives in reader_selection_ (shared with the command line
// tool); the combo box shows it and the user's choice goes back into it.
void App::_selection_from_combo()
{
    reader_selection_.text = reader_combo->currentText().toStdString();
}

void App::_combo_from_selection()
{
    QSignalBlocker block(reader_combo);
    const auto& names = reader_selection_.available_readers;
    bool same = reader_combo->count() == static_cast<int>(names.size());
    for (int i = 0; same && i < reader_combo->count(); ++i)
        same = reader_combo->itemText(i).toStdString() == names[static_cast<std::size_t>(i)];
    if (!same) {
        reader_combo->clear();
        for (const auto& name : names) reader_combo->addItem(QString::fromStdString(name));
    }
    // An empty row says why: no readers, or no PC/SC service at all.
    reader_combo->setPlaceholderText(QString::fromStdString(reader_selection_.empty_reason));
    const QString text = QString::fromStdString(reader_selection_.text);
    reader_combo->setCurrentIndex(
        text.isEmpty() ? -1 : reader_combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

bool App::refresh()
{
    // The send's worker settles the reader choice until it has ended.
    if (sending_) return false;
    _selection_from_combo();
    const bool changed = reader_selection_.refresh(*pcsc_);
    _combo_from_selection();
    if (changed) _series_readers_changed();
    return changed;
}

void App::refresh_readers_periodic()
{
    // During a send the run is skipped (refresh leaves the reader choice to the
    // send); the schedule goes on.
    try {
        if (refresh()) {
            title_reader_ = reader_combo->currentText().trimmed();
            _update_title();
        }
    } catch (...) {
        // One failed run does not stop the polling.
    }
    poll_timer_(READER_POLL_INTERVAL_MS, [this] { refresh_readers_periodic(); });
}

}  // namespace lumeva
