// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/series_table_model.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

namespace lumeva {

namespace {

// Longer cells are shortened in the view, and in the tooltip beyond its own
// limit (a cell may hold megabytes).
constexpr int SHOWN_CELL_CHARS = 200;
// Also limits how many bytes of a cell data() converts, so raising it makes each request for a
// long cell dearer.
constexpr int TOOLTIP_CELL_CHARS = 2000;

// The ellipsis comes on top of the limit: with 200, a text of 201 characters becomes 200 plus the
// ellipsis, and one of exactly 200 stays whole.
QString _shortened(const QString& text, int chars)
{
    return text.size() > chars ? text.left(chars) + QChar(0x2026) : text;
}

}  // namespace

SeriesTableModel::SeriesTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Keeps states_ at one entry per table row, which the bounds checks elsewhere build on; a null
// table gives none. All earlier states, tags and findings are lost, and the reset makes views read
// everything anew.
void SeriesTableModel::set_table(std::shared_ptr<const DataTable> table)
{
    beginResetModel();
    table_ = std::move(table);
    states_.assign(table_ ? table_->rows.size() : 0, RowStatus{});
    endResetModel();
}

// A row outside the table is ignored. The whole row is announced as changed, since the state
// colours the background of all its cells. Findings are kept, but data() shows them only while the
// row is open.
void SeriesTableModel::set_state(std::size_t row, SeriesRowState state, const QString& text)
{
    if (row >= states_.size()) return;
    states_[row].state = state;
    states_[row].text = text;
    const int r = static_cast<int>(row);
    emit dataChanged(index(r, 0), index(r, columnCount() - 1));
}

void SeriesTableModel::set_tag(std::size_t row, const QString& text)
{
    if (row >= states_.size()) return;
    states_[row].tag = text;
    const QModelIndex cell = index(static_cast<int>(row), TAG_COLUMN);
    emit dataChanged(cell, cell);
}

void SeriesTableModel::set_findings(std::size_t row, const QString& findings)
{
    // Unchanged findings end here, so checking a row again with the same result causes no repaint.
    if (row >= states_.size() || states_[row].findings == findings) return;
    states_[row].findings = findings;
    const int r = static_cast<int>(row);
    emit dataChanged(index(r, 0), index(r, columnCount() - 1));
}

// Counts rows in whatever state, so a written row with findings still counts although data() no
// longer marks it.
std::size_t SeriesTableModel::rows_with_findings() const
{
    return static_cast<std::size_t>(
        std::count_if(states_.begin(), states_.end(), [](const RowStatus& s) { return !s.findings.isEmpty(); }));
}

std::size_t SeriesTableModel::count(SeriesRowState state) const
{
    return static_cast<std::size_t>(
        std::count_if(states_.begin(), states_.end(), [state](const RowStatus& s) { return s.state == state; }));
}

// A valid parent is a cell, and cells have no children in a flat table.
int SeriesTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(states_.size());
}

int SeriesTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !table_) return 0;
    return FIRST_TABLE_COLUMN + static_cast<int>(table_->columns.size());
}

QVariant SeriesTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !table_) return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (row >= states_.size()) return {};
    const RowStatus& status = states_[row];
    // An open row tells what the check found in it.
    const bool flagged = status.state == SeriesRowState::open && !status.findings.isEmpty();
    // The background is the same for all columns of a row; an open row without findings returns no
    // colour and keeps the view's own.
    if (role == Qt::BackgroundRole) {
        switch (status.state) {
        case SeriesRowState::open:
            return flagged ? QVariant(QBrush(QColor("#FDEBD3"))) : QVariant();
        case SeriesRowState::writing:
            return QBrush(QColor("#DCE7F8"));
        case SeriesRowState::written:
        case SeriesRowState::current:
            return QBrush(QColor("#DFF2E1"));
        case SeriesRowState::stale:
            return QBrush(QColor("#FFF4CC"));
        case SeriesRowState::failed:
            return QBrush(QColor("#F9DEDC"));
        }
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    // A text set with the state takes precedence; findings fill the status cell only when an open
    // row has none.
    if (index.column() == STATUS_COLUMN) return flagged && status.text.isEmpty() ? status.findings : status.text;
    if (index.column() == TAG_COLUMN) return status.tag;
    const auto column = static_cast<std::size_t>(index.column() - FIRST_TABLE_COLUMN);
    const auto& cells = table_->rows[row];
    // A row may have fewer cells than the table has columns; the rest show empty.
    if (column >= cells.size()) return {};
    // Only the start of a long cell is converted (a UTF-8 character takes at most 4 bytes).
    const std::string& bytes = cells[column];
    // This makes 8004 bytes, which decode to more than 2000 characters. A longer cell therefore
    // still gets its ellipsis, and a character split by the cut lies beyond what is shown.
    const std::size_t head = 4 * static_cast<std::size_t>(TOOLTIP_CELL_CHARS) + 4;
    const QString cell = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(std::min(bytes.size(), head)));
    if (role == Qt::ToolTipRole) return _shortened(cell, TOOLTIP_CELL_CHARS);
    // One line per cell: a line break inside a field shows as a blank.
    return _shortened(cell, SHOWN_CELL_CHARS).replace('\n', ' ').replace('\r', ' ');
}

QVariant SeriesTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !table_) return {};
    // Rows are numbered from 1 for the user, so row 0 is headed 1.
    if (orientation == Qt::Vertical) return section + 1;
    if (section == STATUS_COLUMN) return tr("Status");
    if (section == TAG_COLUMN) return tr("Tag");
    const auto column = static_cast<std::size_t>(section - FIRST_TABLE_COLUMN);
    return column < table_->columns.size() ? QString::fromStdString(table_->columns[column]) : QVariant{};
}

}  // namespace lumeva
