#pragma once

#include "platform/Money.h"

#include "core/KeptState.h"
#include "core/PatientGates.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGridHost.h"
#include "core/requests/RequestLines.h"
#include "platform/Modal.h"

#include <QDialog>
#include <functional>
#include <memory>

class EntryGrid;
class QAbstractButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct EntryGridConfig;

namespace db {
class Recordset;
}
namespace mdlMain {
struct ChargePreviewRow;
struct StockCardLine;
} // namespace mdlMain

// The window both request windows are (the ward-request and the out-patient request window): a
// patient header, the entry grid with one request line each, the requesting doctor and the
// buttons that work the lines off and post them. What the two share of the window around the
// lines lives here; each window adds its own controls, texts, columns and rules.
//
// A request window derives from Window and from KeptState<itself>, declares its State (deriving
// from WindowState) and its Column scope (deriving from Columns), sets up its form and calls
// build(), then dresses what is its own. Its load fills the header and the lines (loadPatient),
// its posting fills what a posted line carries of its patient (fillCardLine, fillPreviewRow).
namespace requests {

// What a request window keeps between showings; each window adds its own.
struct WindowState {
    QString PatientID;          // the patient: admission or out-patient number
    QString RequestedStationID; // the station that sent the requests
    bool CancelledForm = false; // left with Exit or Esc; False after a posting
    int lastRow = 0;            // the row of the cell last entered
};

// The statics of a request window W over what it keeps (W::State, a WindowState).
template <typename W> class KeptState : public ::KeptState<W> {
public:
    using ::KeptState<W>::state;

    static QString PatientID() { return state().PatientID; }
    static void setPatientID(const QString& value) { state().PatientID = value; }
    static QString RequestedStationID() { return state().RequestedStationID; }
    static void setRequestedStationID(const QString& value) { state().RequestedStationID = value; }
    static bool CancelledForm() { return state().CancelledForm; }
    static void setCancelledForm(bool value) { state().CancelledForm = value; }

    // Shows a new window modally; true when it was left with Exit or Esc.
    static bool showCancelled(QWidget* parent) {
        {
            W window(parent);
            platform::showModal(window);
        }
        return CancelledForm();
    }
};

class Window : public QDialog, public Columns, private EntryGridHost, private Host {
public:
    ~Window() override;

    EntryGrid& entry() const { return *entry_; }
    QLabel* lblPatInfo(int index) const;

    // The line is complete enough to post.
    bool CanSaveRow(qint16 intRow) override;
    // The first complete, not cancelled line whose drug is inactive; 0 when there is none.
    qint16 InactiveDrugs();

    void cmdClose_Click();
    // Cancel Request on the current line: true when it was cancelled.
    bool cmdCancel_Click();
    void cmdDocCode_Click();
    // The posting and the prints: the window's own.
    virtual void cmdSave_Click() = 0;
    virtual void cmdPrintSave_Click() = 0;
    virtual void cmdPrintPreview_Click() = 0;
    virtual void cmdPrintBarcode_Click() = 0;

    // Esc, however it reaches the dialog, is the Exit button.
    void reject() override;

protected:
    Window(WindowState& kept, QWidget* parent);

    // The controls every request window has, by their names in its form.
    struct Controls {
        QGroupBox* fraPatInfo;
        QLabel* lblCaption_7;
        QLineEdit* txtDocCode;
        QLineEdit* txtDiscount;
        QPushButton* cmdClose;
        QPushButton* cmdCancel;
        QPushButton* cmdDocCode;
        QPushButton* cmdSave;
        QPushButton* cmdPrintSave;
        QPushButton* cmdPrintPreview;
        QPushButton* cmdPrintBarcode;
    };
    template <typename Form> static Controls controlsOf(const Form& ui) {
        return {ui.fraPatInfo,   ui.lblCaption_7,    ui.txtDocCode,     ui.txtDiscount,
                ui.cmdClose,     ui.cmdCancel,       ui.cmdDocCode,     ui.cmdSave,
                ui.cmdPrintSave, ui.cmdPrintPreview, ui.cmdPrintBarcode};
    }
    // What the window's posting does its own way.
    struct PostingRules {
        int colLot = -1;               // the lot number the posting records for a line
        bool delays = false;           // a delayed line stays pending: neither posted nor previewed
        bool previewWithdraws = false; // Print Preview withdraws the cancelled requests at once
    };
    // Once the form is set up: the fixed frame, the patient header, the entry grid and its request
    // lines (`itemResolved`: the window's flag that a scan gave an item to a line without
    // barcode), the buttons both windows have and the load at the first showing.
    void build(const Controls& controls, EntryGridConfig grid, Layout lines, bool& itemResolved,
               PostingRules posting);

    // --- loading ---
    enum class Loaded {
        Stopped, // the load stops here: the window opens as it stands
        NoLines, // the load goes on
        Lines,   // the load goes on, the lines' first cell entered
    };
    // The header and the lines of the patient, and whatever the window sets up after them.
    virtual Loaded loadPatient() = 0;
    virtual void layOutGrid() = 0;
    // Lays the grid out: `columns` columns titled by `format`; the shown ones `part(n, less)` wide
    // (n parts of the grid less `less` twips), the code `code` wide; the others hidden.
    void layOutColumns(const QString& format, int columns,
                       const std::function<int(int parts, int less)>& part, int code);
    // The header's patient (each value after one blank) and the charge slip the posting will
    // take; the rest of the header is the window's.
    void showPatient(const QString& id, const QString& hospitalNumber, const QString& name,
                     const QString& doctor, const QString& age, const QString& sex);
    // Fills a line for each pending request, `filled` run on each request a line was filled
    // from; then the lines get their check picture, the total label `total` of their amounts and
    // the last line's earlier orders. True when a line was filled.
    bool fillLines(db::Recordset& requests, const std::function<void(const db::Recordset&)>& filled,
                   const std::function<QString(platform::Money)>& total);
    void loadProfileOf(int row);

    // --- posting ---
    enum class PostingOutcome {
        Refused,       // a check or the readiness stopped it: nothing written
        Failed,        // a statement failed: nothing written
        NothingPosted, // every line cancelled or delayed: no number taken
        Posted,        // lines posted (or, in preview mode, the preview rows written)
    };
    bool postingChecks(const QString& doctorMessage);
    // The save in its modes (blnPrintMode, blnPreview): it closes the window after a plain
    // posting.
    PostingOutcome runPosting();
    void endPosting();
    void leaveAfterPosting();
    // The patient the posted and the preview lines carry.
    struct PostedPatient {
        QString hospitalNumber;
        QString patientId;
        QString room;
    };
    virtual PostedPatient postedPatient() const = 0;
    // What else a posted and a preview line of the window carry.
    virtual void fillCardLine(mdlMain::StockCardLine& line, int row) const = 0;
    virtual void fillPreviewRow(mdlMain::ChargePreviewRow& line, int row) const = 0;
    // The charge-print key the posting clears before it posts for a print.
    virtual QString chargePrintKey() const = 0;
    // Clears the preview rows (and what else) before the preview slip's rows are written.
    virtual void erasePreview(const QString& slip) = 0;
    // The line's request withdrawn.
    void withdrawRequest(int row);
    // The editor goes to the first line's code, ready for its label.
    void focusFirstCode();

    // --- the window's own part of the shared hooks ---
    // A double-click on a cell other than the discount.
    virtual void otherCellDoubleClicked() {}
    // The window closes with a way out that asked, if it had to, and was let go.
    virtual void leaving() {}

    // Buttons whose routine or window the program does not offer stay disabled.
    void enableCommand(QAbstractButton* button, bool enabled);

    EntryGrid* entry_ = nullptr;
    std::unique_ptr<Lines> lines_;
    mdlMain::PatientGates gates_; // those the load let the patient through

    // Window state, cleared at every load.
    bool blnSaved = false;       // a save or a preview went through the lines: leave unasked
    bool blnPrintMode = false;   // the save runs for a print: it stays open
    bool blnPreview = false;     // the save writes preview rows
    bool blnPostOk = false;      // the save passed its checks
    bool closingPosted_ = false; // the window closes after a posting

private:
    void Form_Load();
    void Form_Activate();
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // The entry grid's calls into the window.
    void txtEntry_DblClick() override;
    void cmdEntry_Click() override;
    void flexMSEntry_DblClick() override;
    void flexMSEntry_EnterCell() override;
    void flexMSEntry_GotFocus() override;

    // The request lines' calls into the window.
    QString requestingDoctor() const override;
    void showTotal(const QString& text) override;
    bool cancelRequest() override;
    double discountRate() const override;

    QString postLines();
    void writePreview();
    platform::Money lineAmount(int row) const;

    WindowState& kept_;
    Controls controls_{};
    PostingRules posting_;
    kit::PatientHeader header_;
    bool activated_ = false;
};

} // namespace requests
