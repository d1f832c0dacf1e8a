// The unit-dose window's actions that change orders or post them: By-Pass leaves an order out of
// this dispensing, Discontinue stops it on the station's and the pharmacy's side at once, Save
// posts every postable line under one dispensing charge slip, Print saves and prints that slip.
// Each write is one transaction: a failure leaves nothing written and the lines in the window.

#include "wardorders/frmUDEntry.h"

#include "core/Door.h"
#include "core/Posting.h"
#include "core/SharedDb.h"
#include "core/SlipPrintLines.h"
#include "core/SlipPrinting.h"
#include "core/StockCard.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/LineMarkers.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Dates.h"
#include "platform/db/Transaction.h"
#include "suite/SessionComponent.h"
#include "ui_frmUDEntry.h"

using namespace mdlMain;

namespace {

const QString kUnitDose = QStringLiteral("UD");
const QString kDiscontinued = QStringLiteral("R");
// The window lists the orders of an admission the patient component could not load: nothing of
// them is written for nobody.
const QString kPatientNotFound = QStringLiteral("Patient number not found!");

// The day's issue of one order, while it still stands as the window loaded it: still active, and
// issued last when it was then. Otherwise the station discontinued it or another workstation
// dispensed it meanwhile, and the posting stops whole.
const QString kIssueOrder =
    QStringLiteral("UPDATE Station.tbNurseUnitDose SET DateIssued = ?, IssuedBy = ? "
                   "WHERE UnitDoseID = ? AND RecordStatus = 'A' AND coalesce(DateIssued, '') = ?");

} // namespace

// --- by-pass and discontinue --------------------------------------------------------------------

// Writes a line's marks and leaves the grid to the user again.
void frmUDEntry::markRow(const QString& dosage, const QString& cells, const QString& remarks) {
    const int row = entry_->Row();
    entry_->SetText(row, colDosage, dosage);
    entry_->SetText(row, colRemarks, remarks);
    for (int col : {colFrequency, colQuantity, colStock, colAmount})
        entry_->SetText(row, col, cells);
    entry_->HideEditor();
    entry_->SetGridFocus();
    ui->lblPatInfo_6->setText(TotalCharges());
}

// Nothing is written: the order stays pending and is left out of this dispensing.
void frmUDEntry::cmdCancel_Click() {
    if (platform::MsgBox(QStringLiteral("Are you sure to by pass the request?"),
                         platform::vbYesNo | platform::vbQuestion) != platform::vbYes)
        return;
    markRow(LineMarkers::BYPASSED, LineMarkers::XXX, LineMarkers::BYPASSED);
    ui->cmdCancel->setEnabled(false);
}

// Both sides of the order stop together, so that no reload, by-pass or exit can leave the
// pharmacy's side running. The line's own order stops, named by its drug as listed: a line
// changed to another drug would otherwise stop that drug's order and leave its own running.
void frmUDEntry::cmdDiscontinue_Click() {
    const int row = entry_->Row();
    if (row < 1 || entry_->BlankRow(qint16(row)))
        return;
    if (platform::MsgBox(QStringLiteral("Are you sure to discontinue the drug?"),
                         platform::vbYesNo | platform::vbQuestion) != platform::vbYes)
        return;
    if (patient_.admissionNumber.isEmpty()) {
        platform::MsgBox(kPatientNotFound, platform::vbInformation);
        return;
    }
    const QString code = orders_.value(row).drugCode;
    db::Connection& connection = sessionConnection();
    {
        db::Transaction both(connection);
        connection.call(QStringLiteral("Station.dbo.Nurse_UpdateUnitDose"),
                        {patient_.admissionNumber, code, kDiscontinued, gstrEmployeeCode});
        connection.call(
            QStringLiteral("Inventory.dbo.Drug_UpdateUnitDose"),
            {patient_.admissionNumber, code, kDiscontinued, SessionComponent->EmployeeCode});
        both.commit();
    }
    markRow(LineMarkers::DISCONTINUED, LineMarkers::DiscontinuedCells, LineMarkers::Discontinued);
    ui->cmdDiscontinue->setEnabled(false);
}

// --- save ---------------------------------------------------------------------------------------

// Posted, or nothing posted where only discontinued lines were handled, the window closes unless
// Print runs.
frmUDEntry::Saved frmUDEntry::Save() {
    if (const qint16 row = EntryCheck()) {
        platform::MsgBox(QStringLiteral("There is incomplete entry in line # ") +
                             QString::number(row) +
                             QStringLiteral(". Please the following information:  Dosage, "
                                            "Quantity, Amount."),
                         platform::vbInformation, QStringLiteral("OOOPS!"));
        return {Saved::Refused};
    }
    if (blnSaved)
        return {Saved::AlreadySaved};
    if (!CanSave()) {
        platform::MsgBox(QStringLiteral("Entries has incomplete information.  Please check."),
                         platform::vbExclamation);
        return {Saved::Refused};
    }
    if (patient_.admissionNumber.isEmpty()) {
        platform::MsgBox(kPatientNotFound, platform::vbInformation);
        return {Saved::Refused};
    }

    QString number;
    try {
        number = postLines();
    } catch (const platform::AppError& e) {
        // Nothing of the posting was written: the lines stay for another try, or, where an order
        // changed meanwhile, the orders are listed again as they stand now.
        platform::MsgBox(e.description());
        if (PostedElsewhere(e))
            LoadUnitDoseList(ui->Option1->isChecked() ? kAllRoutes : kUnitDoseOnly);
        return {Saved::Failed};
    }
    if (!number.isEmpty()) {
        ui->lblPatInfo_5->setText(QStringLiteral(" ") + number);
        blnPosted = true;
    }
    // The save went through the lines that passed CanSave().
    blnRowsHandled = true;
    blnSaved = true;
    if (!blnPrintMode)
        close();
    if (number.isEmpty())
        return {Saved::NothingPosted};
    return {Saved::Posted, number};
}

// One posting: every postable line of the loaded patient under one charge slip, numbered from
// the number shown. Discontinued lines were stopped on both sides already; they only count as
// handled. Returns the slip number, or nothing when no line was posted (the series is then left
// alone).
QString frmUDEntry::postLines() {
    Posting posting(sessionConnection(), SlipNumberKind::DispensingChargeSlip, patient_.gates);
    const QString shown = ui->lblPatInfo_5->text().trimmed();
    // The slip reads the print lines kept under this workstation and its number: none may be
    // left from an earlier print of that number.
    if (blnPrintMode)
        EraseCharge(gstrHostID, patient_.admissionNumber, posting.number(shown));

    suite::DrugObject& drug = DrugComponent->Drug;
    for (int row = 1; row < entry_->Rows(); ++row) {
        if (!CanSaveRow(qint16(row)))
            continue;
        if (entry_->Text(row, colDosage) == LineMarkers::DISCONTINUED ||
            !drug.SearchDrug(entry_->Text(row, colCode)))
            continue;

        const platform::Money amount = entry_->Amount(row, colAmount);
        const double quantity = entry_->Value(row, colQuantity);
        StockCardLine line;
        FillSessionFields(line);
        line.hospitalNumber = patient_.hospitalNumber;
        line.patientId = patient_.admissionNumber;
        line.itemCode = entry_->Text(row, colCode).trimmed();
        line.quantity = quantity;
        line.secondQuantity = qint16(0);
        line.amount =
            amount > platform::Money() ? amount : drug.Invent.SellingPriceIn.times(quantity);
        line.dosage = entry_->Text(row, colDosage);
        line.doctorCode = QString();
        line.location = QStringLiteral("20");
        line.room = patient_.roomNumber;
        line.transactionMark = kUnitDose;
        line.remarks = entry_->Text(row, colRemarks);
        line.requestNumber = entry_->Text(row, colRequest);
        line.requestSource = RequestSource::UnitDose;
        line.position26 = qint16(0);
        posting.number(shown);
        posting.append(line);
        const LoadedOrder& order = orders_.value(row);
        posting.changeState(
            kIssueOrder,
            {db::toIso(line.postingTime), line.employeeCode, order.id, order.dateIssued}, 1,
            QStringLiteral("Order %1 (%2) was changed by another workstation. "
                           "Nothing was saved.")
                .arg(entry_->Text(row, colLine), entry_->Text(row, colDescription).trimmed()));
    }
    if (posting.linesWritten() == 0)
        return QString();
    posting.commit();
    return posting.number();
}

// --- print --------------------------------------------------------------------------------------

// The slip is printed only for lines this save posted: a refused save keeps the window open with
// its lines, and a save that posted nothing has no slip.
void frmUDEntry::cmdPrintSave_Click() {
    if (!blnPrinted) {
        blnPrintMode = true;
        const Saved saved = Save();
        // A refused print leaves the window as it was: a later Save is a plain save again.
        blnPrintMode = false;
        if (saved.outcome == Saved::Refused || saved.outcome == Saved::Failed)
            return;
        if (blnPosted)
            printChargeSlip();
    }
    blnPrinted = true;
    close();
}

void frmUDEntry::printChargeSlip() {
    try {
        SlipPrinting::ChargeSlipFields slip;
        slip.name = ui->lblPatInfo_2->text().trimmed();
        slip.admission = ui->lblPatInfo_7->text().trimmed();
        slip.hospitalNumber = ui->lblPatInfo_0->text().trimmed();
        slip.room = ui->lblPatInfo_4->text().trimmed();
        slip.issuedBy = gstrEmployeeInitial.trimmed();
        slip.transactionType = kUnitDose;
        slip.inputUser = gstrHostID.trimmed();
        slip.reference = ui->lblPatInfo_5->text().trimmed();
        slip.doctor = ui->lblPatInfo_3->text().trimmed();
        slip.station = ui->lblPatInfo_1->text();
        slip.age = ui->lblPatInfo_8->text().trimmed();
        slip.sex = ui->lblPatInfo_9->text().trimmed();
        SlipPrinting::PrintSlipReportRaising(QStringLiteral("\\ChargeSlip.rpt"), slip.parameters(),
                                             false, false);
    } catch (const platform::AppError& e) {
        // The lines are posted; the slip can be printed again from the reprints.
        platform::MsgBox(e.description());
    }
}

// --- the windows it opens -----------------------------------------------------------------------

void frmUDEntry::cmdDrugProfile_Click() {
    door::ReportInputs in;
    in.PatientName = ui->lblPatInfo_2->text().trimmed();
    in.Doctor = ui->lblPatInfo_3->text().trimmed();
    in.AdmNum = ui->lblPatInfo_7->text().trimmed();
    in.Room = ui->lblPatInfo_4->text().trimmed();
    in.HospNum = ui->lblPatInfo_0->text().trimmed();
    in.Station = ui->lblPatInfo_1->text().trimmed();
    door::ShowReport(16, in, this);
}

void frmUDEntry::cmdPosted_Click() {
    door::ShowListPosted(ui->lblPatInfo_7->text().trimmed(), this);
}
