#pragma once

#include "board/frmPharma.h"
#include "core/frmLogOff.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "platform/AgentCharacter.h"
#include "platform/Speech.h"
#include "platform/db/Connection.h"
#include "support/LogOn.h"
#include "support/PharmacyTest.h"
#include "support/TestDataFolder.h"

#include <QAction>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace support {

// The real board on the small demo hospital (or the `content` a test asks for), started as the
// program starts it: log-on, then Main. The shift window is answered with the second shift;
// speech is recorded, not spoken.
class BoardTest : public PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        frmShift::resetState();
        frmLogOff::resetState();
        platform::setSpeechObserver([this](const platform::SpeechCall& call) { spoken << call; });
        folder = std::make_unique<TestDataFolder>(content);
        modals.on<frmShift>([this](frmShift& w) {
            w.show();
            w.findChild<QRadioButton*>(shiftOption)->setChecked(true);
            w.cmdOk_Click();
            return int(QDialog::Accepted);
        });
    }

    void TearDown() override {
        // Whatever a test left open closes without the close question.
        mdlMain::gblnExitConfirmed = true;
        PharmacyTest::TearDown();
        platform::setSpeechObserver(nullptr);
        folder.reset();
    }

    void start(const QString& employee = TestDataFolder::kDemoEmployee,
               const QString& password = TestDataFolder::kDemoPassword) {
        logOnAs(modals, employee, password);
        mdlMain::Main();
        board = qobject_cast<frmPharma*>(mdlMain::gfrmPharma.data());
        ASSERT_NE(board, nullptr);
        board->agent().clearRequests();
    }

    QTreeWidget* tree() const { return board->findChild<QTreeWidget*>("treCategory"); }
    QTableView* grid() const { return board->findChild<QTableView*>("flexMSHList"); }

    // Clicks a node of the tree with the mouse, as the pharmacist does.
    void clickNode(const QString& key) {
        QTreeWidgetItem* item = board->node(key);
        ASSERT_NE(item, nullptr) << key.toStdString();
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
        tree()->scrollToItem(item);
        const QRect r = tree()->visualItemRect(item);
        ASSERT_TRUE(r.isValid()) << key.toStdString();
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_EQ(tree()->currentItem(), item);
    }

    // The texts of one column of the list's lines (rows 1 to the last).
    QStringList column(int c) const {
        QStringList texts;
        for (int row = 1; row < board->listRows(); ++row)
            texts << board->listText(row, c);
        return texts;
    }

    // The row of the list whose patient id is `id`; 0 when it is not listed.
    int rowOf(const QString& id) const {
        for (int row = 1; row < board->listRows(); ++row)
            if (board->listText(row, 1).trimmed() == id)
                return row;
        return 0;
    }

    QStringList spokenTexts() const {
        QStringList texts;
        for (const auto& call : spoken)
            texts << (call.kind == platform::SpeechCall::Speak ? call.text
                      : call.kind == platform::SpeechCall::Stop
                          ? QStringLiteral("<stop>")
                          : QStringLiteral("<voice %1>").arg(call.voice));
        return texts;
    }

    // The hospital the board starts on: a test sets it in its constructor.
    TestDataFolder::Content content = TestDataFolder::Content::Demo;
    std::unique_ptr<TestDataFolder> folder;
    frmPharma* board = nullptr;
    QList<platform::SpeechCall> spoken;
    QString shiftOption = QStringLiteral("optSecond");
};

} // namespace support
