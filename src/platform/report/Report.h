#pragma once

#include "platform/db/Recordset.h"
#include "platform/printing/PrintJob.h"
#include "platform/report/PageModel.h"
#include "platform/report/ReportDefinition.h"

#include <QImage>
#include <memory>
#include <span>
#include <vector>

namespace db {
class Connection;
} // namespace db

namespace platform::report {

struct LayoutInput;

// How a table logs on. No password: the engine reads through the connection it is given.
struct LogOnInfo {
    QString server;
    QString database;
    QString user;
    friend bool operator==(const LogOnInfo&, const LogOnInfo&) = default;
};

// A parameter field of a report, under the name the report gives it (letter case and blanks as
// written); its current value goes into the queries as a bound value and into texts as text.
class ParameterField {
public:
    ParameterField(QString name, QVariant value, bool hasValue)
        : name_(std::move(name)), value_(std::move(value)), hasValue_(hasValue) {}

    const QString& name() const { return name_; }
    const QVariant& currentValue() const { return value_; }
    // False until the definition or a caller gave it a value (such fields are the ones asked
    // for when the report prompts for parameters).
    bool hasCurrentValue() const { return hasValue_; }
    void setCurrentValue(const QVariant& value) {
        value_ = value;
        hasValue_ = true;
    }

private:
    QString name_;
    QVariant value_;
    bool hasValue_;
};

// A table the report's queries read, under the report's name for it, with its location.
class DatabaseTable {
public:
    DatabaseTable(QString name, QString location)
        : name_(std::move(name)), location_(std::move(location)) {}

    const QString& name() const { return name_; }
    const QString& location() const { return location_; }
    // Raises AppError for a location that is not names and dots (see isValidLocation).
    void setLocation(const QString& location);
    const LogOnInfo& logOnInfo() const { return logOn_; }
    void setLogOnInfo(const LogOnInfo& info) { logOn_ = info; }

private:
    QString name_;
    QString location_;
    LogOnInfo logOn_;
};

// A report opened from its definition file: set its parameter fields, point its tables, fill
// it from the database, then lay it out into pages and print, preview or write them.
class Report {
public:
    // Raises AppError (missing file, bad definition) with a description that says where.
    explicit Report(const QString& path);

    const QString& path() const { return def_.path; }

    // The report-level text ("{#Title}" in the definition's texts); the definition's title at
    // first.
    const QString& title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }

    // In the report's order.
    std::span<ParameterField> parameterFields() { return parameters_; }
    std::span<const ParameterField> parameterFields() const { return parameters_; }
    std::span<DatabaseTable> tables() { return tables_; }
    std::span<const DatabaseTable> tables() const { return tables_; }

    // Whether fill() asks the user for parameter fields nobody gave a value.
    bool promptForParameters() const { return prompt_; }
    void setPromptForParameters(bool prompt) { prompt_ = prompt; }

    // Runs the queries with the current table locations and parameter values (always bound,
    // never part of the SQL text). False when the user cancelled a parameter prompt. Raises
    // AppError when a query fails or does not return a field that the report shows.
    bool fill(db::Connection& connection);
    bool isFilled() const { return filled_; }

    // The layout pass: the filled report as pages of positioned items. A report with queries
    // must be filled first.
    PageModel layout() const;
    // The same pages laid out as they are asked for: what the viewer shows, prints and exports
    // of a report that may run to thousands of pages. Only the paging pass runs here, and for a
    // long report (or with Paging::OnAThread) not even that: it goes on on a thread of its own.
    std::shared_ptr<PageSource> pages(Paging paging = Paging::ShortAtOnce) const;

    // Lays out and prints; see printing::print.
    printing::PrintResult print(const printing::Printer& printer, bool showDialog) const;

private:
    bool askForParameters();
    LayoutInput layoutInput() const;
    db::Recordset call(db::Connection& connection, const QueryDef& query) const;

    ReportDefinition def_;
    QString title_;
    std::vector<ParameterField> parameters_;
    std::vector<DatabaseTable> tables_;
    bool prompt_ = false;
    bool filled_ = false;
    QVector<db::Recordset> data_;
    QVector<int> columns_;
};

} // namespace platform::report
