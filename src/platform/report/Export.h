#pragma once

#include "platform/report/PageModel.h"

#include <QString>

// Exports of a laid-out report to the files other programs open. Both read the page model, so
// an export holds what the preview and the printout show.
namespace platform::report {

// An Excel 8.0 workbook (BIFF8 in its compound-file container): a row per printed line of the
// report (the report header, the headings once, group bands, detail rows, totals; no page
// footers), texts as texts, numbers as numbers, columns where the detail items stand and as wide
// as they print. A sheet holds 65,536 rows: a longer report goes on over further sheets. Raises
// AppError when the file cannot be written.
void writeXls(const PageModel& model, const QString& path);
// The same, read page by page as the pages are laid out: what the file holds is never all in
// memory at once.
void streamXls(PageSource& pages, const QString& path);

// A Rich Text file: the printed lines of every page in order, each text where it prints on the
// line, in its font, a page break between pages; characters outside ASCII as \u. Lines, boxes
// and pictures are left out. Raises AppError when the file cannot be written.
void writeRtf(const PageModel& model, const QString& path);
// The same, read page by page.
void streamRtf(PageSource& pages, const QString& path);

} // namespace platform::report
