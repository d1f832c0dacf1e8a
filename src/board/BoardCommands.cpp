#include "board/BoardCommands.h"

#include <QHash>
#include <QRegularExpression>

namespace board {
namespace {

// Every command of the menus and pop-ups, with whether it runs now. The ones that stay disabled
// open a window that is not built yet (the window is named beside them).
const QHash<QString, bool>& commands() {
    static const QHash<QString, bool> table = {
        // Post Prescriptions
        {QStringLiteral("mnuPending"), true},      // in-patient rows; out-patient rows: below
        {QStringLiteral("mnuAutoDispense"), true}, // frmUDEntry (the tree never enables it)
        {QStringLiteral("mnuProcessTranscription"), true}, // frmEntryCash
        {QStringLiteral("mnuAssessment"), true},           // frmCashEntry
        {QStringLiteral("mnuProcessAssessment"), false},   // no command
        {QStringLiteral("mnuManualInPatient"), true},      // frmEntry
        {QStringLiteral("mnuManualOutPatient"), true},     // frmEntryOP
        {QStringLiteral("mnuEmployeesMeds"), true},        // frmEmployee
        {QStringLiteral("mnuOutsideMeds"), true},          // frmOutsideMeds
        // View
        {QStringLiteral("mnuSorted"), true},
        {QStringLiteral("mnuFIFO"), true},
        {QStringLiteral("mnuRefresh"), true},
        // Print (hidden, no command)
        {QStringLiteral("mnuPrintChargeSlip"), false},
        {QStringLiteral("mnuPrintCreditMemo"), false},
        // Others
        {QStringLiteral("mnuPostInPatient"), true},        // frmReturn
        {QStringLiteral("mnuPostOutPatient"), true},       // frmReturnOP
        {QStringLiteral("mnuAdjustmentInPatient"), true},  // frmReturn
        {QStringLiteral("mnuAdjustmentOutPatient"), true}, // frmReturnOP
        {QStringLiteral("mnuCashAdjustment"), true},       // frmCashReplace
        {QStringLiteral("mnuPatientDrugProfile"), false},  // no command
        {QStringLiteral("mnuListInPatient"), true},        // frmListPosted
        {QStringLiteral("mnuListOutPatient"), true},       // frmListPostedOP
        {QStringLiteral("mnuDrugsInquiry"), true},
        {QStringLiteral("mnuVerification"), true},
        {QStringLiteral("mnuOptions"), true},
        // Reports: the report windows and the viewer
        {QStringLiteral("mnuAdmissionList"), true},
        {QStringLiteral("mnuDischarge"), true}, // frmReports
        {QStringLiteral("mnuUnitDoseList"), true},
        {QStringLiteral("mnuForDischarge"), true},    // frmReports
        {QStringLiteral("mnuDIRIP"), true},           // frmReports
        {QStringLiteral("mnuOPD"), true},             // frmReports
        {QStringLiteral("mnuZULAdmin"), true},        // frmReports
        {QStringLiteral("mnuRepSisMeds"), true},      // frmReports
        {QStringLiteral("mnuDIRCashSales"), true},    // frmReports
        {QStringLiteral("mnuIncomeSummary"), true},   // frmReportsRange
        {QStringLiteral("mnuConsumption"), true},     // frmPostedDrugs
        {QStringLiteral("mnuDispenserReport"), true}, // frmDispReport
        {QStringLiteral("mnuCriticalStock"), true},
        {QStringLiteral("mnuPDEA"), true},
        {QStringLiteral("mnuSeniorCitizenReport"), true}, // frmReportsRange
        // Options
        {QStringLiteral("mnuPrinterSetup"), true},
        {QStringLiteral("mnuBarcodeUnit"), true},
        {QStringLiteral("mnuMuteUnit"), true},
        {QStringLiteral("mnuChangeDate"), false}, // no command
        {QStringLiteral("mnuChangeShift"), true},
        {QStringLiteral("mnuLogOff"), true},
        // Pop-ups
        {QStringLiteral("mnuRxOn"), true},
        {QStringLiteral("mnuRxOFF"), true},
        {QStringLiteral("mnuOutPatient"), true},
        {QStringLiteral("mnuInpatient"), true},
        {QStringLiteral("mnuReprintAssess"), true},
        {QStringLiteral("mnuRevokeAssess"), true},
        {QStringLiteral("mnuHelpSearch"), true},
        {QStringLiteral("mnuOPDCharge"), true}, // frmCommEntryOP
        {QStringLiteral("mnuOPDCASH"), true},   // frmCashEntry
        // The discharge windows (the character's double-click).
        {QStringLiteral("Agent1"), true}, // frmDischargeNotice
    };
    return table;
}

} // namespace

bool isHandOverWired(const QString& patientId) {
    // An admission number ends in a digit and goes to the ward-request window, any other id to
    // the out-patient request window; the blank line of an empty list has nothing to hand over.
    return isWired(QStringLiteral("mnuPending")) && !patientId.isEmpty();
}

QString buttonCommand(int index, int variant) {
    const bool in = variant != 2;
    switch (index) {
    case 1:
        return QStringLiteral("mnuPending");
    case 2:
        return QStringLiteral("mnuAutoDispense");
    case 4:
        return in ? QStringLiteral("mnuManualInPatient") : QStringLiteral("mnuManualOutPatient");
    case 5:
        return QStringLiteral("mnuEmployeesMeds");
    case 7:
        return in ? QStringLiteral("mnuPostInPatient") : QStringLiteral("mnuPostOutPatient");
    case 8:
        return in ? QStringLiteral("mnuAdjustmentInPatient")
                  : QStringLiteral("mnuAdjustmentOutPatient");
    case 10:
        return in ? QStringLiteral("mnuListInPatient") : QStringLiteral("mnuListOutPatient");
    case 11:
        return QStringLiteral("mnuDrugsInquiry");
    case 12:
        return QStringLiteral("mnuLogOff");
    case 14:
        return QStringLiteral("mnuProcessTranscription");
    case 16:
        return QStringLiteral("mnuAssessment");
    case 18:
        return QStringLiteral("mnuRevokeAssess");
    default:
        return {};
    }
}

bool isWired(const QString& command) {
    static const QRegularExpression button(QStringLiteral("^tbrPharma_(\\d+)(?:_(\\d))?$"));
    const QRegularExpressionMatch m = button.match(command);
    if (m.hasMatch()) {
        const int index = m.captured(1).toInt();
        if (!m.captured(2).isEmpty())
            return isWired(buttonCommand(index, m.captured(2).toInt()));
        // A drop-down button runs when either of its variants can.
        return isWired(buttonCommand(index, 1)) || isWired(buttonCommand(index, 2));
    }
    return commands().value(command, false);
}

} // namespace board
