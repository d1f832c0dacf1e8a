#pragma once

#include "core/requests/RequestWindow.h"

#include <QList>
#include <memory>
#include <utility>

namespace Ui {
class frmCommEntry;
}

// "Communication File Entry ( IN-PATIENT )": the pending drug requests that one nursing station
// entered for one admitted patient, one line each, worked off by the pharmacist. The caller sets
// RequestedStationID and PatientID, shows the window modally and reads CancelledForm.
//
// The window is a request window (core/requests): the load, the ways out, the scan confirmation,
// the commit of the issued quantity, cancel and the posting are the request windows' own, which
// the out-patient window shares. What is the ward's is split by subject: its controls, header and
// grid layout, the item labels (frmCommEntry.cpp), the price change and Delay Request
// (frmCommEntryLines.cpp) and what its posting writes of the patient, with its charge slip
// (frmCommEntryPosting.cpp).
class frmCommEntry : public requests::Window, public requests::KeptState<frmCommEntry> {
    Q_OBJECT
public:
    explicit frmCommEntry(QWidget* parent = nullptr);
    ~frmCommEntry() override;

    // What survives between showings.
    struct State : requests::WindowState {
        bool FillFlag = false; // the scan confirmation filled a line from a typed code
    };

    // Columns of a request line in flexMSEntry: the request lines' own, then the ward's.
    struct Column : requests::Columns {
        enum Own : int {
            colSellPriceIn = colPrice, // in-patient unit price of the item
            colSellPriceOut = 20,      // out-patient unit price of the item
            colChargedPrice = 21,      // unit price charged (the in-patient price unless changed)
            colBarcode = 22,           // the item's barcode
            colScanned = 23,           // "1" once the line's label was scanned and accepted
            colFinished = 24,          // "1" once the line was confirmed, cancelled or delayed
            colLot = 25,               // lot number (never filled)
            kColumns = 26,
        };
    };
    using enum Column::Own;

    void cmdDelayReq_Click();
    void cmdPrintBarcode_Click() override;
    void optBarcode_Click();
    void optQRCode_Click();
    void cmdtestqr_Click();
    // The posting routine, and the two buttons that run it to print (frmCommEntryPosting.cpp).
    void cmdSave_Click() override;
    void cmdPrintSave_Click() override;
    void cmdPrintPreview_Click() override;

private:
    // Loading (frmCommEntry.cpp).
    Loaded loadPatient() override;
    void layOutGrid() override;
    void fillHeader();

    // The price a line was last given (the item's in-patient price unless changed), or the
    // out-patient price while that box is ticked (frmCommEntryLines.cpp).
    platform::Money unitPrice(const EntryGrid& grid, int row) const override;
    // A double-click on the amount changes the line's price.
    void otherCellDoubleClicked() override;
    void changePrice();

    // Posting (frmCommEntryPosting.cpp).
    PostedPatient postedPatient() const override;
    void fillCardLine(mdlMain::StockCardLine& line, int row) const override;
    void fillPreviewRow(mdlMain::ChargePreviewRow& line, int row) const override;
    QString chargePrintKey() const override;
    void erasePreview(const QString& slip) override;
    QList<std::pair<QString, QString>> slipParameters(bool preview, const QString& station) const;
    void printSlip(const QString& reportFile, bool preview, const QString& station);

    std::unique_ptr<Ui::frmCommEntry> ui;
};
