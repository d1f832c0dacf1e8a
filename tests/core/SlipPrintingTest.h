#pragma once

#include "core/SlipPrinting.h"
#include "core/mdlMain.h"
#include "platform/Settings.h"
#include "platform/printing/Printers.h"
#include "suite/Component.h"
#include "support/PharmacyTest.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <memory>

namespace slipprinting {

// A logged-on session on a hospital of its own, the slips of the source tree, and a PDF printer
// as the current printer, so that every printed slip can be read back.
class SlipPrintingTest : public support::PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        folder = std::make_unique<support::TestDataFolder>();
        mdlMain::SessionComponent =
            suite::createComponentAs<suite::SessionComponent>(QStringLiteral("SessionComponent"));
        ASSERT_TRUE(mdlMain::SessionComponent);
        mdlMain::SessionComponent->PasswordDeptCode = QStringLiteral("15");
        QString why;
        ASSERT_TRUE(mdlMain::SessionComponent->logOn(support::TestDataFolder::kDemoEmployee,
                                                     support::TestDataFolder::kDemoPassword, why))
            << why.toStdString();
        mdlMain::gstrEmployeeCode = mdlMain::SessionComponent->EmployeeCode;
        mdlMain::gstrEmployeeName = mdlMain::SessionComponent->EmployeeName;
        mdlMain::gstrEmployeeInitial = mdlMain::SessionComponent->Initial;
        mdlMain::gstrHostID = QStringLiteral("PHARMA-09");

        SlipPrinting::setReportsFolder(QStringLiteral(PHARMACY_SOURCE_REPORTS));
        slips = platform::printing::Printer{QStringLiteral("Slips"), scratch.filePath("slips")};
        platform::settings::SaveSetting(platform::printing::kPdfPrintersSection, slips.deviceName,
                                        slips.pdfFolder);
        platform::printing::setCurrentPrinter(slips);
    }

    void TearDown() override {
        platform::printing::resetCurrentPrinter();
        SlipPrinting::setReportsFolder({});
        PharmacyTest::TearDown();
        folder.reset();
    }

    // Every PDF file the slip printer has written.
    QStringList printed() const {
        const QDir dir(slips.pdfFolder);
        QStringList files;
        for (const QString& name : dir.entryList({"*.pdf"}, QDir::Files))
            files << dir.filePath(name);
        return files;
    }
    // The PDF files written since the last call.
    QStringList newPrints() {
        QStringList fresh;
        for (const QString& file : printed())
            if (!seen_.contains(file))
                fresh << file;
        seen_ << fresh;
        return fresh;
    }

    // The text of a printed PDF, blanks and line breaks reduced to single blanks.
    static QString pdfText(const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return QStringLiteral("<pdftotext failed>");
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }

    // A report definition of the test's own, in a reports folder of its own.
    QString writeReport(const QString& name, const QByteArray& json) {
        const QString dir = scratch.filePath(QStringLiteral("reports"));
        QDir().mkpath(dir);
        QFile f(QDir(dir).filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
        SlipPrinting::setReportsFolder(dir);
        return f.fileName();
    }

    // Keeps a printed slip where PHARMACY_SCREENSHOTS says, to look at it.
    static void keepForLooking(const QString& pdf, const QString& name) {
        const QString wanted = qEnvironmentVariable("PHARMACY_SCREENSHOTS");
        if (wanted.isEmpty())
            return;
        const QString dir = QDir(wanted).filePath(QStringLiteral("slips"));
        QDir().mkpath(dir);
        const QString target = QDir(dir).filePath(name + QStringLiteral(".pdf"));
        QFile::remove(target);
        QFile::copy(pdf, target);
    }

    std::unique_ptr<support::TestDataFolder> folder;
    platform::printing::Printer slips;

private:
    QStringList seen_;
};

} // namespace slipprinting
