// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/series_precheck.h"

#include "check/row_check.h"

#include <QStringList>

#include <exception>

namespace lumeva {

namespace {

// The pause before a check begins, and between two of its rows.
constexpr int START_DELAY_MS = 300;

}  // namespace

// Checks the rows of a table against a layout one at a time from a timer and reports each result
// through found_. start() sets the layout, the table and the first row, and _check_next arms the
// timer again until the rows run out.
SeriesPrecheck::SeriesPrecheck(std::function<void(std::size_t, const QString&)> found, QObject* parent)
    : QObject(parent), found_(std::move(found))
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { _check_next(); });
}

void SeriesPrecheck::start(const ObjectStore& layout, std::shared_ptr<const DataTable> table)
{
    // A copy, so later edits to the caller's layout do not change a check under way.
    layout_ = std::make_unique<ObjectStore>(layout);
    table_ = std::move(table);
    next_ = 0;
    timer_.start(START_DELAY_MS);
}

void SeriesPrecheck::stop()
{
    timer_.stop();
    layout_.reset();
    table_.reset();
    next_ = 0;
}

// The table is compared by address, the layout by its objects and their order. Stays true after
// the last row, until start() or stop() is called.
bool SeriesPrecheck::checks(const ObjectStore& layout, const DataTable* table) const
{
    return layout_ && table_.get() == table && layout_->objects() == layout.objects() &&
           layout_->object_order() == layout.object_order();
}

void SeriesPrecheck::_check_next()
{
    if (!layout_ || !table_ || next_ >= table_->rows.size()) return;
    const std::size_t row = next_++;
    QStringList lines;
    try {
        for (const RowFinding& f : check_row(*layout_, *table_, row).findings) lines << QString::fromStdString(f.message);
    } catch (const std::exception& e) {
        lines << QString::fromUtf8(e.what());
    }
    // Rows without findings are reported too, with an empty text.
    found_(row, lines.join(QStringLiteral("; ")));
    if (next_ < table_->rows.size()) timer_.start(0);
}

}  // namespace lumeva
