#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;

// The checks a posting window runs before a line is accepted or a posting is saved, printed or
// previewed. Grids follow the program's convention (grid/GridCells.h): lines are rows 1 to
// rowCount() - 1, column 1 holds the item code, numbers are cell text.
namespace mdlMain {

// Messages of the checks, as the windows show them.
inline const QString kRequestingDoctorMessage = QStringLiteral("pls add requesting doctor..");
inline const QString kRequestingDoctorMessageOPD = QStringLiteral("Please add requesting doctor..");
inline const QString kDecimalQuantitiesMessage =
    QStringLiteral("Some of the quantities entered have decimals in it. Please check quantities.");
inline const QString kQtyAmountLimitsQuestion =
    QStringLiteral("Some of the items in the list either exceeds qty of 50 or exceeds amount of "
                   "Php 5000.00. ") +
    QStringLiteral("Proceed transaction?");
inline const QString kIncompleteEntriesMessage =
    QStringLiteral("Entries has incomplete information.  Please check.");
// "Drug in line  3 was set to inactive." (the number after two blanks) and the advice, on two
// lines.
QString InactiveDrugMessage(int line);

// A pharmacy switch of Inventory..tbPharmaSwitch ("14", "15", "80"). Off when the row is missing,
// its value is NULL or cannot be read as a flag, or the read fails.
bool GetPharmaSwitch(const QString& key);

// False at the first line whose quantity has a fractional part.
bool CheckWholeQuantities(const QTableWidget& grid, qint16 quantityColumn);
// False at the first line with a quantity above 50 or an amount above 5000.
bool CheckQtyAmountLimits(const QTableWidget& grid, qint16 quantityColumn, qint16 amountColumn);

// The query of the PDEA-regulated items of the given stock locations, as the database makes it:
// the item master aliased "b" with ItemID, ItemName and ItemDesc, ending inside its condition so
// that callers append " and ..." conditions (binding their values) and an order clause.
QString GetPDEAItemFilter(const QString& locations);

// How a window shows a doctor's name ("DR. " before it) after a doctor lookup.
inline const QString kDoctorNamePrefix = QStringLiteral(" DR. ");

inline const QString kDoctorNotFoundMessage = QStringLiteral("Doctor's code is not found.");

// When a doctor box is looked up: at Enter in it (or its button), or before an action (a save, a
// print, a preview) that finds a code typed over it and not looked up.
enum class DoctorLookup { AtEnter, BeforeAction };

// The requesting doctor typed into a window's doctor box: the code as typed when the doctor
// component knows it, else the doctor picked from the doctor list. A known doctor's code goes into
// the box and " DR. " and the name into `doctorLabel`; a picked code the component does not know
// shows "Doctor's code is not found."; nothing picked shows nothing. True when a doctor was taken.
// A window that shows the name after a plain blank gives `namePrefix` " ".
//
// Before an action the box is what the action acts on: a blank box names no doctor (the name
// shown goes with it, true, and the window's own check judges the blank box), and a code that
// names no doctor is refused with "Doctor's code is not found." also when the list gave nothing.
bool TakeRequestingDoctor(QLineEdit& doctorBox, QLabel& doctorLabel,
                          const QString& namePrefix = kDoctorNamePrefix,
                          DoctorLookup when = DoctorLookup::AtEnter);
// The same with the name in a box of its own.
bool TakeRequestingDoctor(QLineEdit& doctorBox, QLineEdit& doctorName,
                          DoctorLookup when = DoctorLookup::AtEnter);

// Shows the S2-number entry only for the outside doctor "225"; the box is emptied either way.
void ShowS2NumberEntry(const QString& doctorCode, QWidget* s2Frame, QLineEdit* s2Box);

// True when the posting may go on; False after it has shown why not. With `itemCode` empty every
// line's item is examined. Windows without an S2 entry pass no box.
bool CheckPDEARegulated(const QString& doctorCode, const QTableWidget& grid,
                        const QString& itemCode = {}, QLineEdit* s2Box = nullptr);
// The same check as the later windows call it; the column and the Rx box are not read.
bool CheckPDEARegulated(const QString& doctorCode, const QTableWidget& grid, qint16 column,
                        QLineEdit* rxBox, const QString& itemCode, QLineEdit* s2Box);

// The shared order of checks before a save, print or preview. Each step shows its own message and
// returns False when the action must stop; the window's Part says which steps it runs.
namespace PostingChecks {

// Step 1: the doctor box must not be empty (blanks pass). Shows `message` (information icon,
// title "Message") and puts the focus in the box.
bool RequestingDoctor(QLineEdit& doctorBox, const QString& message = kRequestingDoctorMessage);
// Step 2: the PDEA rule over every line, with the trimmed doctor code.
bool RegulatedItems(const QString& doctorCode, const QTableWidget& grid,
                    QLineEdit* s2Box = nullptr);
// Step 3: with switch "14" on, every quantity whole.
bool WholeQuantities(const QTableWidget& grid, qint16 quantityColumn);

enum class LimitsAnswer {
    Remembered,  // Yes is kept in gblnLimitsConfirmed until the family's skeleton ends the pass
    AskEveryTime // the assessment window asks at every save and print
};
// Step 4: with switch "15" on, a line above quantity 50 or amount 5000 needs the user's Yes.
bool QtyAmountLimits(const QTableWidget& grid, qint16 quantityColumn, qint16 amountColumn,
                     LimitsAnswer answer = LimitsAnswer::Remembered);

} // namespace PostingChecks
} // namespace mdlMain
