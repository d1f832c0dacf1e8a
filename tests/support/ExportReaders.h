#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Reading the report exports back with the readers other programs use: python3-xlrd for the
// Excel workbook, unrtf for the Rich Text file.
namespace support {

struct XlsCell {
    int type = 0; // 0 empty, 1 text, 2 number (xlrd's cell types)
    QVariant value;
    QString format; // the number format, for numbers
    bool bold = false;
};

struct XlsSheet {
    QString name;
    int sheets = 0; // in the workbook
    QList<QList<XlsCell>> rows;
    QList<int> widths; // per column, 1/256 of a digit's width; -1 without one
    QString error;     // why the workbook could not be read (empty when it could)

    // The texts of a row as printed: numbers in their plain form, empty cells left out.
    QStringList rowTexts(int row) const;
    // The first row that holds a cell reading `text`; -1 when none does.
    int rowWith(const QString& text) const;
};

// A sheet of an .xls file (the first unless `index` says) as xlrd reads it (with its formatting).
XlsSheet readXls(const QString& path, int index = 0);

// The text unrtf reads out of a Rich Text file (its banner comments left out); a note saying why
// when it cannot.
QString rtfText(const QString& path);

} // namespace support
