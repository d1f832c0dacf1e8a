/*
 * Prints labels for outside-medicine lines on the label printer. Print first checks the
 * workstation's "Barcode" printer setting and returns quietly unless it is 1. Otherwise it runs
 * one label run in which it reads each line's item and draws one label per unit that LabelUnits
 * gives for it. Each label is closed by its own endDoc.
 */
#include "outsidemeds/OutsideMedsLabels.h"

#include "core/Conversions.h"
#include "core/entrygrid/ItemLabels.h"
#include "platform/Settings.h"
#include "platform/printing/PrinterCanvas.h"

namespace OutsideMedsLabels {
namespace {

using platform::printing::PrinterCanvas;

// Labels are drawn only for a workstation set up with its label printer.
bool labelPrinterSetUp() {
    // The setting defaults to "0", so a workstation that never stored it prints no labels.
    const QString value = platform::settings::GetSetting(
        QStringLiteral("Printer"), QStringLiteral("Barcode"), QStringLiteral("0"));
    // Only a value that is numeric and equal to 1 passes: "1" prints, while "0", "yes" or a
    // missing entry do not.
    return conv::isNumeric(value) && conv::numericValue(value) == 1;
}

void drawLabel(PrinterCanvas& canvas, const Patient& patient, const Line& line,
               const ItemLabels::LabelItem& item, int unit) {
    // The head carries the patient line with the room and the item's barcode; the lines below it
    // use a 6-point Arial font.
    ItemLabels::PrintLabelHead(canvas,
                               ItemLabels::PatientLine(patient.name, patient.sex) +
                                   QStringLiteral(" Room: ") + patient.room.trimmed(),
                               item.barcode);
    canvas.setFontName(QStringLiteral("Arial"));
    canvas.setFontSize(6);
    // The generic name line appears only when one is found for the item code, so a label has three
    // or four text lines.
    if (const auto generic = ItemLabels::GenericName(line.itemCode))
        canvas.printLine(generic->toUpper());
    canvas.printLine(line.description.toLower());
    canvas.printLine(ItemLabels::QuantityText(line.quantity, unit) + QStringLiteral(" Dosage ") +
                     line.dosage);
    canvas.printLine(QStringLiteral("OutMeds"));
    // Ending the document per label makes each label its own print job inside the run.
    canvas.endDoc();
}

} // namespace

void Print(const QList<Line>& lines, const Patient& patient) {
    if (!labelPrinterSetUp())
        return;
    ItemLabels::PrintLabelRun([&](PrinterCanvas& canvas) {
        for (const Line& line : lines) {
            const auto item = ItemLabels::ReadLabelItem(line.itemCode);
            // Lines with no item record or an empty barcode are skipped without a message, and
            // later lines still print.
            if (!item || item->barcode.isEmpty())
                continue;
            // LabelUnits decides how many labels a line gets; each call passes its unit number to
            // the quantity text.
            for (int unit : ItemLabels::LabelUnits(line.itemCode, *item, line.quantity))
                drawLabel(canvas, patient, line, *item, unit);
        }
    });
}

} // namespace OutsideMedsLabels
