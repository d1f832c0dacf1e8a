#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

namespace platform {
struct Decimal;
}

namespace platform::report {

// A display format of the report files, read once and applied to many values:
// - numbers: "#,##0.00", "#####0.00", "##,###,##0.00", "0", optional literal text around the
//   digits ("Php #,##0.00"); ',' groups thousands, '0' is a digit always shown, '#' one shown
//   only when needed;
// - dates and times: "mm/dd/yyyy", "mm/dd/yyyy hh:nn:ss", "mmm d, yyyy", "h:nn AM/PM"; letters
//   match without regard to case and "mm" after an hour or before seconds means minutes.
// A pattern with a '#' or a '0' is a number format, any other a date format. A value the format
// cannot read (a text that is no number, no date) is written as it is; null is empty.
class FieldFormat {
public:
    FieldFormat() = default;
    explicit FieldFormat(const QString& pattern);

    bool isEmpty() const { return kind_ == Kind::None; }
    QString pattern() const { return pattern_; }
    QString apply(const QVariant& value) const;
    // A number format's value as it shows it, rounded to its last decimal (half away from zero).
    double rounded(double value) const;

private:
    enum class Kind { None, Number, Date };
    enum class Token {
        Literal,
        Year4,
        Year2,
        MonthName,
        MonthAbbr,
        Month2,
        Month1,
        DayName,
        DayAbbr,
        Day2,
        Day1,
        Hour2,
        Hour1,
        Minute2,
        Minute1,
        Second2,
        Second1,
        AmPmUpper,
        AmPmLower,
    };
    struct Part {
        Token token;
        QString literal;
    };

    QString number(const Decimal& value) const;
    QString date(const QVariant& value) const;
    void readNumber();
    void readDate();

    QString pattern_;
    Kind kind_ = Kind::None;
    // Numbers.
    QString prefix_;
    QString suffix_;
    int minIntegerDigits_ = 0;
    int minDecimals_ = 0;
    int maxDecimals_ = 0;
    bool grouping_ = false;
    // Dates.
    QVector<Part> parts_;
    bool twelveHour_ = false;
};

} // namespace platform::report
