#include "platform/printing/PrintJob.h"

#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/Modal.h"
#include "platform/WriteLockGuard.h"
#include "platform/printing/PdfWritingPrinter.h"
#include "platform/report/PagePainter.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

namespace platform::printing {
namespace {
const QString kSource = QStringLiteral("Printer.Print");

[[noreturn]] void fail(const QString& description) {
    throw AppError(kPrinterError, description, kSource);
}

// Claims a new file in the folder, so two jobs in the same millisecond never share one: it is
// made, and left open for writing in `opened` when given.
QString reserveFile(const QString& folder, const QString& reportName, QFile* opened = nullptr) {
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("The folder \"%1\" cannot be made.")
                 .arg(QDir::toNativeSeparators(folder)));
    QString stem;
    for (QChar c : reportName)
        stem += c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-')
                    ? c
                    : QLatin1Char('_');
    if (stem.isEmpty())
        stem = QStringLiteral("Report");
    stem += QLatin1Char('-') + clock::now().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    for (int n = 1; n < 10000; ++n) {
        const QString name = n == 1 ? stem : QStringLiteral("%1-%2").arg(stem).arg(n);
        const QString path = QDir(folder).filePath(name + QStringLiteral(".pdf"));
        QFile made(path);
        QFile& f = opened ? *opened : made;
        f.setFileName(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (!f.exists())
            fail(QStringLiteral("The file \"%1\" cannot be written: %2")
                     .arg(QDir::toNativeSeparators(path), f.errorString()));
    }
    fail(QStringLiteral("No free file name in \"%1\".").arg(QDir::toNativeSeparators(folder)));
}

// The print dialog's output file box shows its path from the start, the folder first: filled as
// the dialog shows, it would scroll to the path's end and show a piece of the file's name.
class FileBoxFromStart : public QObject {
public:
    explicit FileBoxFromStart(QPrintDialog& dialog) : QObject(&dialog) {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            for (QLineEdit* box : watched->findChildren<QLineEdit*>(QStringLiteral("filename")))
                box->setCursorPosition(0);
        return false;
    }
};

QString documentName(const report::PageModel& model) {
    return model.title.isEmpty() ? model.name : model.title;
}

const QString kCreator = QStringLiteral("Pharmacy Dispensing");

// A job on a PDF printer without the print dialog: every page, as many copies as the model asks,
// written into a new file of the printer's folder by the program's writer; no printer is made or
// looked up. A document the writer cannot write is written by Qt's PDF output instead.
PrintResult printToFolder(report::PageSource& pages, const Printer& printer) {
    const report::PageModel& model = pages.description();
    QFile file;
    const QString path = reserveFile(printer.pdfFolder, model.name, &file);
    const int last = pages.pageCount() - 1;
    PdfDocument document(file, report::pageLayout(model), documentName(model), kCreator);
    report::paintDocument(
        document, [&document] { document.newPage(); }, pages, 0, last, model.copies, false);
    if (document.unsupported()) {
        file.close();
        QPdfWriter writer(path);
        writer.setResolution(72);
        writer.setTitle(documentName(model));
        writer.setCreator(kCreator);
        writer.setPageLayout(report::pageLayout(model));
        report::paintDocument(writer, pages, 0, last, model.copies, false);
    } else if (!document.error().isEmpty()) {
        fail(QStringLiteral("The file \"%1\" cannot be written: %2")
                 .arg(QDir::toNativeSeparators(path), document.error()));
    }
    return {true, path};
}

} // namespace

PrintResult print(report::PageSource& pages, const Printer& printer, bool showDialog) {
    const report::PageModel& model = pages.description();
    if (refusedUnderWriteLock(QStringLiteral("print of %1").arg(model.name)))
        fail(
            QStringLiteral("%1 was not printed: a posting was still being saved.").arg(model.name));
    if (printer.isNull())
        fail(QStringLiteral("There is no printer to print on."));
    if (printer.isPdf() && !showDialog)
        return printToFolder(pages, printer);
    std::unique_ptr<PdfWritingPrinter> device;
    QString reserved;
    if (printer.isPdf()) {
        reserved = reserveFile(printer.pdfFolder, model.name);
        device = std::make_unique<PdfWritingPrinter>(QPrinter::ScreenResolution);
        device->setOutputFormat(QPrinter::PdfFormat);
        device->setOutputFileName(reserved);
        device->setResolution(72);
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(printer.deviceName);
        if (info.isNull())
            fail(QStringLiteral("The printer \"%1\" is not available.").arg(printer.deviceName));
        device = std::make_unique<PdfWritingPrinter>(info, QPrinter::HighResolution);
    }
    PdfWritingPrinter& qp = *device;
    qp.setDocName(documentName(model));
    qp.setCreator(kCreator);
    qp.setFullPage(true);
    qp.setPageLayout(report::pageLayout(model));

    int copies = model.copies;
    int from = 0;
    int to = pages.pageCount() - 1;
    if (showDialog) {
        qp.setCopyCount(copies);
        QPrintDialog dialog(&qp);
        new FileBoxFromStart(dialog);
        dialog.setMinMax(1, qMax(1, pages.pageCount()));
        // The dialog would take the claimed, still empty file for one to overwrite and ask; the
        // name is claimed again once the dialog is closed.
        if (!reserved.isEmpty())
            QFile::remove(reserved);
        if (showModal(dialog) != QDialog::Accepted)
            return {};
        if (!reserved.isEmpty() && qp.outputFileName() == reserved) {
            QFile again(reserved);
            if (!again.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                reserved = reserveFile(printer.pdfFolder, model.name);
                qp.setOutputFileName(reserved);
            }
        } else {
            reserved.clear();
        }
        copies = qMax(1, qp.copyCount());
        if (qp.printRange() == QPrinter::PageRange && qp.fromPage() > 0) {
            from = qp.fromPage() - 1;
            to = qMax(from, qp.toPage() - 1);
        }
    }
    qp.setCopyCount(1); // the copies are painted, the same on every printer

    PrintResult result{true, {}};
    if (qp.outputFormat() == QPrinter::PdfFormat)
        result.file = qp.outputFileName();
    if (!reserved.isEmpty() && result.file != reserved)
        QFile::remove(reserved);
    const bool dots = qp.outputFormat() == QPrinter::NativeFormat;
    report::paintDocument(qp, pages, from, to, copies, dots);
    if (qp.unsupported()) {
        qp.setOwnWriter(false);
        report::paintDocument(qp, pages, from, to, copies, dots);
    } else if (!qp.error().isEmpty()) {
        fail(QStringLiteral("The file \"%1\" cannot be written: %2")
                 .arg(QDir::toNativeSeparators(result.file), qp.error()));
    }
    if (qp.printerState() == QPrinter::Error)
        fail(QStringLiteral("The printer \"%1\" failed to print.").arg(printer.deviceName));
    return result;
}

PrintResult print(const report::PageModel& model, const Printer& printer, bool showDialog) {
    report::ModelPages pages(model);
    return print(pages, printer, showDialog);
}

} // namespace platform::printing
