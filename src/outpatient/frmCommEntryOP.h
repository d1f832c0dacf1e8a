#pragma once

#include "core/SlipPrinting.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGridHost.h"
#include "core/requests/RequestLines.h"

#include <QDialog>
#include <memory>

class EntryGrid;
class QAbstractButton;
class QLabel;

namespace Ui {
class frmCommEntryOP;
}

// "Communication File Entry ( OUT-PATIENT )": the pending drug requests that one requesting
// station entered for one out-patient, one line each. The pharmacist confirms each line by
// scanning its item, enters the issued quantity or cancels the line. The caller sets StationName,
// RequestedStationID and PatientID, shows the window modally and reads CancelledForm.
//
// The window's work is split by subject: loading and leaving (frmCommEntryOP.cpp) and the line
// actions (frmCommEntryOPLines.cpp). The scan confirmation, the issued quantity and cancel are
// the request lines' (core/requests), which the ward-request window shares.
class frmCommEntryOP : public QDialog, private EntryGridHost, private requests::Host {
    Q_OBJECT
public:
    explicit frmCommEntryOP(QWidget* parent = nullptr);
    ~frmCommEntryOP() override;

    // What survives between showings.
    struct State {
        QString PatientID;            // the out-patient (OPD) number
        QString RequestedStationID;   // the station that sent the requests
        QString StationName;          // its name, shown in the header
        QString Station;              // kept, never read
        bool CancelledForm = false;   // left with Exit or Esc; False after a save
        bool blnItemResolved = false; // a scan gave an item to a line without barcode
        int lastRow = 0;              // the row of the cell last entered
    };
    static State& state();
    static void resetState();

    static bool CancelledForm() { return state().CancelledForm; }

    // Columns of a request line in flexMSEntry; 0 to 19 are the request lines' own.
    enum Column : int {
        colLine = requests::colLine,
        colCode = requests::colCode,
        colDescription = requests::colDescription,
        colDosage = requests::colDosage,
        colRequested = requests::colRequested,
        colIssued = requests::colIssued,
        colStock = requests::colStock,
        colAmount = requests::colAmount,
        colRemarks = requests::colRemarks,
        colSellPriceIn = requests::colPrice, // the out-patient price, whatever its title says
        colRequestNumber = requests::colRequestNumber,
        colDiscount = requests::colDiscount,
        colNurse = requests::colNurse,
        colRequestDate = requests::colRequestDate,
        colDiscountMark = requests::colDiscountMark,
        colOldAmount = requests::colOldAmount,
        colRequestedItem = requests::colRequestedItem,
        colGenericPending = requests::colGenericPending,
        colGenericRequest = requests::colGenericRequest,
        colGenericName = requests::colGenericName,
        colBarcode = 20,  // the barcode the scan must match
        colScanned = 21,  // "1" once a scan was taken; "0" after Retry Scan
        colFinished = 22, // "1" once the line was confirmed or cancelled
        colLot = 23,      // lot number (never filled)
        kColumns = 24,
    };

    EntryGrid& entry() const { return *entry_; }
    QLabel* lblPatInfo(int index) const;

    // The line is ready to post.
    bool CanSaveRow(qint16 intRow) override;
    // The first ready, not cancelled line whose drug is inactive; 0 when there is none.
    qint16 InactiveDrugs();

    void cmdClose_Click();
    void cmdCash_Click();
    // The save (in its three modes: plain, on behalf of Save and Print, of Print Preview), the
    // two prints and the item labels (frmCommEntryOPPosting.cpp).
    void cmdSave_Click();
    void cmdPrintSave_Click();
    void cmdPrintPreview_Click();
    void cmdPrintBarcode_Click();
    // Cancel Request on the current line: true when it was cancelled.
    bool cmdCancel_Click();
    void cmdDocCode_Click();

public slots:
    // Esc, however it reaches the dialog, is the Exit button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Loading (frmCommEntryOP.cpp).
    void Form_Load();
    void Form_Activate();
    void layOutGrid();
    void fillHeader();
    void loadLines();
    void loadProfileOf(int row);
    // The posting (frmCommEntryOPPosting.cpp).
    enum class SaveOutcome {
        Refused,       // a check or the readiness stopped it: nothing written
        Failed,        // a statement failed: nothing written
        NothingPosted, // every line cancelled: the requests withdrawn, no number taken
        Posted,        // lines posted (or, in preview mode, the preview rows written)
    };
    bool postingChecks(const QString& doctorMessage);
    SaveOutcome runSave();
    void endSave();
    void leaveAfterPosting();
    double lineAmount(int row) const;
    QString postLines();
    void writePreview();
    SlipPrinting::ReportParameters slipParameters(const QString& userKey,
                                                  const QString& station) const;

    // Buttons whose routine or window the program does not offer stay disabled.
    void enableCommand(QAbstractButton* button, bool enabled);

    // The entry grid's calls into the window (frmCommEntryOPLines.cpp).
    void txtEntry_DblClick() override;
    void cmdEntry_Click() override;
    void flexMSEntry_DblClick() override;
    void flexMSEntry_EnterCell() override;
    void flexMSEntry_GotFocus() override;

    // The request lines' calls into the window (frmCommEntryOPLines.cpp).
    QString requestingDoctor() const override;
    void showTotal(const QString& text) override;
    double discountRate() const override;
    bool cancelRequest() override;

    std::unique_ptr<Ui::frmCommEntryOP> ui;
    kit::PatientHeader header_;
    EntryGrid* entry_ = nullptr;
    std::unique_ptr<requests::Lines> lines_;

    // Window state, cleared at every load.
    bool blnEntrySaved = false;    // a save or a preview went through the lines: leave unasked
    bool blnPrintMode = false;     // the save runs for a print: it stays open
    bool blnPreviewMode = false;   // the save writes preview rows
    bool blnSaveDone = false;      // the save passed its checks and ran its line pass
    bool blnPrintSaveDone = false; // Save and Print ran in this opening
    bool closingPosted_ = false;   // the window closes after a posting or Process as CASH
    bool activated_ = false;
};
