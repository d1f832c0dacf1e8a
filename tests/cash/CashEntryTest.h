#pragma once

// Fixture of the assessment window's tests.

#include "CashTest.h"

#include "cash/frmCashEntry.h"
#include "platform/db/Connection.h"

#include <QComboBox>
#include <QRadioButton>

namespace cashtest {

class CashEntryTest : public CashTest<frmCashEntry> {
protected:
    // Opens the window as "Assessment Entry" does.
    frmCashEntry& open() {
        frmCashEntry::setIsTransNote(false);
        return showWindow();
    }
    // Opens the window on an out-patient's requests as the board's "CASH" does.
    frmCashEntry& openFor(const QString& patient, const QString& station) {
        frmCashEntry::setPatientID(patient);
        frmCashEntry::setRequestedStationID(station);
        return showWindow();
    }

    // The assessed lines of a reference, in the order they were written.
    db::Recordset assessed(const QString& reference) {
        return folder.query("SELECT * FROM Billing.tbCashCommunication WHERE Refnum = ? "
                            "ORDER BY CashCommID",
                            {reference});
    }
    int nextAssessment() {
        return folder.query("SELECT AssessmentNum FROM Billing.tbAssessmentNum")
            .field("AssessmentNum")
            .toInt();
    }
    QString requestStatus(int number) {
        return folder
            .query("SELECT RecordStatus || '/' || coalesce(ReferenceNum, '') AS s FROM "
                   "Station.tbnursecommunicationfile WHERE RequestNum = ?",
                   {number})
            .text("s");
    }

    void setSwitch(const char* key, bool on) {
        folder.exec("UPDATE Inventory.tbPharmaSwitch SET KeyValue = ? WHERE IDKey = ?",
                    {on ? "1" : "0", key});
    }

    void typeName(const QString& name) {
        QLineEdit* box = control<QLineEdit>("txtPatName");
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, name);
    }
    void typeDoctor(const QString& code) {
        QLineEdit* box = control<QLineEdit>("txtDoctorID");
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, code);
        QTest::keyClick(box, Qt::Key_Return);
    }
};

} // namespace cashtest
