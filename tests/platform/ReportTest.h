#pragma once

// Shared fixture of the report engine and printer tests: a temporary data folder with its own
// settings file and default PDF folder, PDF printers named in it, and the sample definitions.

#include "platform/AppError.h"
#include "platform/Modal.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "platform/printing/Printers.h"
#include "platform/report/Report.h"
#include "platform/report/TableLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace reporttest {

inline QString dataFile(const QString& name) {
    return QDir(QStringLiteral(PHARMACY_PLATFORM_TEST_DATA)).filePath(name);
}

class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        platform::settings::setFilePath(dir_.filePath(QStringLiteral("settings.ini")));
        platform::printing::setDefaultPdfFolder(dir_.filePath(QStringLiteral("printed")));
        platform::printing::resetCurrentPrinter();
    }
    void TearDown() override {
        platform::clearModalInterceptions();
        platform::printing::resetCurrentPrinter();
        platform::printing::setDefaultPdfFolder({});
        platform::settings::setFilePath({});
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    // A PDF printer named in the settings, writing into a folder of its own.
    platform::printing::Printer addPdfPrinter(const QString& name) {
        const QString folder = path(name + "-out");
        platform::settings::SaveSetting(platform::printing::kPdfPrintersSection, name, folder);
        return {name, folder};
    }

    db::Connection& connection() {
        if (!conn_)
            conn_ = db::Connection::openFolder(dir_.path());
        return *conn_;
    }

    // A definition written into the temporary folder.
    QString writeDefinition(const QString& name, const QByteArray& json) {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
        return f.fileName();
    }

    // The print lines the sample slip reads.
    void createSlipLines() {
        connection().execute(QStringLiteral(
            "CREATE TABLE Inventory.tbSlipLines (UserID TEXT, RefNum TEXT, LineNo INTEGER, "
            "Description TEXT, Quantity REAL, Amount REAL, PostDate TEXT)"));
    }
    void addSlipLine(const QString& user, const QString& ref, int lineNo,
                     const QString& description, double quantity, double amount) {
        connection().execute(
            QStringLiteral("INSERT INTO Inventory.tbSlipLines VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {user, ref, lineNo, description, quantity, amount,
             QStringLiteral("2026-03-12 14:25:01")});
    }

    // The sample slip, its parameters set the way the slip printing sets them (by trimmed,
    // upper-cased name) and its tables moved to Inventory.
    std::unique_ptr<platform::report::Report> openSlip(const QHash<QString, QString>& values) {
        auto r =
            std::make_unique<platform::report::Report>(dataFile(QStringLiteral("SampleSlip.rpt")));
        for (auto& field : r->parameterFields()) {
            const QString key = field.name().trimmed().toUpper();
            if (values.contains(key))
                field.setCurrentValue(values.value(key));
        }
        for (auto& table : r->tables())
            table.setLocation(
                platform::report::repointedLocation(table.location(), QStringLiteral("Inventory")));
        return r;
    }

    static QHash<QString, QString> slipValues(const QString& ref = QStringLiteral("0001234")) {
        return {
            {QStringLiteral("NAME"), QStringLiteral("DELA CRUZ, JUAN")},
            {QStringLiteral("ADMNUM"), QStringLiteral("2026001")},
            {QStringLiteral("ROOM"), QStringLiteral("301-B")},
            {QStringLiteral("ENCODER"), QStringLiteral("Maria Santos")},
            {QStringLiteral("INPUTUSERID"), QStringLiteral("U01")},
            {QStringLiteral("REFNUM"), ref},
            {QStringLiteral("HOSPITALNAME"), QStringLiteral("SAINT LUKE GENERAL HOSPITAL")},
            {QStringLiteral("HOSPITALADDRESS"), QStringLiteral("12 Rizal Avenue, Quezon City")}};
    }

    QTemporaryDir dir_;
    std::shared_ptr<db::Connection> conn_;
};

// Every text of a page model's pages, one string a page, items in order.
inline QStringList pageTexts(const platform::report::PageModel& model) {
    QStringList pages;
    for (const auto& page : model.pages) {
        QStringList texts;
        for (const auto& item : page.items)
            if (item.kind == platform::report::ItemKind::Text && !item.text.isEmpty())
                texts << item.text;
        pages << texts.join(QLatin1Char('|'));
    }
    return pages;
}

} // namespace reporttest
