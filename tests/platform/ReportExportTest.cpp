// The exports of a laid-out report, read back by the readers other programs use.

#include "ReportTest.h"

#include "platform/db/Transaction.h"

#include "platform/report/Export.h"
#include "support/ExportReaders.h"

#include <QRegularExpression>

namespace {
using namespace platform::report;
using platform::AppError;
using reporttest::ReportFixture;

class ReportExportTest : public ReportFixture {
protected:
    // The grouped list: three stations of 40 lines, over two pages and more.
    PageModel groupedList() {
        connection().execute(QStringLiteral(
            "CREATE TABLE Inventory.tbListLines (LocationID TEXT, Station TEXT, ItemNo INTEGER, "
            "Description TEXT, Amount REAL)"));
        db::Transaction rows(connection());
        for (int i = 0; i < 120; ++i) {
            QString description = QStringLiteral("ITEM %1 CAPSULE 250 MG").arg(i);
            if (i == 5)
                description = QStringLiteral("PAÑUELO {STERILE} 5°C \\ 10's");
            connection().execute(
                QStringLiteral("INSERT INTO Inventory.tbListLines VALUES ('20', ?, ?, ?, ?)"),
                {QStringLiteral("STATION %1").arg(i / 40), i, description, 1250.5 + i});
        }
        rows.commit();
        Report r(reporttest::dataFile("GroupedList.rpt"));
        r.parameterFields()[0].setCurrentValue("20");
        r.tables()[0].setLocation("Inventory.dbo.tbListLines");
        EXPECT_TRUE(r.fill(connection()));
        return r.layout();
    }
};

TEST_F(ReportExportTest, TheWorkbookHoldsEveryPrintedLineOnceWithNumbersAsNumbers) {
    const PageModel model = groupedList();
    ASSERT_GT(model.pageCount(), 2);
    const QString file = path("list.xls");
    writeXls(model, file);
    const support::XlsSheet sheet = support::readXls(file);
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
    EXPECT_EQ(sheet.name, "GroupedList");

    // The title, the headings once however many pages, a group heading per station.
    EXPECT_EQ(sheet.rowTexts(0), QStringList({"Issued Medicines by Station"}));
    EXPECT_EQ(sheet.rowTexts(1), QStringList({"Item", "Description", "Amount"}));
    EXPECT_EQ(sheet.rowTexts(2), QStringList({"STATION 0"}));
    int headings = 0;
    int details = 0;
    for (int r = 0; r < sheet.rows.size(); ++r) {
        const QStringList texts = sheet.rowTexts(r);
        headings += texts == QStringList({"Item", "Description", "Amount"});
        EXPECT_FALSE(texts.join(' ').contains("Page ")) << "a page footer in row " << r;
        if (sheet.rows.at(r).size() == 3 && sheet.rows.at(r).at(2).type == 2 &&
            sheet.rows.at(r).at(1).value.toString().contains("CAPS"))
            ++details;
    }
    EXPECT_EQ(headings, 1);
    EXPECT_EQ(details, 119); // and the one below

    // A detail row: the item number as printed (a code keeps its zeros), the text as it is,
    // the amount a number in the sheet's money format.
    const int pañuelo = sheet.rowWith(QStringLiteral("PAÑUELO {STERILE} 5°C \\ 10's"));
    ASSERT_GE(pañuelo, 0);
    const QList<support::XlsCell>& row = sheet.rows.at(pañuelo);
    EXPECT_EQ(row.at(0).type, 1);
    EXPECT_EQ(row.at(0).value.toString(), "00005");
    EXPECT_EQ(row.at(2).type, 2);
    EXPECT_DOUBLE_EQ(row.at(2).value.toDouble(), 1255.5);
    EXPECT_EQ(row.at(2).format, "#,##0.00");

    // Group and grand totals are numbers; a count printed with words stays the printed text.
    const int stationTotal = sheet.rowWith("Station total");
    ASSERT_GE(stationTotal, 0);
    EXPECT_EQ(sheet.rows.at(stationTotal).last().type, 2);
    double expected = 0;
    for (int i = 0; i < 40; ++i)
        expected += 1250.5 + i;
    EXPECT_DOUBLE_EQ(sheet.rows.at(stationTotal).last().value.toDouble(), expected);
    const int grand = sheet.rowWith("Grand total");
    ASSERT_GE(grand, 0);
    EXPECT_TRUE(sheet.rowTexts(grand).contains("120 lines"));
    EXPECT_TRUE(sheet.rows.at(grand).at(1).bold);

    // Columns as wide as what prints in them: the description's far wider than the item's.
    ASSERT_EQ(sheet.widths.size(), 3);
    EXPECT_GT(sheet.widths.at(1), 4 * sheet.widths.at(0));
    EXPECT_GT(sheet.widths.at(2), sheet.widths.at(0));
}

TEST_F(ReportExportTest, TheRichTextHoldsThePagesInOrderWithTheirOwnCharacters) {
    const PageModel model = groupedList();
    const QString file = path("list.rtf");
    writeRtf(model, file);

    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // Plain ASCII, a page break between pages, the paper as the report's.
    for (char c : bytes)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80);
    EXPECT_EQ(bytes.count("\\page\n"), model.pageCount() - 1);
    EXPECT_TRUE(bytes.contains("\\paperw12240\\paperh15840"));
    EXPECT_TRUE(bytes.contains("PA\\u209?UELO \\{STERILE\\} 5\\u176?C \\\\ 10's"));

    const QString text = support::rtfText(file);
    const qsizetype title = text.indexOf("Issued Medicines by Station");
    const qsizetype first = text.indexOf("ITEM 0 CAPSULE 250 MG");
    const qsizetype last = text.indexOf("ITEM 119 CAPSULE 250 MG");
    const qsizetype lastPage = text.indexOf(QStringLiteral("Page %1 of %1").arg(model.pageCount()));
    EXPECT_TRUE(title >= 0 && title < first && first < last && last < lastPage)
        << text.left(2000).toStdString();
    // A line keeps its cells on it, in their order.
    EXPECT_TRUE(text.contains(QRegularExpression("00007\\s+ITEM 7 CAPSULE 250 MG\\s+1,257.50")))
        << text.left(3000).toStdString();
}

TEST_F(ReportExportTest, AFileThatCannotBeWrittenIsAnError) {
    PageModel model;
    model.name = "Empty";
    model.pageSize = QSizeF(612, 792);
    model.pages.append(Page());
    const QString nowhere = path("no such folder/report");
    for (auto write : {&writeXls, &writeRtf}) {
        try {
            write(model, nowhere);
            ADD_FAILURE() << "wrote into a missing folder";
        } catch (const AppError& e) {
            EXPECT_TRUE(
                e.description().startsWith(QStringLiteral("The file \"%1\" cannot be written")
                                               .arg(QDir::toNativeSeparators(nowhere))))
                << e.description().toStdString();
            EXPECT_EQ(e.source(), "Report.Export");
        }
        EXPECT_FALSE(QFile::exists(nowhere));
    }
}

// A sheet holds 65,536 rows: a longer report goes on on the next sheet, its rows in order.
TEST_F(ReportExportTest, AReportLongerThanASheetGoesOnOnTheNextSheet) {
    PageModel model;
    model.name = "Long";
    model.pageSize = QSizeF(612, 792);
    for (int page = 0; page < 2; ++page) {
        Page p;
        for (int line = 0; line < 32769; ++line) {
            PageItem item;
            item.rect = QRectF(36, 36 + line * 12, 100, 12);
            item.text = QString::number(page * 32769 + line + 1);
            item.section = SectionKind::Detail;
            p.items.append(item);
        }
        model.pages.append(p);
    }
    const QString file = path("long.xls");
    writeXls(model, file);
    const support::XlsSheet first = support::readXls(file, 0);
    ASSERT_TRUE(first.error.isEmpty()) << first.error.toStdString();
    EXPECT_EQ(first.sheets, 2);
    EXPECT_EQ(first.name, "Long");
    ASSERT_EQ(first.rows.size(), 65536);
    EXPECT_EQ(first.rowTexts(0), QStringList("1"));
    EXPECT_EQ(first.rowTexts(65535), QStringList("65536"));
    const support::XlsSheet second = support::readXls(file, 1);
    ASSERT_TRUE(second.error.isEmpty()) << second.error.toStdString();
    EXPECT_EQ(second.name, "Long (2)");
    ASSERT_EQ(second.rows.size(), 2);
    EXPECT_EQ(second.rowTexts(0), QStringList("65537"));
    EXPECT_EQ(second.rowTexts(1), QStringList("65538"));
}

} // namespace

namespace {

// A report of one page whose lines are the texts given, one detail item a line.
PageModel linesReport(const QString& name, const QStringList& texts) {
    PageModel model;
    model.name = name;
    model.pageSize = QSizeF(612, 792);
    Page page;
    for (qsizetype line = 0; line < texts.size(); ++line) {
        PageItem item;
        item.rect = QRectF(36, 36 + double(line) * 12, 300, 12);
        item.section = SectionKind::Detail;
        item.text = texts.at(line);
        page.items.append(item);
    }
    model.pages.append(page);
    return model;
}

// The sheet of an .xls file holds the texts given, one a row, under the sheet name given.
void expectSheet(const QString& file, const QString& name, const QStringList& texts) {
    const support::XlsSheet sheet = support::readXls(file);
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
    EXPECT_EQ(sheet.name, name);
    ASSERT_EQ(sheet.rows.size(), texts.size());
    for (int r = 0; r < sheet.rows.size(); ++r)
        ASSERT_EQ(sheet.rowTexts(r), QStringList(texts.at(r))) << r;
}

// Many texts, some beyond one byte a character: the shared strings run over several records and
// a text may break between two of them.
TEST_F(ReportExportTest, ManyTextsOfEveryKindComeBackWhole) {
    QStringList written;
    for (int line = 0; line < 3000; ++line)
        written << (line % 3 == 0
                        ? QStringLiteral("₱ %1 Ω GAMOT NA MAY PANGALANG MAHABA").arg(line)
                        : QStringLiteral("ITEM NUMBER %1 WITH A LONGER NAME Ñ").arg(line));
    const QString file = path("texts.xls");
    writeXls(linesReport(QStringLiteral("Texts"), written), file);
    expectSheet(file, QStringLiteral("Texts"), written);
}

// A character of two UTF-16 units (a pill, a face) is never cut in half, where a cut would make a
// file the spreadsheet programs refuse: not by the sheet name's 31 units, nor where the shared
// strings go on in their next record.
TEST_F(ReportExportTest, ACharacterOfTwoUnitsIsNeverCutInHalf) {
    const QString pills = QStringLiteral(" €💊").repeated(1369);
    const QString name = QString(30, u'A') + QStringLiteral("😀");
    writeXls(linesReport(name, {QStringLiteral("x")}), path("name.xls"));
    expectSheet(path("name.xls"), QString(30, u'A'), {QStringLiteral("x")});
    writeXls(linesReport(QStringLiteral("Pills"), {QStringLiteral("xxx"), pills}),
             path("pills.xls"));
    expectSheet(path("pills.xls"), QStringLiteral("Pills"), {QStringLiteral("xxx"), pills});
}

} // namespace
