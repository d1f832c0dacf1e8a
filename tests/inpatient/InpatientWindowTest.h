#pragma once

// What the fixtures of the in-patient entry windows share: the demo pharmacist signed in on the
// small demo hospital, the doctors, room and company their admissions refer to, and the real window
// shown offscreen with the look-ups the tests drive it by.

#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/mdlMain.h"
#include "platform/widgets/FlexGrid.h"
#include "support/PharmacyTest.h"
#include "support/SignIn.h"
#include "support/TestDataFolder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace inpatienttest {

// An item of the tests, carried at the pharmacy ("20").
struct Item {
    const char* code;
    const char* name;
    const char* desc;
    const char* barcode;
    double stock;
    double priceIn;
    double priceOut;
    bool inactive = false;
    bool regulated = false;

    support::TestDataFolder::Item row() const {
        return {.id = code,
                .name = name,
                .desc = desc,
                .barcode = barcode,
                .stock = stock,
                .priceIn = priceIn,
                .priceOut = priceOut,
                .inactive = inactive,
                .regulated = regulated};
    }
};

template <typename Window> class InpatientWindowTest : public support::PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        support::signIn(workstation);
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

    void addItem(const Item& item) { folder.addItem(item.row()); }
    // The item's stock on hand at the pharmacy.
    double stockOnHand(const Item& item) { return folder.stockOnHand(item.code); }

    // An admission of the tests: the patient's names, sex and age, and what `more` sets; by
    // default in room MW-990 of the ward under doctor 9901 since 8 March, with the middle name
    // BAUTISTA.
    void addPatient(const QString& id, const QString& hospNum, const QString& last,
                    const QString& first, const QString& sex, const QString& age,
                    support::TestDataFolder::Admission more = {}) {
        const auto byDefault = [](QString& value, const char* text) {
            if (value.isNull())
                value = QString::fromLatin1(text);
        };
        more.id = id;
        more.hospNum = hospNum;
        more.last = last;
        more.first = first;
        more.sex = sex;
        more.age = age;
        byDefault(more.middle, "BAUTISTA");
        byDefault(more.admitted, "2026-03-08 10:00:00");
        byDefault(more.room, "MW-990");
        byDefault(more.station, "MW");
        byDefault(more.doctor, "9901");
        folder.addAdmission(more);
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

    // Who signs in where; a fixture sets it before this SetUp runs.
    support::SignIn workstation;
    support::TestDataFolder folder;
    std::unique_ptr<Window> window;
};

} // namespace inpatienttest
