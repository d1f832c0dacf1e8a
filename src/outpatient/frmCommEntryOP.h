#pragma once

#include "core/SlipPrinting.h"
#include "core/requests/RequestWindow.h"

#include <memory>

namespace Ui {
class frmCommEntryOP;
}

// "Communication File Entry ( OUT-PATIENT )": the pending drug requests that one requesting
// station entered for one out-patient, one line each. The pharmacist confirms each line by
// scanning its item, enters the issued quantity or cancels the line. The caller sets StationName,
// RequestedStationID and PatientID, shows the window modally and reads CancelledForm.
//
// The window is a request window (core/requests): the load, the ways out, the scan confirmation,
// the issued quantity, cancel and the posting are the request windows' own, which the
// ward-request window shares. What is the out-patient's: its controls, header and grid layout,
// Process as CASH (frmCommEntryOP.cpp), and what its posting writes of the patient, with its
// charge slip and item labels (frmCommEntryOPPosting.cpp).
class frmCommEntryOP : public requests::Window, public requests::KeptState<frmCommEntryOP> {
    Q_OBJECT
public:
    explicit frmCommEntryOP(QWidget* parent = nullptr);
    ~frmCommEntryOP() override;

    // What survives between showings.
    struct State : requests::WindowState {
        QString StationName;          // the requesting station's name, shown in the header
        QString Station;              // kept, never read
        bool blnItemResolved = false; // a scan gave an item to a line without barcode
    };

    // Columns of a request line in flexMSEntry: the request lines' own, then the out-patient's.
    struct Column : requests::Columns {
        enum Own : int {
            colSellPriceIn = colPrice, // the out-patient price, whatever its title says
            colBarcode = 20,           // the barcode the scan must match
            colScanned = 21,           // "1" once a scan was taken; "0" after Retry Scan
            colFinished = 22,          // "1" once the line was confirmed or cancelled
            colLot = 23,               // lot number (never filled)
            kColumns = 24,
        };
    };
    using enum Column::Own;

    void cmdCash_Click();
    // Save, Save and Print and Print Preview, each a pass of the posting in its mode, and the item
    // labels (frmCommEntryOPPosting.cpp).
    void cmdSave_Click() override;
    void cmdPrintSave_Click() override;
    void cmdPrintPreview_Click() override;
    void cmdPrintBarcode_Click() override;

private:
    // Loading (frmCommEntryOP.cpp).
    Loaded loadPatient() override;
    void layOutGrid() override;
    void fillHeader();
    void loadLines();
    // Every way out but a posting's is Exit.
    void leaving(bool afterPosting) override;

    // The posting (frmCommEntryOPPosting.cpp).
    PostedPatient postedPatient() const override;
    void fillCardLine(mdlMain::StockCardLine& line, int row) const override;
    void fillPreviewRow(mdlMain::ChargePreviewRow& line, int row) const override;
    QString chargePrintKey() const override;
    void erasePreview(const QString& slip) override;
    SlipPrinting::ReportParameters slipParameters(const QString& userKey,
                                                  const QString& station) const;

    std::unique_ptr<Ui::frmCommEntryOP> ui;
    bool blnPrintSaveDone = false; // Save and Print ran in this opening
};
