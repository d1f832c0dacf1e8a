/*
 * Holds one report opened from a definition file: its parameter fields and table locations are
 * copied out of the definition so callers can change them before filling. fill() runs every query
 * with those values and resolves each field the items show to a column; the layout, paging and
 * printing calls then read the filled data. A report with queries must be filled before any of
 * them, or they raise.
 */
#include "platform/report/Report.h"

#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TableLocation.h"

#include <QFileInfo>
#include <QInputDialog>

namespace platform::report {

void DatabaseTable::setLocation(const QString& location) {
    // Checked before the assignment, so a rejected location leaves the previous one in place.
    if (!isValidLocation(location))
        raise(QStringLiteral("The table location \"%1\" is not valid: names and dots only, as in "
                             "\"Inventory.dbo.tbInvMaster\".")
                  .arg(location),
              QStringLiteral("Report.SetTableLocation"));
    location_ = location;
}

// def_ is read before the other members are set, and its failure propagates out of the
// constructor.
Report::Report(const QString& path) : def_(readDefinition(path)) {
    title_ = def_.title;
    prompt_ = def_.promptForParameters;
    parameters_.reserve(def_.parameters.size());
    for (const ParameterDef& p : std::as_const(def_.parameters))
        parameters_.emplace_back(p.name, p.value, p.hasValue);
    tables_.reserve(def_.tables.size());
    for (const TableDef& t : std::as_const(def_.tables))
        tables_.emplace_back(t.name, t.location);
}

bool Report::askForParameters() {
    for (ParameterField& field : parameters_) {
        // Only fields still without a value are asked for, in the report's order.
        if (field.hasCurrentValue())
            continue;
        QInputDialog dialog;
        dialog.setWindowTitle(title_.isEmpty() ? applicationTitle() : title_);
        dialog.setLabelText(field.name().trimmed());
        dialog.setTextValue(field.currentValue().toString());
        // On cancel, the values entered for earlier fields stay set.
        if (showModal(dialog) != QDialog::Accepted)
            return false;
        // The entered value is stored as text.
        field.setCurrentValue(dialog.textValue());
    }
    return true;
}

// A data-source procedure, where its table entry now locates it ("Inventory.dbo.Pharma_Rpt…"),
// given its arguments as bound values.
db::Recordset Report::call(db::Connection& connection, const QueryDef& query) const {
    QVariantList values;
    for (const QueryDef::Argument& a : query.arguments)
        values.append(a.parameter >= 0 ? parameters_.at(a.parameter).currentValue() : a.value);
    try {
        return connection.call(tables_.at(query.procedure).location(), values);
    } catch (const AppError& e) {
        // Rethrown with Report.Fill as its source, keeping the description.
        throw e.withSource(QStringLiteral("Report.Fill"));
    }
}

bool Report::fill(db::Connection& connection) {
    if (prompt_ && !askForParameters())
        return false;
    QVector<db::Recordset> data;
    for (const QueryDef& query : std::as_const(def_.queries)) {
        if (query.procedure >= 0) {
            data.append(call(connection, query));
            continue;
        }
        QString sql;
        QVariantList values;
        // Example: pieces "SELECT * FROM ", table 0, " WHERE Id = ", parameter 1 give "SELECT *
        // FROM <table 0's location> WHERE Id = ?" and one bound value, parameter 1's.
        for (const QueryDef::Piece& piece : query.pieces) {
            switch (piece.kind) {
            case QueryDef::Piece::Kind::Sql:
                sql += piece.sql;
                break;
            case QueryDef::Piece::Kind::Table:
                sql += tables_.at(piece.index).location();
                break;
            case QueryDef::Piece::Kind::Parameter:
                sql += QLatin1Char('?');
                values.append(parameters_.at(piece.index).currentValue());
                break;
            }
        }
        try {
            data.append(connection.open(sql, values));
        } catch (const AppError& e) {
            throw e.withSource(QStringLiteral("Report.Fill"));
        }
    }
    QVector<int> columns;
    columns.reserve(def_.fields.size());
    for (const FieldSlot& slot : std::as_const(def_.fields)) {
        // Each field's column is found once here, so the layout reads values by position.
        const int column = data.at(slot.query).fieldIndex(slot.column);
        if (column < 0)
            raise(
                QStringLiteral("%1: %2: unknown field \"%3\": the query \"%4\" does not return it.")
                    .arg(QFileInfo(def_.path).fileName(), slot.where, slot.column,
                         def_.queries.at(slot.query).name),
                QStringLiteral("Report.Fill"));
        columns.append(column);
    }
    // Data and columns are replaced only after every query and field succeeded, so a failed fill
    // leaves the previous one in place.
    data_ = std::move(data);
    columns_ = std::move(columns);
    filled_ = true;
    return true;
}

LayoutInput Report::layoutInput() const {
    // A report without queries needs no fill and can be laid out as it is.
    if (!def_.queries.isEmpty() && !filled_)
        raise(QStringLiteral("The report \"%1\" has not been filled from the database.")
                  .arg(def_.name),
              QStringLiteral("Report.Layout"));
    LayoutInput input;
    input.definition = &def_;
    input.parameters.reserve(qsizetype(parameters_.size()));
    for (const ParameterField& p : parameters_)
        input.parameters.append(p.currentValue());
    input.data = data_;
    input.columns = columns_;
    input.title = title_;
    return input;
}

PageModel Report::layout() const {
    return layoutReport(layoutInput());
}

std::shared_ptr<PageSource> Report::pages(Paging paging) const {
    // The page source works from the input made here; later changes to the report do not reach it.
    return std::make_shared<PagedReport>(layoutInput(), paging);
}

printing::PrintResult Report::print(const printing::Printer& printer, bool showDialog) const {
    // The whole report is laid out before printing.
    return printing::print(layout(), printer, showDialog);
}

} // namespace platform::report
