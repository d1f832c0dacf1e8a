#pragma once

// The report viewer's tests: the demo pharmacist signed in on the small demo hospital, with the
// hospital's name and address of the tests' own, and report files written into a reports folder
// of the test's own where a test needs them.

#include "core/SlipPrinting.h"
#include "core/mdlMain.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "reports/frmView.h"
#include "support/PharmacyTest.h"
#include "support/SignIn.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>

namespace reportstest {

inline const QString kHospital = QStringLiteral("ST. CAMILLUS MEDICAL CENTER");
inline const QString kAddress = QStringLiteral("Rizal Street, Dagupan City");

class ViewerTest : public support::PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        support::signIn({.hospitalName = kHospital, .hospitalAddress = kAddress});
    }

    // A report file of the test's own; from then on the viewer opens its files from that folder.
    void writeReport(const QString& name, const QByteArray& json) {
        const QString dir = scratch.filePath(QStringLiteral("reports"));
        QDir().mkpath(dir);
        QFile f(QDir(dir).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
        SlipPrinting::setReportsFolder(dir);
    }

    // The viewer of a report, loaded as a showing loads it (not modal: the test drives it).
    std::unique_ptr<frmView> open(qint16 code, const door::ReportInputs& inputs = {}) {
        static_cast<door::ReportInputs&>(frmView::state()) = inputs;
        frmView::state().WhatReport = code;
        auto window = std::make_unique<frmView>();
        window->show();
        return window;
    }

    // The parameter field of the loaded report named so (trimmed, upper case).
    static const platform::report::ParameterField* field(const frmView& w, const QString& name) {
        if (!w.report())
            return nullptr;
        for (const auto& f : w.report()->parameterFields())
            if (f.name().trimmed().toUpper() == name)
                return &f;
        return nullptr;
    }

    support::TestDataFolder folder;
};

} // namespace reportstest
