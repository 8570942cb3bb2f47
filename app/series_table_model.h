// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/data_table.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

namespace lumeva {

// Where one row of a series stands.
// current: its tag shows the row as it is now (an update found nothing to write);
// stale: its tag shows an older state of the row.
enum class SeriesRowState { open, writing, written, failed, current, stale };

// The data table of a series for the dialog's table view: a status column, the
// UID of the row's tag, then the table's columns; the vertical header counts the
// rows from 1 as users do. Written and current rows are tinted green, failed ones
// red, stale ones yellow, the one being written blue.
class SeriesTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SeriesTableModel(QObject* parent = nullptr);

    // A new table: every row open.
    void set_table(std::shared_ptr<const DataTable> table);
    const DataTable* table() const { return table_.get(); }
    std::size_t row_count() const { return states_.size(); }

    SeriesRowState state(std::size_t row) const { return states_.at(row).state; }
    QString status_text(std::size_t row) const { return states_.at(row).text; }
    // Sets the row's state and the text of its status cell.
    void set_state(std::size_t row, SeriesRowState state, const QString& text);
    // The UID of the tag that shows the row ("ohne Kennung"), or empty.
    QString tag_text(std::size_t row) const { return states_.at(row).tag; }
    void set_tag(std::size_t row, const QString& text);
    // The columns before the table's own.
    static constexpr int STATUS_COLUMN = 0;
    static constexpr int TAG_COLUMN = 1;
    static constexpr int FIRST_TABLE_COLUMN = 2;
    // What the check before writing found in the row (empty: nothing); an open
    // row shows it in its status cell, tinted.
    void set_findings(std::size_t row, const QString& findings);
    QString findings(std::size_t row) const { return states_.at(row).findings; }
    std::size_t rows_with_findings() const;
    std::size_t count(SeriesRowState state) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct RowStatus {
        SeriesRowState state = SeriesRowState::open;
        QString text;
        QString tag;
        QString findings;
    };
    std::shared_ptr<const DataTable> table_;
    std::vector<RowStatus> states_;
};

}  // namespace lumeva
