// The discharge-notice list: what it lists, Select with and without pending requests, Close and
// Print.

#include "DischargeTest.h"

#include "platform/MsgBox.h"
#include "reports/frmView.h"
#include "support/CutText.h"
#include "support/PdfPrinter.h"
#include "support/Screenshot.h"
#include "wardorders/frmDischargeNotice.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace dischargetest;

namespace {

class DischargeNoticeTest : public DischargeTest {
protected:
    frmDischargeNotice& open() {
        window = std::make_unique<frmDischargeNotice>();
        window->show();
        return *window;
    }
    QTreeWidgetItem* rowOf(const QString& id) const {
        QTreeWidget& list = window->lvwRequest();
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            if (list.topLevelItem(i)->text(frmDischargeNotice::colAdmission) == id)
                return list.topLevelItem(i);
        return nullptr;
    }
    void select(const QString& id) {
        QTreeWidgetItem* item = rowOf(id);
        ASSERT_NE(item, nullptr) << id.toStdString();
        window->lvwRequest().setCurrentItem(item);
    }

    std::unique_ptr<frmDischargeNotice> window;
};

const QString kWithPending = "Sorry, but you cannot clear patient with pending requests.\r\n"
                             "Please process the request/s first.";

// Every notice of a patient still admitted, oldest first (one without a time before the rest),
// with its status picture; the discharged patient's notice is left out.
TEST_F(DischargeNoticeTest, ListsTheNoticesOfAdmittedPatients) {
    frmDischargeNotice& w = open();
    EXPECT_EQ(w.windowTitle(), "Discharge Notice");
    QTreeWidget& list = w.lvwRequest();
    QStringList headers;
    for (int c = 0; c < list.columnCount(); ++c)
        headers << list.headerItem()->text(c);
    EXPECT_EQ(headers,
              (QStringList{"Patient", "Room", "Adm. #", "Discharge Nurse", "Notice Time"}));
    EXPECT_EQ(list.columnWidth(frmDischargeNotice::colPatient), 200);
    EXPECT_GE(list.columnWidth(frmDischargeNotice::colNoticeTime), 140);

    struct Row {
        QString patient, room, id, nurse, noticed, status;
    };
    const QList<Row> expected = {
        {"CRUZ, BENJAMIN L.", "MW-991", kPending, "LIZA M. ROXAS", "", "open"},
        {"DIAZ, CARMEN L.", "MW-992", kCleared, "JOY P. SANTOS", "03/12/2026 07:40:00", "clear"},
        {"REYES, ANA L.", "MW-990", kWaiting, "JOY P. SANTOS", "03/12/2026 09:15:00", "open"},
    };
    ASSERT_EQ(list.topLevelItemCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QTreeWidgetItem* item = list.topLevelItem(i);
        const Row& row = expected[i];
        EXPECT_EQ(item->text(0), row.patient);
        EXPECT_EQ(item->text(1), row.room);
        EXPECT_EQ(item->text(2), row.id);
        EXPECT_EQ(item->text(3), row.nurse);
        EXPECT_EQ(item->text(4), row.noticed);
        EXPECT_EQ(item->data(0, Qt::UserRole).toString(), row.status) << i;
        EXPECT_FALSE(item->icon(0).isNull());
    }
    EXPECT_FALSE(w.findChild<QLabel*>("imgClear")->pixmap().isNull());
    EXPECT_FALSE(w.findChild<QLabel*>("imgOpen")->pixmap().isNull());
    EXPECT_EQ(support::cutCaptions(w), QStringList());
    for (int c = 0; c < list.columnCount(); ++c)
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            EXPECT_LE(list.fontMetrics().horizontalAdvance(list.topLevelItem(i)->text(c)) +
                          (c == 0 ? 20 : 0),
                      list.columnWidth(c))
                << c;
    support::keepPicture(w, "frmDischargeNotice", "wardorders");
}

// A patient with requests pending keeps the window open and the choice invalid; Close then
// forgets the refused number. A patient without closes it with a valid choice, the double-click
// as Select.
TEST_F(DischargeNoticeTest, SelectRefusesPendingRequestsAndClosesOnAValidChoice) {
    frmDischargeNotice& w = open();
    select(kPending);
    messages.expect(kWithPending);
    w.cmdSelect_Click();
    const platform::MessageBoxCall box = messages.shown().last();
    EXPECT_EQ(box.title, "With Pending");
    EXPECT_EQ(box.icon, platform::vbInformation);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.Valid());
    EXPECT_EQ(w.IDNum(), kPending);
    w.cmdClose_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Valid());
    EXPECT_EQ(w.IDNum(), "");

    // The already cleared patient may be chosen: the clearance window shows the clearance.
    for (const QString& id : {kWaiting, kCleared}) {
        frmDischargeNotice& again = open();
        QTreeWidgetItem* item = rowOf(id);
        ASSERT_NE(item, nullptr);
        const QRect r = again.lvwRequest().visualItemRect(item);
        QTest::mouseClick(again.lvwRequest().viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(again.lvwRequest().viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_FALSE(again.isVisible()) << id.toStdString();
        EXPECT_TRUE(again.Valid());
        EXPECT_EQ(again.IDNum(), id);
        EXPECT_EQ(again.result(), QDialog::Accepted);
    }
}

// A failing pending check is shown and leaves the choice invalid; the window stays.
TEST_F(DischargeNoticeTest, AFailingCheckIsShownAndRefusesTheChoice) {
    frmDischargeNotice& w = open();
    select(kWaiting);
    folder.exec("DROP TABLE Station.tbnursecommunicationfile");
    messages.expect("tbnursecommunicationfile");
    w.cmdSelect_Click();
    EXPECT_EQ(messages.shown().last().icon, 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.Valid());
}

// Print shows the notices report, which prints each noticed patient with the clearance.
TEST_F(DischargeNoticeTest, PrintShowsTheNoticesReport) {
    support::PdfPrinter printer(scratch.filePath("printed"));
    modals.on("QPrintDialog", [](QDialog&) { return int(QDialog::Accepted); });
    modals.on<frmView>([](frmView& viewer) {
        viewer.show();
        viewer.imgPrint_Click();
        return int(QDialog::Rejected);
    });
    frmDischargeNotice& w = open();
    w.cmdPrint_Click();
    const QString text = printer.newPrintText();
    for (const char* expected : {"PATIENTS WITH DISCHARGE NOTICE", "REYES, ANA L.",
                                 "CRUZ, BENJAMIN L.", "DIAZ, CARMEN L.", "NOT CLEARED"})
        EXPECT_TRUE(text.contains(expected)) << expected;
    EXPECT_FALSE(text.contains("ESTRADA"));
    support::keepForLooking(printer.last(), "PatientsWithDischargeNotice", "wardorders");
    EXPECT_TRUE(w.isVisible());
}

// With no notice, Select does nothing, Print still shows report 17 of today, and Esc leaves as
// Close does.
TEST_F(DischargeNoticeTest, EmptyListPrintsAndCloses) {
    folder.exec("DELETE FROM Station.tbDischargeNotice");
    frmDischargeNotice& w = open();
    EXPECT_EQ(w.lvwRequest().topLevelItemCount(), 0);
    w.cmdSelect_Click();
    EXPECT_TRUE(w.isVisible());

    modals.on<frmView>([&](frmView& viewer) {
        EXPECT_EQ(frmView::state().WhatReport, 17);
        EXPECT_EQ(frmView::state().ReportDate, QDateTime(QDate(2026, 3, 12), QTime(0, 0)));
        EXPECT_EQ(viewer.parentWidget(), &w);
        return int(QDialog::Rejected);
    });
    w.cmdPrint_Click();
    EXPECT_EQ(modals.shown("frmView"), 1);
    EXPECT_TRUE(w.isVisible());

    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Valid());
    EXPECT_EQ(w.IDNum(), "");
}

} // namespace
