// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/data_table.h"
#include "model/object_store.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <memory>

namespace lumeva {

// The check of every row of a series before Start (check/row_check.h), one row
// per turn of the event loop so the windows stay responsive. It begins a moment
// after it is asked to, so a drag that changes the layout with each motion
// starts it once, at its end.
class SeriesPrecheck : public QObject {
    Q_OBJECT
public:
    // found gets each row's findings, one line each (empty when none).
    SeriesPrecheck(std::function<void(std::size_t row, const QString& findings)> found, QObject* parent = nullptr);

    // Checks the table's rows filled into this layout, from the first row; a
    // check under way is dropped.
    void start(const ObjectStore& layout, std::shared_ptr<const DataTable> table);
    // Drops the check under way.
    void stop();
    // Whether the layout and table are those being (or last) checked.
    bool checks(const ObjectStore& layout, const DataTable* table) const;
    bool finished() const { return table_ && next_ >= table_->rows.size(); }

private:
    void _check_next();

    std::function<void(std::size_t, const QString&)> found_;
    std::unique_ptr<ObjectStore> layout_;
    std::shared_ptr<const DataTable> table_;
    std::size_t next_ = 0;
    QTimer timer_;
};

}  // namespace lumeva
