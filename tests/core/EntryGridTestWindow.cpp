/*
 * Builds a fixed-size test form holding an entry grid, a previous-orders grid, a total label and
 * Save and Exit buttons. The constructor picks one of three layouts by Kind; each layout sets
 * which columns hold quantity, price, amount and remarks, creates the EntryGrid with its layout
 * and fills the grid with repeating sample lines. The window's callback methods stand in for a
 * real form's handlers: they compute amounts, refresh the total and accept or refuse editor text.
 * They also record each accepted commit and count lookups, double clicks and cell entries so tests
 * can check what happened. Setting failNextCommit makes only the next commit throw an AppError.
 */
#include "EntryGridTestWindow.h"

#include "core/Conversions.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGridLayouts.h"
#include "core/entrygrid/GridPictures.h"
#include "platform/AppError.h"
#include "platform/report/FieldFormat.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cmath>

namespace entrygridtest {
namespace {

// Every field is written into cells as text, never parsed here.
struct SampleLine {
    const char* code;
    const char* description;
    const char* dosage;
    const char* requested;
    const char* stock;
    const char* price;
    const char* remarks;
};

// The sample lines are reused in order when more lines are asked for than there are samples: line
// n uses entry (n − 1) mod 14.
const SampleLine kLines[] = {
    {"10021", "PARACETAMOL 500MG TABLET", "Q4H", "6", "1250", "2.50", "FOR FEVER 38.5 AND ABOVE"},
    {"10107", "AMOXICILLIN 500MG CAPSULE", "TID", "21", "640", "6.75", ""},
    {"20415", "CEFUROXIME 750MG VIAL", "Q8H", "3", "42", "185.00", "SKIN TEST FIRST"},
    {"20433", "OMEPRAZOLE 40MG VIAL", "OD", "1", "18", "320.00", ""},
    {"30112", "SALBUTAMOL 2.5MG NEBULE", "Q6H", "4", "300", "18.25", "PRN FOR DYSPNEA"},
    {"10230", "METFORMIN 500MG TABLET", "BID", "14", "900", "3.10", ""},
    {"10244", "LOSARTAN 50MG TABLET", "OD", "7", "455", "12.00", ""},
    {"40018", "PLAIN NSS 1L IV BOTTLE", "Q8H", "3", "96", "95.50", "KVO"},
    {"10377", "TRAMADOL 50MG CAPSULE", "Q6H", "4", "80", "15.00", "PRN FOR PAIN"},
    {"20502", "KETOROLAC 30MG AMPULE", "Q8H", "3", "65", "48.00", ""},
    {"20511", "CEFTRIAXONE 1G VIAL", "Q12H", "2", "120", "210.00", ""},
    {"10402", "ASCORBIC ACID 500MG TABLET", "OD", "7", "2000", "1.75", ""},
    {"10455", "CETIRIZINE 10MG TABLET", "HS", "5", "350", "4.40", ""},
    {"10468", "AMLODIPINE 5MG TABLET", "OD", "7", "510", "5.60", ""},
};
constexpr int kSampleCount = int(std::size(kLines));

// Rounds to the nearest whole twip, with halves rounded away from zero.
int twips(double value) {
    return int(std::lround(value));
}

} // namespace

TestWindow::TestWindow(Kind k, int lines) : kind(k) {
    setObjectName(QStringLiteral("frmEntryGridTest"));
    setFixedSize(780, 470);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9);
    setFont(font);

    // Both grids and all widgets are children of the window, so the window owns and deletes them.
    grid_ = new platform::FlexGrid(this);
    grid_->setObjectName(QStringLiteral("flexMSEntry"));
    grid_->setGeometry(10, 10, 760, 300);
    auto* previous = new platform::FlexGrid(this);
    previous->setObjectName(QStringLiteral("flexMSHPrevious"));
    previous->setGeometry(10, 360, 760, 100);
    previous->setFixedCols(0);

    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblPatInfo_6"));
    lblTotal->setGeometry(10, 320, 200, 28);
    lblTotal->setFrameShape(QFrame::Box);
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setGeometry(560, 320, 100, 30);
    cmdSave->setAutoDefault(false);
    // Save starts disabled; flexMSEntry_GotFocus is what enables it, from CanSave.
    cmdSave->setEnabled(false);
    cmdClose = new QPushButton(QStringLiteral("E&xit"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(670, 320, 100, 30);
    cmdClose->setAutoDefault(false);
    // closedByExit is set before close() so a test can tell the Exit button from other ways of
    // closing.
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        closedByExit = true;
        close();
    });

    // entry_ and the column roles do not exist until one of these layouts runs.
    switch (kind) {
    case Kind::Request:
        layoutRequest(lines);
        break;
    case Kind::Manual:
        layoutManual(lines);
        break;
    case Kind::Cash:
        layoutCash(lines);
        break;
    }
}

// remarksCol −1 leaves no remarks column, so in txtEntry_DblClick every column other than Issued
// goes through the lookup path. The price comes from column 9, which is hidden.
void TestWindow::layoutRequest(int lines) {
    qtyCol = 5;
    priceCol = 9;
    amountCol = 7;
    remarksCol = -1;
    entry_ = new EntryGrid(*this, *this, EntryGridLayouts::frmCommEntry());
    grid_->setCols(26);
    // The grid always has at least one data row, so with zero lines it still has 2 rows.
    grid_->setRows(std::max(lines, 1) + 1);
    grid_->setFormatString(QStringLiteral(
        " |<Code |<Product Description |<Dosage Frq. |>Requested|>Issued |>Stock |>Amount "
        "|<Remarks |<SellPriceIn |<RequestNumber |<S.C. Discount |<Requesting Nurse |<Request "
        "Date |<Mark |<OldAmount ||||<Generic Request|||Barcode"));
    const double w = grid_->widthTwips();
    // Widths are shares of the grid width: with a width of 11400 twips, c is 600, so the
    // description column gets 3000 and Issued gets 2 × 600 − 200 = 1000.
    const double c = w / 19;
    grid_->setColWidth(0, 300);
    for (int col : {2, 8, 12})
        grid_->setColWidth(col, twips(5 * c));
    grid_->setColWidth(3, twips(2 * c));
    grid_->setColWidth(7, twips(2 * c));
    grid_->setColWidth(4, twips(2 * c - 200));
    grid_->setColWidth(5, twips(2 * c - 200));
    grid_->setColWidth(6, twips(2 * c - 500));
    // With the same 11400 twips, d is 712.5 + 300 = 1012.5, which rounds to 1013.
    const int d = twips(w / 16 + 300);
    grid_->setColWidth(1, d);
    grid_->setColWidth(11, d + 300);
    grid_->setColWidth(13, 2 * d);
    grid_->setColWidth(19, 5 * d);
    grid_->setColWidth(22, d);
    // A width of zero hides these helper columns but keeps their text, so values such as the price
    // in column 9 can still be read.
    for (int col : {9, 10, 14, 15, 16, 17, 18, 20, 21, 23, 24, 25})
        grid_->setColWidth(col, 0);
    for (int row = 1; row <= lines; ++row) {
        const SampleLine& s = kLines[(row - 1) % kSampleCount];
        grid_->setTextMatrix(row, 0, QString::number(row));
        grid_->setCellPicture(row, 0, GridPictures::imgUncheck());
        grid_->setTextMatrix(row, 1, QString::fromLatin1(s.code));
        grid_->setTextMatrix(row, 2, QString::fromLatin1(s.description));
        grid_->setTextMatrix(row, 3, QString::fromLatin1(s.dosage));
        grid_->setTextMatrix(row, 4, QString::fromLatin1(s.requested));
        // Issued starts at "0" and Amount at "0.00", so no line passes CanSaveRow until a quantity
        // is issued.
        grid_->setTextMatrix(row, 5, QStringLiteral("0"));
        grid_->setTextMatrix(row, 6, QString::fromLatin1(s.stock));
        grid_->setTextMatrix(row, 7, QStringLiteral("0.00"));
        grid_->setTextMatrix(row, 8, QString::fromLatin1(s.remarks));
        grid_->setTextMatrix(row, 9, QString::fromLatin1(s.price));
        grid_->setTextMatrix(row, 10, QString::number(5000 + row));
        grid_->setCellPicture(row, 11, GridPictures::ilsGrid(1));
        grid_->setTextMatrix(row, 12, QStringLiteral("RN SANTOS"));
        grid_->setTextMatrix(row, 13, QStringLiteral("03/14/2025 08:30:00"));
        grid_->setTextMatrix(row, 16, QString::fromLatin1(s.code));
        grid_->setTextMatrix(row, 21, QString::fromLatin1(s.price));
        grid_->setTextMatrix(row, 23, QStringLiteral("0"));
    }
}

// The manual layout fixes 31 rows whatever the line count, and its hidden column 8 supplies the
// price used for amounts.
void TestWindow::layoutManual(int lines) {
    qtyCol = 4;
    priceCol = 8;
    amountCol = 6;
    remarksCol = 7;
    entry_ = new EntryGrid(*this, *this, EntryGridLayouts::frmEntry());
    grid_->setCols(11);
    grid_->setRows(31);
    grid_->setFormatString(QStringLiteral("<# |<Code |<Product Description |<Dosage Frq. "
                                          "|>Quantity |>Stock |>Amount |<Remarks |<Lot #"));
    const int u = twips(grid_->widthTwips() / 16.0);
    grid_->setColWidth(0, 400);
    grid_->setColWidth(1, u + 400);
    grid_->setColWidth(2, 5 * u);
    for (int col = 3; col <= 6; ++col)
        grid_->setColWidth(col, 2 * u);
    grid_->setColWidth(7, 3 * u);
    for (int col : {8, 9, 10})
        grid_->setColWidth(col, 0);
    // NumberLines writes the line numbers into column 0 before the sample text goes in.
    entry_->NumberLines();
    for (int row = 1; row <= lines; ++row) {
        const SampleLine& s = kLines[(row - 1) % kSampleCount];
        grid_->setTextMatrix(row, 1, QString::fromLatin1(s.code));
        grid_->setTextMatrix(row, 2, QString::fromLatin1(s.description));
        grid_->setTextMatrix(row, 3, QString::fromLatin1(s.dosage));
        grid_->setTextMatrix(row, 5, QString::fromLatin1(s.stock));
        grid_->setTextMatrix(row, 8, QString::fromLatin1(s.price));
        grid_->setTextMatrix(row, 9, QString::fromLatin1(s.price));
    }
}

// In the cash layout the price is the visible Unit Price column 3. No quantity is filled in, so
// the sample lines start unsaveable.
void TestWindow::layoutCash(int lines) {
    qtyCol = 4;
    priceCol = 3;
    amountCol = 6;
    remarksCol = 7;
    entry_ = new EntryGrid(*this, *this, EntryGridLayouts::frmCashEntry());
    grid_->setCols(18);
    grid_->setRows(31);
    grid_->setFormatString(QStringLiteral(
        "<# |<Code |<Product Description |>Unit Price |>Quantity |>Stock |>Amount |<Remarks "
        "|<OldUnitPrice |<OldAmount |<IP Price"));
    const int w = twips(grid_->widthTwips() / 16.0);
    grid_->setColWidth(0, 400);
    grid_->setColWidth(1, w + 400);
    grid_->setColWidth(2, 5 * w + 200);
    for (int col = 3; col <= 6; ++col)
        grid_->setColWidth(col, 2 * w);
    // Columns 7 to 17 are hidden, including column 7, which is still the remarks column for
    // commits.
    for (int col = 7; col <= 17; ++col)
        grid_->setColWidth(col, 0);
    entry_->NumberLines();
    for (int row = 1; row <= lines; ++row) {
        const SampleLine& s = kLines[(row - 1) % kSampleCount];
        grid_->setTextMatrix(row, 1, QString::fromLatin1(s.code));
        grid_->setTextMatrix(row, 2, QString::fromLatin1(s.description));
        grid_->setTextMatrix(row, 3, QString::fromLatin1(s.price));
        grid_->setTextMatrix(row, 5, QString::fromLatin1(s.stock));
    }
}

// Returns false if the window never becomes active, which tests turn into an ASSERT failure before
// they type into it.
bool TestWindow::showActive() {
    show();
    activateWindow();
    return QTest::qWaitForWindowActive(this);
}

// Row, column and text are read before any other step. A set failNextCommit is cleared before it
// throws, so only one commit fails. A quantity of zero or less returns without accepting, leaving
// the editor open. Other columns except remarks go to cmdEntry_Click and return, so they are
// recorded once.
void TestWindow::txtEntry_DblClick() {
    const int row = entry_->Row();
    const int col = entry_->Col();
    const QString text = entry_->EditorText();
    if (failNextCommit) {
        failNextCommit = false;
        throw platform::AppError(platform::AppError::kDatabaseError,
                                 QStringLiteral("database is locked"), QStringLiteral("test"));
    }
    if (col == qtyCol) {
        const double q = conv::leadingNumber(text);
        if (q <= 0)
            return; // refused: the editor stays with its text
        // Example from the first sample line: 6 × 2.50 gives "15.00" in the amount column, and the
        // total label is then refreshed with a leading blank.
        const double amount = q * entry_->Value(row, priceCol);
        grid_->setTextMatrix(
            row, amountCol,
            platform::report::FieldFormat(QStringLiteral("#####0.00")).apply(amount));
        lblTotal->setText(QLatin1Char(' ') + entry_->TotalCharges());
    } else if (col != remarksCol) {
        cmdEntry_Click();
        return;
    }
    commits << QStringLiteral("%1,%2=%3").arg(row).arg(col).arg(text);
    entry_->AcceptEntry();
}

// Every call counts as a lookup, even with blank text. Blank text returns without recording or
// accepting, so the editor stays open.
void TestWindow::cmdEntry_Click() {
    ++lookups;
    if (entry_->EditorText().trimmed().isEmpty())
        return;
    commits << QStringLiteral("%1,%2=%3")
                   .arg(entry_->Row())
                   .arg(entry_->Col())
                   .arg(entry_->EditorText());
    entry_->AcceptEntry();
}

// Double clicks on the grid are only counted, never acted on.
void TestWindow::flexMSEntry_DblClick() {
    ++gridDoubleClicks;
}

// A line can be saved when it is not blank, its quantity reads above zero and its code in column 1
// is not blank.
bool TestWindow::CanSaveRow(qint16 intRow) {
    return !entry_->BlankRow(intRow) && entry_->Value(intRow, qtyCol) > 0 &&
           !entry_->Text(intRow, 1).trimmed().isEmpty();
}

// Cell entries are only counted.
void TestWindow::flexMSEntry_EnterCell() {
    ++enterCells;
}

// Save is refreshed from CanSave each time the entry grid gains focus, not after each edit.
void TestWindow::flexMSEntry_GotFocus() {
    cmdSave->setEnabled(entry_->CanSave());
}

} // namespace entrygridtest
