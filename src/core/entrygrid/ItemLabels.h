#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QTableWidget;

namespace platform::printing {
class PrinterCanvas;
}

// Item labels of the request windows: one small print job per label, drawn line by line on the
// application's printer, with the item's barcode or a QR code of it.
namespace ItemLabels {

// The controls of a request window that its labels are made from; all are read at each label.
struct Controls {
    // The entry grid: column 1 item code, 2 description, 3 dosage (or "CANCELLED", "DELAYED"),
    // 4 requested quantity, 8 remarks, 13 request date.
    const QTableWidget& flexMSEntry;
    const QLabel& patientName; // lblPatInfo(2)
    const QLabel& age;         // lblPatInfo(9)
    const QLabel& room;        // lblPatInfo(4)
    // Chosen: the QR layout (optQRCode); otherwise the barcode layout (optBarcode).
    const QAbstractButton& optQRCode;
    // Receives each QR picture made (imgQR).
    QLabel& imgQR;
};

// Captions of cmdPrintBarcode for the two layouts.
inline const QString kPrintBarcodeCaption = QStringLiteral("Print &Barcode");
inline const QString kPrintQRCodeCaption = QStringLiteral("Print &QRcode");

// The last step of a request window's load: when the "Barcode" printer setting is 1, the
// printer named exactly "Barcode" becomes the application's printer for the rest of the run;
// when there is none, "Rename printer to 'Barcode'" and the current printer stays. Any other
// value leaves the printer alone.
void SelectBarcodePrinter();

// Prints the labels of the grid's lines (cancelled and delayed lines and items without a barcode
// get none): one label per requested unit or one per line, as the item master's label rule
// answers. Any failure is shown in a message box and ends the run; labels already printed stay
// printed.
void PrintBarcodes(const Controls& window);

// Makes the QR picture of `text` through the session's utility classes, in a temporary file of
// the program's own that is deleted afterwards, and shows it in imgQR. Without a picture imgQR
// is left empty and "QR code image failed to load." is shown; the result is then null.
QImage LoadQRImage(const QString& text, QLabel& imgQR);

// The hidden "qr" button: the QR pictures of the lines labelled once per line, nothing printed.
void TestQRCodes(const Controls& window);

// The controls of the out-patient request window that its drawn labels are made from.
struct OutPatientControls {
    const QTableWidget& flexMSEntry; // columns as in Controls
    const QLabel& patientName;       // lblPatInfo(2)
    const QLabel& age;               // lblPatInfo(9)
    const QLabel& room;              // lblPatInfo(4)
    QLabel& imgQR;                   // shows the QR picture of the last label's barcode
};

// The out-patient request window's drawn labels (one layout): patient and room, the item's
// barcode as bars in the barcode font of the settings (so that a label scanned into the window
// confirms its line), the generic name, the description, quantity and dosage, request date and
// remarks. Lines as PrintBarcodes chooses them. A QR picture that cannot be made says "GenerateQR "
// and why, and the label prints without it; any other failure is shown and ends the run.
void PrintOutPatientLabels(const OutPatientControls& window);

// How many labels one unit per label gives for a requested quantity: the number the text
// begins with as a 16-bit integer (conv::toInteger16: halves to the even one, "Overflow" outside
// its range); never below 0.
int UnitLabelCount(const QString& quantity);

// --- what every label layout is made of ---------------------------------------------------------

// The item master's data of a line's item as its labels show it ("" where NULL).
struct LabelItem {
    QString barcode;
    QString itemName;
    QString itemDesc;
};
// Nothing when the item is not on file.
std::optional<LabelItem> ReadLabelItem(const QString& itemCode);

// The labels one line gets, by number: 1 to UnitLabelCount(quantity) when the item master labels
// the item once per unit, else one label numbered 0 (the line's).
QList<int> LabelUnits(const QString& itemCode, const LabelItem& item, const QString& quantity);

// "Qty.: 2 of 3" on a unit's label, "Qty.: 3" on the line's (unit 0); the quantity as typed.
QString QuantityText(const QString& quantity, int unit);

// The patient as a label's first line begins: the name caption in capitals (its leading blank
// kept) and the trimmed text in parentheses ("(45)", "(M)").
QString PatientLine(const QString& name, const QString& inParentheses);

// The head every barcode label begins with: the patient line (Arial 6, top at 50), a spacer
// (Arial 4), the barcode line and another spacer. The position then stands below the spacer.
void PrintLabelHead(platform::printing::PrinterCanvas& canvas, const QString& patientLine,
                    const QString& barcode);

// The barcode line at left 200 in the "Font" and "FontSize" printer settings; the 3-of-9 fonts,
// as the printer reports them back, get their "*" start and stop characters.
void PrintBarcodeLine(platform::printing::PrinterCanvas& canvas, const QString& barcode);

// The item's generic name (empty when it has none) as the drug component finds the item by its
// code alone; nothing when it does not find it.
std::optional<QString> GenericName(const QString& itemCode);

// One run of labels on the application's printer, each label its own print job ("ItemLabel"):
// `draw` draws the labels and ends each one. A failure throws the unfinished label away and ends
// the run with its description in a message box; labels already ended stay printed.
void PrintLabelRun(const std::function<void(platform::printing::PrinterCanvas&)>& draw);

} // namespace ItemLabels
