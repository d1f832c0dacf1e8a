/*
 * Signs in the demo pharmacist, fixes the clock at 2026-03-12 14:20:05 and replaces the demo's
 * notices and clearances with four admissions of the tests' own, each noticed. SetUp runs in a
 * fixed order: base setup, sign-in, then clock and data. TearDown drops the clock before the base
 * tears down. The helpers write rows through the one data folder, and clearance reads back what
 * the pharmacy stored.
 */
#pragma once

// Fixture of the discharge tests: the demo pharmacist signed in on the small demo hospital whose
// notices are replaced by the tests' own, with a fixed clock.

#include "core/mdlMain.h"
#include "support/FixedClock.h"
#include "support/PharmacyTest.h"
#include "support/SignIn.h"
#include "support/TestDataFolder.h"

#include <optional>

namespace dischargetest {

// Admissions of the tests, each with a discharge notice.
inline const QString kWaiting = QStringLiteral("2599301"); // nothing pending, not cleared
inline const QString kPending = QStringLiteral("2599302"); // requests pending, no notice time
inline const QString kCleared = QStringLiteral("2599303"); // cleared by employee 1002
inline const QString kGone = QStringLiteral("2599304");    // discharged already

class DischargeTest : public support::PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        support::signIn();
        // After a fatal failure in setup or sign-in, the clock and data stay unset, and gtest
        // skips the test body.
        if (HasFatalFailure())
            return;
        // The saved clearance's ClearDate comes from this time, so a test can expect "2026-03-12
        // 14:20:05" exactly.
        clock.emplace(QDateTime(QDate(2026, 3, 12), QTime(14, 20, 5)));
        addData();
    }

    void TearDown() override {
        // The fixed clock ends first, the reverse of the order SetUp made it in.
        clock.reset();
        PharmacyTest::TearDown();
    }

    void addPatient(const QString& id, const QString& last, const QString& first,
                    const QString& room, support::TestDataFolder::Admission more = {}) {
        more.id = id;
        // The last four digits follow "99": 2599301 gives hospital number 999301.
        more.hospNum = QStringLiteral("99") + id.right(4);
        more.last = last;
        more.first = first;
        // Every patient shares this middle name, which the list shows as "L.", for example "REYES,
        // ANA L.".
        more.middle = QStringLiteral("LUNA");
        more.admitted = QStringLiteral("2026-03-08 10:00:00");
        more.room = room;
        more.station = QStringLiteral("MW");
        // This is the doctor row addData adds, which the clearance window shows as "DR. BAUTISTA,
        // MARIO".
        more.doctor = QStringLiteral("9901");
        folder.addAdmission(more);
    }

    // A null `noticed` stores a notice without a time, as kPending's is; the list puts it first.
    void addNotice(const QString& id, const QVariant& noticed, const QString& nurse) {
        folder.addRow("Station.tbDischargeNotice",
                      {{"IDNum", id},
                       {"NoticeDate", noticed},
                       {"OrderedDate", "2026-03-12 08:30:00"},
                       {"DischargeNurse", nurse},
                       {"Remarks", "MAY GO HOME. FOLLOW-UP IN 1 WEEK."}});
    }

    // A status of "P" counts as pending only when the revenue is "PH"; "I", or another revenue,
    // does not.
    void addRequest(const QString& id, const QString& status, const QString& revenue = "PH") {
        folder.addRow("Station.tbnursecommunicationfile", {{"IdNum", id},
                                                           {"ItemID", "10001"},
                                                           {"Quantity", 2},
                                                           {"StationID", "MW"},
                                                           {"RevenueID", revenue},
                                                           {"RecordStatus", status},
                                                           {"RequestDate", "2026-03-12 11:00:00"}});
    }

    void addData() {
        // Only the tests' own notices and clearances remain, so the list holds exactly the three
        // admitted patients.
        folder.exec("DELETE FROM Station.tbDischargeNotice");
        folder.exec("DELETE FROM Billing.tbClearance");
        folder.addRow("Build_File.tbcodoctor",
                      {{"DoctorID", "9901"}, {"LastName", "BAUTISTA"}, {"FirstName", "MARIO"}});
        addPatient(kWaiting, "REYES", "ANA", "MW-990");
        addNotice(kWaiting, "2026-03-12 09:15:00", "JOY P. SANTOS");
        // Served, or asked of another department: nothing pending at the pharmacy.
        addRequest(kWaiting, "I");
        addRequest(kWaiting, "P", "LB");
        addPatient(kPending, "CRUZ", "BENJAMIN", "MW-991");
        addNotice(kPending, QVariant(), "LIZA M. ROXAS");
        addRequest(kPending, "P");
        // Two pending pharmacy requests make the procedure answer Total 2 for this patient.
        addRequest(kPending, "P");
        addPatient(kCleared, "DIAZ", "CARMEN", "MW-992");
        addNotice(kCleared, "2026-03-12 07:40:00", "JOY P. SANTOS");
        // This stored clearance by 1002 opens kCleared read-only and makes a second clearing
        // answer Result 2.
        folder.addRow("Billing.tbClearance", {{"IDNum", kCleared},
                                              {"RevenueID", "PH"},
                                              {"UserID", "1002"},
                                              {"ClearDate", "2026-03-12 10:05:00"},
                                              {"ClearRemarks", "RETURNS POSTED."}});
        // The discharge date comes through the admission's extra columns; the list and the report
        // leave this patient out.
        addPatient(kGone, "ESTRADA", "DANILO", "MW-993",
                   {.admission = {{"DischargeDate", "2026-03-11 16:00:00"}}});
        addNotice(kGone, "2026-03-11 09:00:00", "LIZA M. ROXAS");
    }

    // The pharmacy's clearance rows of an admission.
    db::Recordset clearance(const QString& id) {
        return folder.query("SELECT UserID, ClearDate, ClearRemarks FROM Billing.tbClearance "
                            "WHERE IDNum = ? AND RevenueID = 'PH'",
                            {id});
    }

    support::TestDataFolder folder;
    // The clock is optional so it can exist only between sign-in and TearDown.
    std::optional<support::FixedClock> clock;
};

} // namespace dischargetest
