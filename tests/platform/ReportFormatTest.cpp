/*
 * Checks FieldFormat::apply, which turns a value into the text a report field shows under a format
 * pattern. Each table row gives a pattern, a value and the expected text. The rows cover digit
 * grouping, rounding to the pattern's decimals, literal prefixes and suffixes, text that reads as
 * a number, and date and time patterns. Dates are read from stored strings or from QDate values.
 */
#include "platform/report/FieldFormat.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {
using platform::report::FieldFormat;

TEST(ReportFormat, MoneyAndCounts) {
    struct Case {
        const char* format;
        QVariant value;
        const char* expected;
    };
    // Rounding goes half away from zero, so 999999.999 at two places carries into a new group and
    // prints 1,000,000.00. A value that rounds to zero prints with no sign. Text that does not
    // read as a number comes back as given, and an invalid QVariant gives an empty string.
    const Case cases[] = {
        {"#,##0.00", 1234.5, "1,234.50"},
        {"#,##0.00", 0, "0.00"},
        {"#,##0.00", -1234567.891, "-1,234,567.89"},
        {"#,##0.00", 999999.999, "1,000,000.00"},
        {"#,##0.00", 2.675, "2.68"},  // half away from zero, whatever the binary value
        {"#,##0.00", -0.001, "0.00"}, // no "-0.00"
        {"#,##0.00", QStringLiteral(" 1250.5 "), "1,250.50"},
        {"#,##0.00", QStringLiteral("1,250.5"), "1,250.50"},
        {"#,##0.00", QStringLiteral("n/a"), "n/a"},
        {"#,##0.00", QVariant(), ""},
        {"#####0.00", 1234.5, "1234.50"},
        {"#####0.00", 0.5, "0.50"},
        {"##,###,##0.00", 1234567.5, "1,234,567.50"},
        {"0", 3.0, "3"},
        {"0", 2.5, "3"},
        {"00000", 42, "00042"},
        {"#,##0", qlonglong(1234567), "1,234,567"},
        {"#.##", 1.5, "1.5"},
        {"Php #,##0.00", 5, "Php 5.00"},
        {"#,##0 lines", 12, "12 lines"},
        {"", 12.5, "12.5"},
        // Past its 36th decimal a number is rounded off, not dropped.
        {"0.000000000000000000000000000000000000",
         QStringLiteral("0.0000000000000000000000000000000000015"),
         "0.000000000000000000000000000000000002"},
        {"0.000000000000000000000000000000000000", 1.4e-40,
         "0.000000000000000000000000000000000000"},
    };
    // Each case gets a fresh FieldFormat, and a failure prints the pattern and the value's text so
    // the failing row can be found in the table.
    for (const Case& c : cases)
        EXPECT_EQ(FieldFormat(c.format).apply(c.value), QString::fromUtf8(c.expected))
            << c.format << " " << c.value.toString().toStdString();
}

TEST(ReportFormat, DatesAndTimes) {
    const QVariant stored = QStringLiteral("2026-03-12 14:05:09");
    struct Case {
        const char* format;
        QVariant value;
        const char* expected;
    };
    // mm is read as the month next to the date parts and as minutes between hh and ss, and nn
    // gives minutes too. A 12-hour hour drops its leading zero under h, and midnight shows as 12
    // under hh with am/pm.
    const Case cases[] = {
        {"mm/dd/yyyy", stored, "03/12/2026"},
        {"MM/dd/yyyy", stored, "03/12/2026"},
        {"mm/dd/yyyy hh:mm:ss", stored, "03/12/2026 14:05:09"},
        {"mm/dd/yyyy hh:nn:ss", stored, "03/12/2026 14:05:09"},
        {"h:nn AM/PM", stored, "2:05 PM"},
        {"hh:mm am/pm", QStringLiteral("2026-03-12 00:30:00"), "12:30 am"},
        {"mmm d, yyyy", stored, "Mar 12, 2026"},
        {"mmmm dd, yyyy", stored, "March 12, 2026"},
        {"m/d/yy", QDate(2026, 1, 5), "1/5/26"},
        {"mm/dd/yyyy", QStringLiteral("03/12/2026 14:05:09"), "03/12/2026"},
        {"mm/dd/yyyy", QStringLiteral("not a date"), "not a date"},
        {"mm/dd/yyyy", QVariant(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldFormat(c.format).apply(c.value), QString::fromUtf8(c.expected)) << c.format;
}
} // namespace
