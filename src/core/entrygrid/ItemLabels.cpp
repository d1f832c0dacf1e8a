/*
 * Prints item labels for the lines of a request grid and makes QR pictures of item barcodes.
 * PrintBarcodes and PrintOutPatientLabels each open one canvas through PrintLabelRun. They then
 * walk the grid with forEachLabel, which reads each line's item through ReadLabelItem and asks
 * LabelUnits which labels it gets, and draw and end one print job per label. Layout values come
 * from the "Printer" settings section and are read again for every label. QR pictures come from
 * makeQRPicture, which has the session's utility classes write a temporary file and loads it back.
 */
#include "core/entrygrid/ItemLabels.h"

#include "core/Conversions.h"
#include "core/GridCells.h"
#include "core/ItemHelpers.h"
#include "core/SharedDb.h"
#include "core/entrygrid/LineMarkers.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "platform/printing/PrinterCanvas.h"
#include "platform/printing/Printers.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryFile>
#include <cmath>

namespace ItemLabels {
namespace {

using platform::printing::PrinterCanvas;

// kPrinterSection is the settings section every layout value is read from; kBarcodePrinter is the
// device name SelectBarcodePrinter looks for.
const QString kPrinterSection = QStringLiteral("Printer");
const QString kBarcodePrinter = QStringLiteral("Barcode");

// Grid columns of a request line.
enum Column { ItemCode = 1, Description = 2, Dosage = 3, Quantity = 4, Remarks = 8, Date = 13 };

// The label was begun but its QR picture could not be made: the run stops.
struct NoQRPicture {};

QString setting(const QString& key, const QString& defaultValue) {
    return platform::settings::GetSetting(kPrinterSection, key, defaultValue);
}

// A size or position setting; one that is no number stops the run as the type error it is.
double numberSetting(const QString& key, const QString& defaultValue) {
    // Fallbacks are passed as text, so a stored value and a default go through the same
    // conversion.
    return conv::toNumber(setting(key, defaultValue));
}

// One line of the grid as its labels show it.
struct Line {
    // All fields stay as cell text. The quantity, for example, is printed as typed by QuantityText
    // and only parsed for its leading number by UnitLabelCount.
    QString code, description, dosage, quantity, remarks, date;
};

Line lineOf(const QTableWidget& grid, int row) {
    const auto cell = [&](int column) { return grid::cellText(grid, row, column); };
    return {cell(ItemCode), cell(Description), cell(Dosage),
            cell(Quantity), cell(Remarks),     cell(Date)};
}

QString patientLine(const Controls& w) {
    return PatientLine(w.patientName.text(), w.age.text());
}

void setFont(PrinterCanvas& canvas, const QString& name, double size) {
    canvas.setFontName(name);
    canvas.setFontSize(size);
}

// Barcode layout: the head, then five Arial 6 lines at the position the head leaves. For example,
// unit 2, quantity "3" and dosage "1 tab" give "Qty.: 2 of 3      Dosage 1 tab".
void drawBarcodeLabel(PrinterCanvas& canvas, const Controls& w, const Line& line,
                      const LabelItem& item, int unit) {
    PrintLabelHead(canvas, patientLine(w) + QStringLiteral(" Room: ") + w.room.text().trimmed(),
                   item.barcode);
    setFont(canvas, QStringLiteral("Arial"), 6);
    canvas.printLine(item.itemName);
    canvas.printLine(item.itemDesc);
    canvas.printLine(QuantityText(line.quantity, unit) + QStringLiteral("      Dosage ") +
                     line.dosage);
    canvas.printLine(line.date);
    canvas.printLine(line.remarks);
}

// QR layout: each block is placed by the "top" and "left" settings. Each call reads the setting
// again, and the literal passed in is used only when the setting is unset.
void drawQRLabel(PrinterCanvas& canvas, const Controls& w, const Line& line, const LabelItem& item,
                 int unit) {
    const auto top = [](const char* fallback) {
        return numberSetting(QStringLiteral("top"), QString::fromLatin1(fallback));
    };
    const auto left = [](const char* fallback) {
        return numberSetting(QStringLiteral("left"), QString::fromLatin1(fallback));
    };
    // Text blocks use the txtFontR name (default "Arial Narrow") and the txtSizeR size, with each
    // block's own fallback size.
    const auto textFont = [&](const char* size) {
        setFont(canvas, setting(QStringLiteral("txtFontR"), QStringLiteral("Arial Narrow")),
                numberSetting(QStringLiteral("txtSizeR"), QString::fromLatin1(size)));
    };

    canvas.setCurrentY(top("580"));
    canvas.setCurrentX(left("980"));
    textFont("6.5");
    canvas.printLine(patientLine(w));
    canvas.setCurrentX(left("990"));
    canvas.printLine(QStringLiteral("Room: ") + w.room.text().trimmed());

    setFont(canvas, setting(QStringLiteral("Font"), QStringLiteral("Code128")),
            numberSetting(QStringLiteral("FontSize"), QStringLiteral("25")));
    canvas.setFontBold(false);
    // LoadQRImage also shows the picture in imgQR and gives its own message when it fails. A null
    // picture then throws NoQRPicture, which only PrintBarcodes catches.
    const QImage picture = LoadQRImage(item.barcode, w.imgQR);
    if (picture.isNull())
        throw NoQRPicture{};
    canvas.paintPicture(picture, 50, 500, 912, 955);

    canvas.setCurrentY(top("850"));
    canvas.setCurrentX(left("990"));
    textFont("8");
    canvas.setFontBold(false);
    // The generic name is printed only when the drug component finds the item. GenericName throws
    // when there is no drug component, and that ends the run in PrintLabelRun.
    if (const auto generic = GenericName(line.code))
        canvas.printLine(generic->toUpper());

    canvas.setCurrentY(top("1000"));
    canvas.setCurrentX(left("990"));
    canvas.printLine(line.description.toLower());
    canvas.setCurrentX(left("990"));
    canvas.printLine(QuantityText(line.quantity, unit) + QStringLiteral(" Dosage / ") +
                     line.dosage);
    canvas.setCurrentX(left("990"));
    canvas.printLine(line.date);
    canvas.printLine(line.remarks);
}

void printLabel(PrinterCanvas& canvas, const Controls& w, const Line& line, const LabelItem& item,
                int unit) {
    // The button is read at each label, so every label follows the button's state at the moment it
    // is drawn.
    if (w.optQRCode.isChecked())
        drawQRLabel(canvas, w, line, item, unit);
    else
        drawBarcodeLabel(canvas, w, line, item, unit);
    // Ending each label as its own job is what keeps earlier labels printed when a later one
    // fails.
    canvas.endDoc();
}

// An AppError is shown by its description; any other std::exception by what(), decoded as local
// 8-bit text.
void showFailure(const std::exception& e) {
    if (const auto* app = dynamic_cast<const platform::AppError*>(&e))
        platform::MsgBox(app->description());
    else
        platform::MsgBox(QString::fromLocal8Bit(e.what()));
}

// Every label of the grid's lines with its unit number (0: one label for the line). Cancelled
// lines and items without a barcode get none.
template <typename Draw> void forEachLabel(const QTableWidget& grid, Draw draw) {
    const int rows = grid.rowCount();
    // Row 0 is never read.
    for (int row = 1; row < rows; ++row) {
        const Line line = lineOf(grid, row);
        // Only lines that are given out get labels: a cancelled or delayed request is not.
        if (line.dosage == LineMarkers::CANCELLED || line.dosage == LineMarkers::DELAYED)
            continue;
        // This runs one item-master query per line. Items not on file, or with an empty barcode,
        // are skipped.
        const auto item = ReadLabelItem(line.code);
        if (!item || item->barcode.isEmpty())
            continue;
        // LabelUnits gives {0} or 1..n. For example, "3 tabs" with a per-unit rule draws units 1,
        // 2 and 3, while a quantity whose leading number is below 1 draws nothing.
        for (int unit : LabelUnits(line.code, *item, line.quantity))
            draw(line, *item, unit);
    }
}

// The QR picture of `text`, made in a temporary file of the program's own naming (the scanned
// text never becomes part of a path) that goes with it; null when none could be made. `waiting`
// runs while the file exists.
template <typename Waiting> QImage makeQRPicture(const QString& text, Waiting waiting) {
    // The picture stays null unless load succeeds.
    QImage picture;
    const QString folder = QDir::tempPath(); // empty when the temporary folder is missing
    // QTemporaryFile replaces XXXXXX with unique characters and removes the file when `file` is
    // destroyed at return, after the load and `waiting` have run.
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("QR_XXXXXX.bmp")));
    if (!folder.isEmpty() && file.open()) {
        const QString path = file.fileName();
        // The file is closed but not removed, so the generator writes into a path this function
        // still owns.
        file.close();
        // Without a session component nothing is written, so load finds an empty file and the
        // picture stays null.
        if (mdlMain::SessionComponent) {
            auto& utilities = mdlMain::SessionComponent->utilityclasses;
            utilities.UseClasses = 1;
            utilities.InitWithDB();
            utilities.objBarcode.GenerateQR(path, text);
        }
        picture.load(path);
        // `waiting` runs only when the temporary file could be created.
        waiting();
    }
    return picture;
}

} // namespace

void SelectBarcodePrinter() {
    const QString value = setting(QStringLiteral("Barcode"), QStringLiteral("0"));
    // The value must be numeric and equal to 1. "1" and "1.0" select the printer; "1.4" or "1x"
    // leave it alone.
    if (!conv::isNumeric(value) || conv::numericValue(value) != 1)
        return;
    // The first printer whose device name matches exactly, case included, becomes current.
    for (const auto& printer : platform::printing::printers())
        if (printer.deviceName == kBarcodePrinter) {
            platform::printing::setCurrentPrinter(printer);
            break;
        }
    // Checked afterwards rather than by a found flag, so a current printer already named "Barcode"
    // also passes without a message.
    if (platform::printing::currentPrinter().deviceName != kBarcodePrinter)
        platform::MsgBox(QStringLiteral("Rename printer to 'Barcode'"));
}

int UnitLabelCount(const QString& quantity) {
    const qint16 n = conv::toInteger16(conv::leadingNumber(quantity));
    // Examples: "2.5" gives 2, "3.5" gives 4, and "0" or "-1" give 0.
    return n < 1 ? 0 : n;
}

std::optional<LabelItem> ReadLabelItem(const QString& itemCode) {
    // The item code is bound as a parameter. coalesce turns NULL columns into empty text, so a
    // found item always has all three fields as strings.
    const db::Recordset rs = mdlMain::sessionConnection().open(
        QStringLiteral("select coalesce(barcode,'') as barcode, coalesce(ItemName,'') as itemname, "
                       "coalesce(ItemDesc,'') as itemdesc from inventory..tbinvmaster "
                       "where itemid = ?"),
        {itemCode});
    if (rs.recordCount() == 0)
        return std::nullopt;
    return LabelItem{rs.text(QStringLiteral("barcode")), rs.text(QStringLiteral("itemname")),
                     rs.text(QStringLiteral("itemdesc"))};
}

QList<int> LabelUnits(const QString& itemCode, const LabelItem& item, const QString& quantity) {
    // The duplicate check gets the item code and the name and description run together; its answer
    // alone decides between one label per line and one per unit.
    if (!mdlMain::IsDuplicateBarcode(itemCode, item.itemName + item.itemDesc))
        return {0};
    QList<int> units;
    const int count = UnitLabelCount(quantity);
    for (int unit = 1; unit <= count; ++unit)
        units.append(unit);
    return units;
}

QString QuantityText(const QString& quantity, int unit) {
    return QStringLiteral("Qty.: ") +
           (unit > 0 ? QString::number(unit) + QStringLiteral(" of ") + quantity : quantity);
}

QString PatientLine(const QString& name, const QString& inParentheses) {
    return name.toUpper() + QLatin1Char('(') + inParentheses.trimmed() + QLatin1Char(')');
}

// Only Y is set here, so the patient line prints at the canvas's current X. The Arial 4 empty
// lines make the small gaps around the barcode.
void PrintLabelHead(PrinterCanvas& canvas, const QString& patientLine, const QString& barcode) {
    const QString arial = QStringLiteral("Arial");
    canvas.setCurrentY(50);
    setFont(canvas, arial, 6);
    canvas.printLine(patientLine);
    setFont(canvas, arial, 4);
    canvas.printLine();
    PrintBarcodeLine(canvas, barcode);
    setFont(canvas, arial, 4);
    canvas.printLine();
}

void PrintBarcodeLine(PrinterCanvas& canvas, const QString& barcode) {
    // X is set to 200 only for the barcode; the spacer after it and any later lines keep that X.
    canvas.setCurrentX(200);
    QString font = setting(QStringLiteral("Font"), QStringLiteral("Code 128"));
    // A stored empty font name falls back to "Code 128".
    if (font.isEmpty())
        font = QStringLiteral("Code 128");
    setFont(canvas, font, numberSetting(QStringLiteral("FontSize"), QStringLiteral("25")));
    // The 3-of-9 fonts need their start and stop character around the code.
    const QString reported = canvas.fontName().toUpper();
    // The name reported by the canvas is upper-cased first, so the match ignores case.
    const bool framed =
        reported == QLatin1String("FREE 3 OF 9") || reported == QLatin1String("IDAUTOMATIONHC39M");
    canvas.printLine(framed ? QLatin1Char('*') + barcode + QLatin1Char('*') : barcode);
}

std::optional<QString> GenericName(const QString& itemCode) {
    // Error 91 is raised as an AppError; inside a label run, PrintLabelRun shows it and ends the
    // run.
    if (!mdlMain::DrugComponent)
        throw platform::AppError(91,
                                 QStringLiteral("Object variable or With block variable not set"));
    auto& drug = mdlMain::DrugComponent->Drug;
    // SearchDrug loads the item into the shared Drug object, and GenericName is read from that
    // object afterwards.
    if (!drug.SearchDrug(itemCode))
        return std::nullopt;
    return drug.GenericName;
}

void PrintLabelRun(const std::function<void(PrinterCanvas&)>& draw) {
    // One canvas serves the whole run. Each label ends its own job with endDoc, and the next label
    // starts a new one on the same canvas.
    PrinterCanvas canvas(platform::printing::currentPrinter());
    canvas.setDocumentName(QStringLiteral("ItemLabel"));
    try {
        draw(canvas);
    } catch (const std::exception& e) {
        // killDoc throws away only the job in progress.
        canvas.killDoc();
        showFailure(e);
    }
}

void PrintBarcodes(const Controls& w) {
    PrintLabelRun([&w](PrinterCanvas& canvas) {
        // NoQRPicture is not a std::exception, so PrintLabelRun's catch would not take it. It is
        // caught here, which discards the unfinished label and ends the run with its own message.
        try {
            forEachLabel(w.flexMSEntry, [&](const Line& line, const LabelItem& item, int unit) {
                printLabel(canvas, w, line, item, unit);
            });
        } catch (const NoQRPicture&) {
            canvas.killDoc();
            platform::MsgBox(QStringLiteral("QR Code not available for printing!"));
        }
    });
}

QImage LoadQRImage(const QString& text, QLabel& imgQR) {
    // imgQR is cleared first, so a failure leaves it empty rather than showing the previous item's
    // picture.
    imgQR.clear();
    const QImage picture = makeQRPicture(text, [] {
        // The window stays alive while the picture is made, as it always has.
        for (int pass = 0; pass < 1000; ++pass)
            QCoreApplication::processEvents();
    });
    if (picture.isNull())
        platform::MsgBox(QStringLiteral("QR code image failed to load."));
    else
        imgQR.setPixmap(QPixmap::fromImage(picture));
    return picture;
}

// Here the QR picture is only shown in the window, never printed. The label's code is printed as
// bars by PrintLabelHead.
void PrintOutPatientLabels(const OutPatientControls& w) {
    PrintLabelRun([&w](PrinterCanvas& canvas) {
        const QString arial = QStringLiteral("Arial");
        forEachLabel(w.flexMSEntry, [&](const Line& line, const LabelItem& item, int unit) {
            // The picture is the window's only; a failure leaves the earlier one and the label
            // goes on.
            try {
                // No waiting here: the picture is made without letting the window process events.
                const QImage picture = makeQRPicture(item.barcode, [] {});
                if (picture.isNull())
                    throw platform::AppError(0, QStringLiteral("QR code image failed to load."));
                w.imgQR.setPixmap(QPixmap::fromImage(picture));
            } catch (const platform::AppError& e) {
                platform::MsgBox(QStringLiteral("GenerateQR ") + e.description());
            }
            PrintLabelHead(canvas,
                           PatientLine(w.patientName.text(), w.age.text()) +
                               QStringLiteral(" Room: ") + w.room.text().trimmed(),
                           item.barcode);
            setFont(canvas, arial, 6);
            // A missing drug component throws here, and PrintLabelRun ends the run.
            if (const auto generic = GenericName(line.code))
                canvas.printLine(generic->toUpper());
            canvas.printLine(line.description.toLower());
            canvas.printLine(QuantityText(line.quantity, unit) + QStringLiteral(" Dosage ") +
                             line.dosage);
            canvas.printLine(line.date);
            canvas.printLine(line.remarks);
            canvas.endDoc();
        });
    });
}

// Walks rows from 1 without skipping cancelled or delayed lines. It makes pictures only for items
// labelled once per line. Each picture replaces the previous one in imgQR, and a std::exception
// stops the walk and is shown.
void TestQRCodes(const Controls& w) {
    try {
        const int rows = w.flexMSEntry.rowCount();
        for (int row = 1; row < rows; ++row) {
            const QString code = grid::cellText(w.flexMSEntry, row, ItemCode);
            const auto item = ReadLabelItem(code);
            if (item && !item->barcode.isEmpty() &&
                !mdlMain::IsDuplicateBarcode(code, item->itemName + item->itemDesc))
                LoadQRImage(item->barcode, w.imgQR);
        }
    } catch (const std::exception& e) {
        showFailure(e);
    }
}

} // namespace ItemLabels
