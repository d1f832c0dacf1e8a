// The viewer window: its load failures, keys, modeless showings, printing and exports.

#include "ViewerTest.h"

#include "core/Door.h"
#include "platform/MsgBox.h"
#include "platform/printing/Printers.h"
#include "support/ExportReaders.h"
#include "support/PdfPrinter.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using platform::MessageBoxCall;
using reportstest::ViewerTest;

// A small list in two groups, from a procedure of the demo hospital.
const QByteArray kCritical = R"({
    "title": "CRITICAL ITEMS",
    "parameters": [{"name": "@LOCATIONID"}, {"name": "@SUPPLIERID"}, {"name": "HOSPITALNAME"}],
    "tables": [{"name": "Stocks", "location": "Inventory.dbo.Pharma_RptCriticalStock"}],
    "queries": [{"name": "Stocks", "procedure": "Stocks", "arguments": ["?@LOCATIONID", "?@SUPPLIERID"]}],
    "groups": [{"field": "SupplierName", "header": {"items": [
        {"type": "field", "width": 300, "height": 12, "field": "SupplierName", "font": {"bold": true}}]}}],
    "sections": {
        "reportHeader": {"items": [{"type": "text", "width": 400, "height": 14, "text": "{?HOSPITALNAME} {#Title}"}]},
        "detail": {"height": 12, "items": [
            {"type": "field", "x": 0, "width": 60, "height": 12, "field": "ItemID"},
            {"type": "field", "x": 60, "width": 250, "height": 12, "field": "ItemName"},
            {"type": "field", "x": 320, "width": 80, "height": 12, "field": "StockOnHand", "format": "#,##0.00", "align": "right"}]}}})";

class frmViewTest : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        writeReport("CriticalStockReport2.rpt", kCritical);
        // Two items in critical stock, one each of two suppliers.
        folder.addRow("Inventory.tbInvSupplier",
                      {{"SupplierID", "901"}, {"SupplierName", "AAA PHARMA"}});
        folder.addRow("Inventory.tbInvSupplier",
                      {{"SupplierID", "902"}, {"SupplierName", "BBB DRUG"}});
        folder.exec("UPDATE Inventory.tbinvent SET StockOnHand = CriticalLevel + 10");
        folder.addItem({.id = "99001",
                        .name = "AAA ITEM",
                        .stock = 1,
                        .master = {{"SupplierID", "901"}},
                        .stockRow = {{"CriticalLevel", 5}}});
        folder.addItem({.id = "99002",
                        .name = "BBB ITEM",
                        .stock = 2,
                        .master = {{"SupplierID", "902"}},
                        .stockRow = {{"CriticalLevel", 5}}});
    }

    // The one failure box of a load: its text alone, OK only, no icon, the program's title.
    void expectFailure(const QString& text) {
        messages.expect(text, platform::vbOK, [](const MessageBoxCall& call) {
            EXPECT_EQ(call.buttons, platform::vbOKOnly);
            EXPECT_EQ(call.icon, 0);
            EXPECT_EQ(call.title, platform::applicationTitle());
        });
    }

    static QStringList printedTexts(const frmView& w) {
        QStringList texts;
        for (const auto& page : w.viewer()->report().pages)
            for (const auto& item : page.items)
                if (!item.text.isEmpty())
                    texts << item.text;
        return texts;
    }
};

TEST_F(frmViewTest, AReportShowsInTheViewerMaximised) {
    auto w = open(24);
    ASSERT_TRUE(w->hasReport());
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    const QStringList texts = printedTexts(*w);
    EXPECT_TRUE(texts.contains(reportstest::kHospital + " CRITICAL ITEMS"));
    EXPECT_EQ(texts.mid(1, 7), QStringList({"AAA PHARMA", "99001", "AAA ITEM", "1.00", "BBB DRUG",
                                            "99002", "BBB ITEM"}));
    // The viewer fills the window, over the buttons; the hourglass is gone.
    EXPECT_EQ(w->viewer()->geometry(), w->rect());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    w->resize(1100, 700);
    support::keepPicture(*w, "frmView-CriticalStock", "reports");
}

TEST_F(frmViewTest, AFailedLoadIsShownAloneAndLeavesAnEmptyViewer) {
    // A file missing from the reports folder: the engine's description; the caption was set.
    expectFailure("AdmissionList.rpt\" does not exist.");
    auto missing = open(1);
    messages.verify();
    EXPECT_FALSE(missing->hasReport());
    EXPECT_FALSE(missing->viewer()->hasReport());
    EXPECT_EQ(missing->windowTitle(), "Admission List Report");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Nothing to page through, print or export: every such button is disabled.
    for (const char* name : {"btnFirstPage", "btnPreviousPage", "btnNextPage", "btnLastPage",
                             "btnPrint", "btnExportExcel", "btnExportRtf"}) {
        const auto* button = missing->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->isEnabled()) << name;
    }
    support::keepPicture(*missing, "frmView-missing", "reports");

    // A number outside the table opens nothing.
    expectFailure("There is no report number 0.");
    auto none = open(0);
    messages.verify();
    EXPECT_FALSE(none->hasReport());
    EXPECT_EQ(none->windowTitle(), "View Report");

    // A failing data source.
    folder.exec("DROP TABLE Inventory.tbInvSupplier");
    expectFailure(support::noSuchTableText());
    EXPECT_FALSE(open(24)->hasReport());
    messages.verify();

    // The next showing starts again from the design's caption.
    writeReport("PharmaCriticalStocks.rpt", R"({"parameters": [{"name": "@TOP1"}]})");
    EXPECT_EQ(open(26)->windowTitle(), "View Report");
}

TEST_F(frmViewTest, EnterClosesTheWindowAndEscDoesNot) {
    auto w = open(24);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown); // the viewer's own key
    EXPECT_TRUE(w->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());

    auto more = open(24);
    ASSERT_TRUE(QTest::qWaitForWindowActive(more.get()));
    // The panel of further commands opens beneath the viewer; Enter still closes.
    more->cmdMore_Click();
    EXPECT_TRUE(more->findChild<QWidget*>("pctMore")->isVisibleTo(more.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_FALSE(more->isVisible());
}

// Reports 1, 25 and 26 open beside the caller; a new one replaces the one open, and a modal
// request gets a viewer of its own.
TEST_F(frmViewTest, ModelessReportsReplaceEachOtherAndModalOnesGetTheirOwnViewer) {
    writeReport("AdmissionList.rpt", R"({"title": "LIST", "sections": {"reportHeader": {"items": [
        {"type": "text", "width": 300, "height": 12, "text": "{#Title}"}]}}})");
    writeReport("PharmaCriticalStocks.rpt",
                R"({"parameters": [{"name": "@TOP1"}], "sections": {"reportHeader": {"items": [
        {"type": "text", "width": 300, "height": 12, "text": "CRITICAL {?@TOP1}"}]}}})");
    auto viewers = [] {
        QList<frmView*> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<frmView*>(w); v && v->isVisible())
                open << v;
        return open;
    };
    QWidget owner;
    door::ShowReport(1, {}, &owner);
    QList<frmView*> open = viewers();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open.at(0)->windowTitle(), "Admission List Report");
    EXPECT_FALSE(open.at(0)->isModal());
    EXPECT_TRUE(QTest::qWaitForWindowActive(open.at(0))); // it takes the keys: Enter closes it
    QPointer<frmView> first = open.at(0);

    door::ShowReport(26, {}, &owner);
    EXPECT_TRUE(first.isNull());
    open = viewers();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open.at(0)->windowTitle(), "View Report");
    EXPECT_TRUE(printedTexts(*open.at(0)).contains("CRITICAL 0"));

    int modal = 0;
    modals.on("frmView", [&](QDialog& d) {
        auto& v = static_cast<frmView&>(d);
        v.show();
        ++modal;
        EXPECT_EQ(viewers().size(), 2); // the modeless one stays open beside it
        EXPECT_TRUE(v.hasReport());
        return int(QDialog::Rejected);
    });
    door::ShowReport(24, {}, &owner);
    EXPECT_EQ(modal, 1);
    EXPECT_EQ(viewers().size(), 1);
}

TEST_F(frmViewTest, PrintingGoesThroughThePrintDialog) {
    support::PdfPrinter printer(scratch.filePath("printed"));
    int dialogs = 0;
    bool accept = true;
    modals.on("QPrintDialog", [&](QDialog&) {
        ++dialogs;
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    });

    auto w = open(24);
    w->imgPrint_Click();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(printer.newPrintText().contains("AAA ITEM"));
    EXPECT_TRUE(w->isVisible()); // printing from the panel keeps the window

    // The viewer's own print button; a cancelled dialog prints nothing.
    accept = false;
    w->viewer()->findChild<QToolButton*>("btnPrint")->click();
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(printer.newPrints().isEmpty());

    // Print and close.
    accept = true;
    w->cmdPrint_Click();
    EXPECT_EQ(printer.newPrints().size(), 1);
    EXPECT_FALSE(w->isVisible());
    support::keepForLooking(printer.last(), "frmView-print", "reports");

    // A printer that cannot print says why; the window stays.
    auto again = open(24);
    platform::printing::setCurrentPrinter({"Broken", scratch.filePath("not-a-folder.txt/out")});
    QFile blocker(scratch.filePath("not-a-folder.txt"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    messages.expect("cannot");
    again->imgPrint_Click();
    messages.verify();
    EXPECT_TRUE(again->isVisible());
}

TEST_F(frmViewTest, ExportsWriteTheChosenFileAsNamed) {
    auto w = open(24);
    QString answer;
    QStringList filters;
    modals.on("QFileDialog", [&](QDialog& d) {
        auto& dialog = static_cast<QFileDialog&>(d);
        filters = dialog.nameFilters();
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        if (answer.isEmpty())
            return int(QDialog::Rejected);
        dialog.selectFile(answer);
        return int(QDialog::Accepted);
    });

    // No extension is added to the name chosen.
    answer = scratch.filePath("critical");
    w->imgExcel_Click();
    EXPECT_EQ(filters, QStringList({"Microsof Excel (*.xls)"}));
    ASSERT_TRUE(QFile::exists(answer));
    const support::XlsSheet sheet = support::readXls(answer);
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
    const int row = sheet.rowWith("AAA ITEM");
    ASSERT_GE(row, 0);
    EXPECT_EQ(sheet.rows.at(row).last().type, 2);
    EXPECT_DOUBLE_EQ(sheet.rows.at(row).last().value.toDouble(), 1);

    answer = scratch.filePath("critical.rtf");
    w->viewer()->findChild<QToolButton*>("btnExportRtf")->click();
    EXPECT_EQ(filters, QStringList({"Rich Text Format (*.rtf)"}));
    EXPECT_TRUE(support::rtfText(answer).contains("BBB ITEM"));

    // Cancelled: nothing written, nothing said.
    answer.clear();
    w->imgRTF_Click();
    EXPECT_EQ(QDir(scratch.path()).entryList({"critical*"}).size(), 2);

    // A file that cannot be written says so rather than pass for a success.
    answer = scratch.filePath("no such folder/critical.xls");
    messages.expect("cannot be written");
    w->imgExcel_Click();
    messages.verify();
}

} // namespace
