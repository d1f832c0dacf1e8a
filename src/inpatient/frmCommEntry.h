#pragma once

#include "core/PatientGates.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGridHost.h"
#include "core/requests/RequestLines.h"

#include <QDialog>
#include <QList>
#include <memory>
#include <utility>

class EntryGrid;
class QAbstractButton;
class QLabel;
class QPixmap;

namespace db {
class Recordset;
}

namespace Ui {
class frmCommEntry;
}

// "Communication File Entry ( IN-PATIENT )": the pending drug requests that one nursing station
// entered for one admitted patient, one line each, worked off by the pharmacist. The caller sets
// RequestedStationID and PatientID, shows the window modally and reads CancelledForm.
//
// The window's work is split by subject: loading, leaving and the item labels
// (frmCommEntry.cpp), the line actions (frmCommEntryLines.cpp) and the posting with its charge
// slip (frmCommEntryPosting.cpp). The scan confirmation, the commit of the issued quantity and
// cancel are the request lines' (core/requests), which the out-patient window shares.
class frmCommEntry : public QDialog, private EntryGridHost, private requests::Host {
    Q_OBJECT
public:
    explicit frmCommEntry(QWidget* parent = nullptr);
    ~frmCommEntry() override;

    // What survives between showings.
    struct State {
        QString PatientID;          // admission number
        QString RequestedStationID; // the station that sent the requests
        bool CancelledForm = false; // left with Exit or Esc; False after a save or print
        bool FillFlag = false;      // the scan confirmation filled a line from a typed code
    };
    static State& state();
    static void resetState();

    static QString PatientID() { return state().PatientID; }
    static void setPatientID(const QString& value) { state().PatientID = value; }
    static QString RequestedStationID() { return state().RequestedStationID; }
    static void setRequestedStationID(const QString& value) { state().RequestedStationID = value; }
    static bool CancelledForm() { return state().CancelledForm; }
    static void setCancelledForm(bool value) { state().CancelledForm = value; }

    // Columns of a request line in flexMSEntry.
    enum Column : int {
        colLine = requests::colLine,                     // line number, check picture
        colCode = requests::colCode,                     // item code
        colDescription = requests::colDescription,       // drug name and description
        colDosage = requests::colDosage,                 // dosage, or "CANCELLED" / "DELAYED"
        colRequested = requests::colRequested,           // requested quantity
        colIssued = requests::colIssued,                 // issued quantity
        colStock = requests::colStock,                   // stock on hand
        colAmount = requests::colAmount,                 // amount charged
        colRemarks = requests::colRemarks,               // remarks, or the marker
        colSellPriceIn = requests::colPrice,             // in-patient unit price of the item
        colRequestNumber = requests::colRequestNumber,   // the station's request number
        colDiscount = requests::colDiscount,             // senior-citizen discount picture
        colNurse = requests::colNurse,                   // requesting nurse
        colRequestDate = requests::colRequestDate,       // request date
        colDiscountMark = requests::colDiscountMark,     // "*" while the discount is applied
        colOldAmount = requests::colOldAmount,           // the amount before the discount
        colRequestedItem = requests::colRequestedItem,   // the item or generic asked for
        colGenericPending = requests::colGenericPending, // "*" while a generic has no product
        colGenericRequest = requests::colGenericRequest, // "*" on a generic request
        colGenericName = requests::colGenericName,       // the generic's name
        colSellPriceOut = 20,                            // out-patient unit price of the item
        colChargedPrice = 21, // unit price charged (the in-patient price unless changed)
        colBarcode = 22,      // the item's barcode
        colScanned = 23,      // "1" once the line's label was scanned and accepted
        colFinished = 24,     // "1" once the line was confirmed, cancelled or delayed
        colLot = 25,          // lot number (never filled)
        kColumns = 26,
    };

    EntryGrid& entry() const { return *entry_; }
    QLabel* lblPatInfo(int index) const;

    // The line is complete enough to post.
    bool CanSaveRow(qint16 intRow) override;
    // The first complete, not cancelled line whose drug is inactive; 0 when there is none.
    qint16 InactiveDrugs();

    void cmdClose_Click();
    // Cancel Request on the current line: true when it was cancelled.
    bool cmdCancel_Click();
    void cmdDelayReq_Click();
    void cmdDocCode_Click();
    void cmdPrintBarcode_Click();
    void optBarcode_Click();
    void optQRCode_Click();
    void cmdtestqr_Click();
    // The posting routine, and the two buttons that run it to print (frmCommEntryPosting.cpp).
    void cmdSave_Click();
    void cmdPrintSave_Click();
    void cmdPrintPreview_Click();

public slots:
    // Esc, however it reaches the dialog, is the Exit button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Loading (frmCommEntry.cpp).
    void Form_Load();
    void Form_Activate();
    void layOutGrid();
    void fillHeader();
    void loadProfileOf(int row);
    // Buttons whose routine or window the program does not offer stay disabled.
    void enableCommand(QAbstractButton* button, bool enabled);

    // The entry grid's calls into the window (frmCommEntryLines.cpp).
    void txtEntry_DblClick() override;
    void cmdEntry_Click() override;
    void flexMSEntry_DblClick() override;
    void flexMSEntry_EnterCell() override;
    void flexMSEntry_GotFocus() override;

    // The request lines' calls into the window (frmCommEntryLines.cpp).
    QString requestingDoctor() const override;
    void showTotal(const QString& text) override;
    bool cancelRequest() override;
    // The price the line was last given (the item's in-patient price unless changed), or the
    // out-patient price while that box is ticked.
    double unitPrice(const EntryGrid& grid, int row) const override;
    // Writes a line's full amount, taking the discount off again while the line carries it.
    double discountRate() const override;

    // Line actions (frmCommEntryLines.cpp).
    void changePrice();

    // Posting (frmCommEntryPosting.cpp).
    enum class PostingOutcome { Refused, NotPosted, Posted, Failed };
    bool postingChecks();
    PostingOutcome runPosting();
    void endPosting();
    double lineAmount(int row) const;
    void withdrawRequest(int row);
    QString postLines();
    void writePreview();
    QList<std::pair<QString, QString>> slipParameters(bool preview, const QString& station) const;
    void printSlip(const QString& reportFile, bool preview, const QString& station);

    std::unique_ptr<Ui::frmCommEntry> ui;
    kit::PatientHeader header_;
    EntryGrid* entry_ = nullptr;
    std::unique_ptr<requests::Lines> lines_;
    mdlMain::PatientGates gates_; // those the board and the load let the patient through

    // Window state, cleared at every load.
    bool blnSaved = false;     // a save or print preview went through the lines
    bool blnPrintMode = false; // the save runs for Print Preview or Print/Save
    bool blnPreview = false;   // the save writes preview rows
    bool blnPostOk = false;    // the save passed its checks
    int currentLine_ = 0;      // the row of the last cell entered
    bool activated_ = false;
};
