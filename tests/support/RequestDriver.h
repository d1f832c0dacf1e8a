#pragma once

// A request window (ward request, out-patient request) as a pharmacist works it, one action a
// call: the seam the random walks drive the real window through, and read its lines by.

#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/LineMarkers.h"
#include "core/requests/RequestLines.h"
#include "support/EntryDriver.h"
#include "support/EntryWalk.h"
#include "support/ReadyRules.h"

#include <QLabel>
#include <functional>

namespace support {

class RequestDriver : public EntryDriver {
public:
    struct Cells {
        int barcode = -1;  // the barcode a scan must match
        int scanned = -1;  // "1" once a scan of the line was taken
        int finished = -1; // "1" once the line was confirmed, cancelled or delayed
    };

    RequestDriver(QWidget& window, EntryGrid& entry, Cells cells, QLabel& total,
                  std::function<bool(int row)> canSaveRow)
        : EntryDriver(window, entry), cells_(cells), total_(total),
          canSaveRow_(std::move(canSaveRow)) {}

    // The scanner or the keyboard in a line's code cell: the text, then Enter.
    void scan(int row, const QString& text) { typeInto(row, requests::colCode, text); }
    // The line's own label (its code where its item has no barcode).
    QString label(int row) const {
        const QString barcode = cell(row, cells_.barcode);
        return barcode.isEmpty() ? cell(row, requests::colCode) : barcode;
    }
    void setDosage(int row, const QString& dosage) { typeInto(row, requests::colDosage, dosage); }
    void issue(int row, const QString& quantity) { typeInto(row, requests::colIssued, quantity); }
    void toggleDiscount(int row) { spaceOn(row, requests::colDiscount); }
    // Space on the line's amount: the price dialog, where the window has one.
    void changePrice(int row) { spaceOn(row, requests::colAmount); }
    void cancel(int row) { click("cmdCancel", row); }
    void delay(int row) { click("cmdDelayReq", row); }
    void setDoctor(const QString& code) { typeInBox("txtDocCode", code); }

    QString doctor() const { return text("txtDocCode").trimmed(); }
    QString total() const { return total_.text(); }
    // Cancelled or delayed.
    bool marked(int row) const {
        const QString marker = cell(row, requests::colDosage).trimmed();
        return marker == LineMarkers::CANCELLED || marker == LineMarkers::DELAYED;
    }
    // Complete and to be posted, by the request lines' rule (ReadyRules.h): not cancelled or
    // delayed.
    bool ready(int row) const {
        return readiness::requestLine(entry(), row,
                                      {.scanned = cells_.scanned, .finished = cells_.finished}) &&
               !marked(row);
    }
    // The window's own test of the line (CanSaveRow), held against the rule.
    bool windowReady(int row) const { return canSaveRow_(row) && !marked(row); }
    bool scanned(int row) const { return cell(row, cells_.scanned).trimmed() == "1"; }

private:
    Cells cells_;
    QLabel& total_;
    std::function<bool(int row)> canSaveRow_;
};

} // namespace support
