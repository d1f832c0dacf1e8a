#pragma once

// What the fixtures of the in-patient entry windows share: a logged-on session on the small demo
// hospital, the doctors, room and company their admissions refer to, and the real window shown
// offscreen with the look-ups the tests drive it by.

#include "core/mdlMain.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "platform/widgets/FlexGrid.h"
#include "support/PharmacyTest.h"
#include "support/TestDataFolder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace inpatienttest {

template <typename Window> class InpatientWindowTest : public support::PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        ASSERT_TRUE(mdlMain::CreateComponents());
        mdlMain::SessionComponent->PasswordDeptCode = QStringLiteral("15");
        QString why;
        ASSERT_TRUE(mdlMain::SessionComponent->logOn(support::TestDataFolder::kDemoEmployee,
                                                     support::TestDataFolder::kDemoPassword, why))
            << why.toStdString();
        ASSERT_TRUE(mdlMain::ConnectAll());
    }

    // The charge-slip series, and the doctors, room and company of the tests' admissions.
    void addWardData() {
        folder.exec("UPDATE Inventory.tbPharmaSeries SET NextNumber = 100777 "
                    "WHERE SeriesID = 'DispensingChargeSlip'");
        folder.addRow("Build_File.tbcodoctor", {{"DoctorID", "9901"},
                                                {"LastName", "BAUTISTA"},
                                                {"FirstName", "MARIO"},
                                                {"MiddleName", "LUNA"},
                                                {"s2number", "S2-990001"}});
        folder.addRow("Build_File.tbcodoctor", {{"DoctorID", "9902"},
                                                {"LastName", "AQUINO"},
                                                {"FirstName", "CARMELA"},
                                                {"MiddleName", "DIAZ"}});
        folder.addRow("Build_File.tbCoRoom",
                      {{"RoomID", "MW-990"}, {"StationID", "MW"}, {"RoomClass", "WARD"}});
        folder.addRow("Build_File.tbCoCompany",
                      {{"AccountNum", "H9901"}, {"Company", "MEDICARD PHILS"}, {"Class", "H"}});
    }

    // An admission in room MW-990 under doctor 9901.
    void addPatient(const QString& id, const QString& hospNum, const QString& last,
                    const QString& first, const QString& sex, const QString& age,
                    bool senior = false) {
        folder.addRow("Patient_Data.tbMaster", {{"HospNum", hospNum},
                                                {"LastName", last},
                                                {"FirstName", first},
                                                {"MiddleName", "BAUTISTA"},
                                                {"Sex", sex}});
        folder.addRow("Patient_Data.tbPatient", {{"IDNum", id},
                                                 {"HospNum", hospNum},
                                                 {"AdmDate", "2026-03-08 10:00:00"},
                                                 {"RoomID", "MW-990"},
                                                 {"StationID", "MW"},
                                                 {"DoctorID", "9901"},
                                                 {"Age", age},
                                                 {"SeniorCitizen", senior ? 1 : 0}});
    }

    // Makes the window afresh and shows it as the active one.
    Window& showWindow() {
        window = std::make_unique<Window>();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }

    EntryGrid& entry() const { return window->entry(); }
    platform::FlexGrid& grid() const { return *window->entry().flexMSEntry(); }
    QString cell(int row, int col) const { return grid().TextMatrix(row, col); }
    QString label(int index) const { return window->lblPatInfo(index)->text(); }
    template <typename T = QWidget> T* control(const char* name) const {
        return window->template findChild<T*>(QString::fromLatin1(name));
    }
    bool editorOpen() const { return entry().EditorShown(); }
    bool editorFocused() const { return QApplication::focusWidget() == entry().txtEntry(); }

    support::TestDataFolder folder;
    std::unique_ptr<Window> window;
};

} // namespace inpatienttest
