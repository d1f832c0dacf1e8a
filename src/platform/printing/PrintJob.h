#pragma once

#include "platform/printing/Printers.h"
#include "platform/report/PageModel.h"

namespace platform::printing {

struct PrintResult {
    bool printed = false; // false: the print dialog was cancelled
    QString file;         // the PDF written, for a PDF printer
};

// Prints laid-out pages on a printer, as many copies as the model asks. With showDialog the
// print dialog comes first (shown through showModal, so tests answer "QPrintDialog"); its
// copies and page range then count, and cancelling it prints nothing. Each job on a PDF printer
// writes a new file into the printer's folder, named after the report and the moment:
// "ChargeSlip-20260312-142501-123.pdf" ("-2", "-3", … when that name is taken).
// Raises AppError when the printer is gone or cannot be written to.
PrintResult print(report::PageSource& pages, const Printer& printer, bool showDialog);
PrintResult print(const report::PageModel& model, const Printer& printer, bool showDialog);

} // namespace platform::printing
