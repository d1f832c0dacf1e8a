#pragma once

#include "core/WindowKit.h"
#include "core/entrygrid/EntryGridHost.h"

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
// (frmCommEntry.cpp), the line actions (frmCommEntryLines.cpp), the scan confirmation
// (frmCommEntryScan.cpp) and the posting with its charge slip (frmCommEntryPosting.cpp).
class frmCommEntry : public QDialog, private EntryGridHost {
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
        colLine = 0,            // line number ("+" after it on a generic request), check picture
        colCode = 1,            // item code
        colDescription = 2,     // drug name, a blank, description; "G: " and the generic name
        colDosage = 3,          // dosage frequency, or "CANCELLED" / "DELAYED"
        colRequested = 4,       // requested quantity
        colIssued = 5,          // issued quantity: the column the editor commits
        colStock = 6,           // stock on hand ("n/a" on a generic request)
        colAmount = 7,          // amount charged
        colRemarks = 8,         // remarks, or the marker
        colSellPriceIn = 9,     // in-patient unit price of the item
        colRequestNumber = 10,  // the station's request number
        colDiscount = 11,       // senior-citizen discount picture
        colNurse = 12,          // requesting nurse
        colRequestDate = 13,    // request date
        colDiscountMark = 14,   // "*" while the discount is applied
        colOldAmount = 15,      // the amount before the discount was applied
        colRequestedItem = 16,  // the item or generic the station asked for
        colGenericPending = 17, // "*" while a generic request has no product yet
        colGenericRequest = 18, // "*" on a generic request
        colGenericName = 19,    // the generic's name
        colSellPriceOut = 20,   // out-patient unit price of the item
        colChargedPrice = 21,   // unit price charged (the in-patient price unless changed)
        colBarcode = 22,        // the item's barcode
        colScanned = 23,        // "1" once the line's label was scanned and accepted
        colFinished = 24,       // "1" once the line was confirmed, cancelled or delayed
        colLot = 25,            // lot number (never filled)
        kColumns = 26,
    };

    EntryGrid& entry() const { return *entry_; }
    QLabel* lblPatInfo(int index) const;

    // The line is complete enough to post.
    bool CanSaveRow(qint16 intRow) override;
    // The first complete, not cancelled line whose drug is inactive; 0 when there is none.
    qint16 InactiveDrugs();

    void cmdClose_Click();
    void cmdCancel_Click();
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

    // The station printed on charge slips for a requesting station's code.
    static QString SlipStationName(const QString& stationCode, const QString& fallback);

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
    bool fillLine(int line, const db::Recordset& request);
    void loadProfileOf(int row);
    // Buttons whose routine or window the program does not offer stay disabled.
    void enableCommand(QAbstractButton* button, bool enabled);

    // The entry grid's calls into the window (frmCommEntryLines.cpp).
    void txtEntry_DblClick() override;
    // Scan confirmation and the dosage lookup (frmCommEntryScan.cpp).
    void cmdEntry_Click() override;
    void flexMSEntry_DblClick() override;
    void flexMSEntry_EnterCell() override;
    void flexMSEntry_GotFocus() override;

    // Line actions (frmCommEntryLines.cpp).
    void commitIssued();
    void substituteItem(const QString& code);
    void toggleDiscount();
    void changePrice();
    void markLine(const QString& question, const QString& marker);
    double unitPrice(int row) const;
    // Writes a line's full amount, taking the discount off again while the line carries it.
    void setLineAmount(int row, const QString& fullAmount);
    // The total label after a discount, cancel or delay: the plain sum of the amounts.
    void showPlainTotal();

    // Scan confirmation (frmCommEntryScan.cpp).
    bool judgeCode(bool& stored);
    bool scanMatches(int line);
    bool scanWithoutBarcode(int line, const QString& text, bool accepted);
    bool scanMismatches(int line, const QString& text, bool accepted, bool& stored);
    void fillFromDrug(int line, const QString& code);
    void emptyLine(int line);
    bool lookUpDosage();
    void useTheBarcode();
    void moveEditor(int row, int col, const QPixmap* picture);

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

    // Window state, cleared at every load.
    bool blnSaved = false;     // a save or print preview went through the lines
    bool blnPrintMode = false; // the save runs for Print Preview or Print/Save
    bool blnPreview = false;   // the save writes preview rows
    bool blnPostOk = false;    // the save passed its checks
    int currentLine_ = 0;      // the row of the last cell entered
    bool activated_ = false;
};
