#pragma once

#include "platform/Money.h"

#include "core/KeptState.h"
#include "core/LookupBox.h"
#include "core/PatientGates.h"
#include "core/PostingChecks.h"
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
        int colLot = -1;     // the lot number the posting records for a line
        bool delays = false; // a delayed line stays pending: neither posted nor previewed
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
    // A pass of the posting, run by one of the three buttons. Save posts the ready lines under
    // one charge slip, withdraws the cancelled requests and closes the window. Print/Save (Save
    // and Print) posts the same way after erasing the slip's print lines, and leaves the window
    // open for its prints. Print Preview writes the preview rows of the slip shown, posting
    // nothing, and leaves the window open.
    enum class PostingMode { Save, PrintAndSave, Preview };
    // What a pass did; the window's handler acts on it.
    struct PostingOutcome {
        enum class Result {
            Unchecked,     // the pass's checks stopped it: nothing done, nothing changed
            Checked,       // the checks passed and the pass was to save nothing
            Refused,       // the save's checks, the readiness or an inactive drug stopped it
            Failed,        // a statement failed: nothing written
            NothingPosted, // every line cancelled or delayed: no number taken
            Posted,        // the lines posted under `slipNumber`
            Previewed,     // the preview rows written
        };
        PostingOutcome(Result what = Result::Unchecked) : result(what) {}

        Result result;
        QString slipNumber;  // the charge slip the lines were posted under
        bool postOk = false; // the save passed its checks and went through the lines
    };
    using enum PostingOutcome::Result;
    // One pass in `mode`: the posting checks (`doctorMessage` when there is no requesting doctor)
    // and then, unless `saves` is false, the save. A print or preview runs the checks itself and
    // then its save, which runs them again: the limits question, once answered Yes, is not asked
    // again until the pass ends. The pass owns its flags and clears them, with the limits answer,
    // when it ends; a plain save then closes the window.
    PostingOutcome post(PostingMode mode,
                        const QString& doctorMessage = mdlMain::kRequestingDoctorMessage,
                        bool saves = true);
    // The window closes after a posting, and the board reloads its list; the close question
    // comes only when the posting went through no line.
    void leaveAfterPosting();
    // The same without the close question: the lines went elsewhere (another workstation posted
    // them, or they were handed over for payment).
    void leaveUnasked();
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
    // The station a charge slip names: the requesting station's own name where it has one, else
    // the header's station as shown.
    QString slipStation() const;

    // --- the window's own part of the shared hooks ---
    // A double-click on a cell other than the discount.
    virtual void otherCellDoubleClicked() {}
    // The window closes with a way out that asked, if it had to, and was let go; `afterPosting`
    // when the way out was a posting's (or a hand-over's) rather than Exit, Esc or the close box.
    virtual void leaving(bool /*afterPosting*/) {}

    // Buttons whose routine or window the program does not offer stay disabled.
    void enableCommand(QAbstractButton* button, bool enabled);

    EntryGrid* entry_ = nullptr;
    std::unique_ptr<Lines> lines_;
    mdlMain::PatientGates gates_; // those the load let the patient through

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

    // The flags of the pass under way: set as it begins, cleared on every way out of it.
    class Pass;
    // The posting checks in their order, each stopping the pass with its message.
    bool postingChecks(const QString& doctorMessage);
    // The doctor box's lookup; true when a doctor was taken (before an action: or none named).
    bool lookUpDoctor(mdlMain::DoctorLookup when);
    // The posting routine, in the mode the pass set.
    PostingOutcome save();
    // Where the save ends past its checks: the board reloads its list.
    void endSave();
    // The limits answer lasts for one pass: cleared at the load and where a pass ends.
    static void clearLimitsConfirmed();
    QString postLines();
    void writePreview();
    platform::Money lineAmount(int row) const;

    WindowState& kept_;
    Controls controls_{};
    kit::DoctorBox doctorBox_; // txtDocCode, over the doctor whose name the header shows
    PostingRules posting_;
    kit::PatientHeader header_;
    bool activated_ = false;

    // Window state, cleared at every load.
    bool blnSaved = false;       // a save or a preview went through the lines: leave unasked
    bool closingPosted_ = false; // the window closes after a posting
    // The pass under way (Pass alone sets them; false between passes).
    bool blnPrintMode = false; // the save runs for a print: print lines erased first, no closing
    bool blnPreview = false;   // the save writes preview rows, the lines not all complete
    bool blnPostOk = false;    // the save passed its checks and went through the lines
};

} // namespace requests
