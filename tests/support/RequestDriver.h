#pragma once

// A request window (ward request, out-patient request) as a pharmacist works it, one action a
// call: the seam the random walks drive the real window through, and read its lines by.

#include "core/Conversions.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/LineMarkers.h"
#include "core/requests/RequestLines.h"
#include "support/EntryDriver.h"
#include "support/EntryWalk.h"

#include <QLabel>
#include <functional>

namespace support {

class RequestDriver : public EntryDriver {
public:
    struct Cells {
        int barcode = -1;      // the barcode a scan must match
        int chargedPrice = -1; // the unit price charged when changed (-1: none)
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
    double rate() const { return conv::leadingNumber(text("txtDiscount")); }
    QString total() const { return total_.text(); }
    // Cancelled or delayed.
    bool marked(int row) const {
        const QString marker = cell(row, requests::colDosage).trimmed();
        return marker == LineMarkers::CANCELLED || marker == LineMarkers::DELAYED;
    }
    bool ready(int row) const { return canSaveRow_(row) && !marked(row); }
    // The unit price a line is charged: the price changed on it, else its price column.
    double unitPrice(int row) const {
        const QString charged = cells_.chargedPrice >= 0 ? cell(row, cells_.chargedPrice) : "";
        return conv::isNumeric(charged) ? conv::numericValue(charged)
                                        : entry().Value(row, requests::colPrice);
    }

    // The request lines' statement, for the checks after every step.
    ReadyLineRules rules(bool outPatientPrice) const {
        return requestLineRules(
            entry(), [this](int row) { return ready(row); }, outPatientPrice,
            [this](int row) { return unitPrice(row); }, rate());
    }

    // The lines the window would post, as the stock card takes them.
    QList<CardLine> readyLines() const {
        QList<CardLine> out;
        for (int row = 1; row <= lines(); ++row)
            if (ready(row))
                out.append({.item = cell(row, requests::colCode).trimmed(),
                            .quantity = entry().Value(row, requests::colIssued),
                            .amount = shownNumber(cell(row, requests::colAmount)),
                            .doctor = doctor()});
        return out;
    }

private:
    Cells cells_;
    QLabel& total_;
    std::function<bool(int row)> canSaveRow_;
};

} // namespace support
