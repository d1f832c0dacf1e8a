#pragma once

#include "SharedRulesFixture.h"

#include "core/SlipPrinting.h"
#include "support/PdfPrinter.h"

#include <QDir>
#include <QFile>
#include <optional>

namespace slipprinting {

// The shared routines' session with a PDF printer as the current printer, so that every printed
// slip can be read back.
class SlipPrintingTest : public support::SharedRulesTest {
protected:
    void SetUp() override {
        SharedRulesTest::SetUp();
        slips.emplace(scratch.filePath("slips"));
    }

    void TearDown() override {
        slips.reset();
        SharedRulesTest::TearDown();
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

    std::optional<support::PdfPrinter> slips;
};

} // namespace slipprinting
