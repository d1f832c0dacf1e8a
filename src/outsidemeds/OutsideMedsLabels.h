#pragma once

#include <QList>
#include <QString>

// The item labels of outside medicines, drawn line by line on the application's printer, one
// print job per label: the patient with the sex initial and the room, the item's barcode, its
// generic name, the line's description, the quantity and dosage, and "OutMeds" last.
namespace OutsideMedsLabels {

// One line to label, as its window shows it.
struct Line {
    QString itemCode;
    QString description;
    QString quantity; // as typed
    QString dosage;   // the dosage code
};

// The patient as the window's header shows it (captions with their leading blank).
struct Patient {
    QString name;
    QString sex;
    QString room;
};

// Prints the lines' labels, in order, unless the "Barcode" printer setting is other than 1 (then
// nothing, and nothing is said). A line whose item is not on file or has no barcode gets none;
// an item labelled once per unit gets one label a unit. A failure ends the run with its
// description; labels already printed stay printed.
void Print(const QList<Line>& lines, const Patient& patient);

} // namespace OutsideMedsLabels
