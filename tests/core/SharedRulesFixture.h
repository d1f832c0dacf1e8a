#pragma once

#include "core/SharedDb.h"
#include "core/mdlMain.h"
#include "hospitaldb/HospitalDb.h"
#include "platform/db/Connection.h"
#include "platform/db/Registry.h"
#include "suite/Component.h"
#include "support/PharmacyTest.h"
#include "support/SignIn.h"
#include "support/TestDataFolder.h"

#include <QScopeGuard>
#include <QTableWidget>
#include <memory>

namespace support {

// The demo pharmacist signed in at PHARMA-09 on a hospital of its own, every component connected:
// what the shared routines run on.
class SharedRulesTest : public PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        folder = std::make_unique<TestDataFolder>();
        signIn();
    }
    void TearDown() override {
        PharmacyTest::TearDown();
        folder.reset();
    }

    // The session's connection: what the routines read and write.
    static db::Connection& db() { return mdlMain::sessionConnection(); }
    static db::Recordset query(const QString& sql, const QVariantList& params = {}) {
        return db().open(sql, params);
    }
    // Arranges rows as the hospital's owner, who may change what no workstation does.
    int exec(const QString& sql, const QVariantList& params = {}) {
        return folder->exec(sql, params);
    }
    static QVariant scalar(const QString& sql, const QVariantList& params = {}) {
        const db::Recordset rs = db().open(sql, params);
        return rs.recordCount() == 0 ? QVariant() : rs.field(0);
    }

    // An entry grid: row 0 the heading, then one row per line, cells from column 0.
    static std::unique_ptr<QTableWidget> grid(const QList<QStringList>& lines, int columns = 8) {
        auto g = std::make_unique<QTableWidget>(int(lines.size()) + 1, columns);
        for (int c = 0; c < columns; ++c)
            g->setItem(0, c, new QTableWidgetItem(QStringLiteral("H%1").arg(c)));
        for (int r = 0; r < lines.size(); ++r)
            for (int c = 0; c < lines.at(r).size() && c < columns; ++c)
                g->setItem(r + 1, c, new QTableWidgetItem(lines.at(r).at(c)));
        return g;
    }

    std::unique_ptr<TestDataFolder> folder;
};

} // namespace support
