/*
 * Checks the barcode settings dialog against the Printer section of the settings. On showing, the
 * dialog reads Barcode, Font and FontSize, or their defaults when none are stored. It stores font
 * and size only on OK, and only when both are accepted. It stores the check box at each toggle,
 * and it reports a settings file that cannot be written. CoreDialogTest supplies child lookup,
 * showActive, a scratch folder and the messages recorder, whose expect is set before the action
 * that shows a box and whose verify checks it afterwards.
 */
#include "CoreDialogTest.h"

#include "core/frmBarcodeSettings.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

using coretest::CoreDialogTest;
using platform::settings::GetSetting;
using platform::settings::SaveSetting;

class frmBarcodeSettingsTest : public CoreDialogTest {
protected:
    static QLineEdit* font(frmBarcodeSettings& dlg) { return child<QLineEdit>(dlg, "txtFont"); }
    static QLineEdit* size(frmBarcodeSettings& dlg) { return child<QLineEdit>(dlg, "txtSize"); }
    static QCheckBox* hardCode(frmBarcodeSettings& dlg) {
        return child<QCheckBox>(dlg, "chkUseHardCode");
    }
    static void clickOk(frmBarcodeSettings& dlg) {
        QTest::mouseClick(child<QPushButton>(dlg, "cmdOK"), Qt::LeftButton);
    }
    // The "(none)" default tells a key that was never written apart from one that was written
    // empty.
    static QString setting(const char* key) { return GetSetting("Printer", key, "(none)"); }
};

TEST_F(frmBarcodeSettingsTest, ShowsTheSettingsOrTheirDefaults) {
    {
        frmBarcodeSettings dlg;
        dlg.show();
        EXPECT_FALSE(hardCode(dlg)->isChecked());
        EXPECT_EQ(font(dlg)->text(), "Code 128");
        EXPECT_EQ(size(dlg)->text(), "25");
    }
    struct Case {
        const char* stored;
        const char* shown;
    };
    // The size is shown as its stored text's leading number where it has one: "18.50" shows as
    // "18.5" and "12pt" as "12", while "big" is shown as stored.
    const Case sizes[] = {{"18.50", "18.5"}, {"12pt", "12"}, {"big", "big"}};
    SaveSetting("Printer", "Barcode", "1");
    SaveSetting("Printer", "Font", "Free 3 of 9");
    for (const Case& c : sizes) {
        SaveSetting("Printer", "FontSize", c.stored);
        frmBarcodeSettings dlg;
        dlg.show();
        EXPECT_TRUE(hardCode(dlg)->isChecked());
        EXPECT_EQ(font(dlg)->text(), "Free 3 of 9");
        EXPECT_EQ(size(dlg)->text(), c.shown);
    }
}

TEST_F(frmBarcodeSettingsTest, OkStoresFontAndSizeAsTyped) {
    struct Case {
        const char* size;
        bool accepted;
    };
    // Accepted sizes are stored exactly as typed, so " 30 " keeps its spaces and "12abc" its
    // letters; the three refused ones leave the stored value alone.
    const Case cases[] = {{"0", true},    {"-3", true}, {"12abc", true}, {" 30 ", true},
                          {"abc", false}, {"", false},  {"-3abc", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Each case starts from a stored 25, so a refused case can show that nothing was written
        // over it.
        SaveSetting("Printer", "FontSize", "25");
        if (!c.accepted)
            messages.expect("Invalid Size!", platform::vbOK,
                            [](const platform::MessageBoxCall& call) {
                                EXPECT_EQ(call.buttons, platform::vbOKOnly);
                                EXPECT_EQ(call.icon, 0);
                                EXPECT_EQ(call.title, platform::applicationTitle());
                            });
        frmBarcodeSettings dlg;
        showActive(dlg);
        font(dlg)->setText("IDAutomationHC39M");
        size(dlg)->setText(c.size);
        clickOk(dlg);
        messages.verify();
        // OK closes the dialog on success; a refusal keeps it open, with focus put back in the
        // size box.
        EXPECT_EQ(dlg.isVisible(), !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(setting("Font"), "IDAutomationHC39M");
            EXPECT_EQ(setting("FontSize"), c.size);
        } else {
            EXPECT_TRUE(size(dlg)->hasFocus());
            EXPECT_EQ(setting("FontSize"), "25");
        }
    }
}

TEST_F(frmBarcodeSettingsTest, AnEmptyFontIsRefused) {
    SaveSetting("Printer", "Font", "Free 3 of 9");
    messages.expect("Invalid Barcode!", platform::vbOK, [](const platform::MessageBoxCall& call) {
        EXPECT_EQ(call.icon, 0);
        EXPECT_EQ(call.title, platform::applicationTitle());
    });
    frmBarcodeSettings dlg;
    showActive(dlg);
    font(dlg)->clear();
    size(dlg)->setText("30");
    clickOk(dlg);
    EXPECT_TRUE(dlg.isVisible());
    // The emptied box is refilled with the default "Code 128", not with the stored "Free 3 of 9".
    EXPECT_EQ(font(dlg)->text(), "Code 128");
    EXPECT_TRUE(font(dlg)->hasFocus());
    EXPECT_EQ(setting("Font"), "Free 3 of 9");
    // The size of 30 was acceptable, yet it was not stored: the font check stops the save before
    // anything is written.
    EXPECT_EQ(setting("FontSize"), "(none)");
}

TEST_F(frmBarcodeSettingsTest, TheCheckBoxIsStoredAtOnce) {
    SaveSetting("Printer", "Barcode", "1");
    frmBarcodeSettings dlg;
    showActive(dlg);
    // A click, with no OK, takes the stored 1 to 0 at once.
    QTest::mouseClick(hardCode(dlg), Qt::LeftButton, {}, QPoint(8, hardCode(dlg)->height() / 2));
    EXPECT_EQ(setting("Barcode"), "0");
    QTest::keyClick(hardCode(dlg), Qt::Key_Space);
    EXPECT_EQ(setting("Barcode"), "1");
    QTest::keyClick(hardCode(dlg), Qt::Key_Space);
    dlg.close(); // the close box stores nothing more, and takes nothing back
    EXPECT_EQ(setting("Barcode"), "0");
    // Font was never written, since OK was never pressed.
    EXPECT_EQ(setting("Font"), "(none)");
}

// A settings file that cannot be saved to (here a folder stands where the file should be) is
// said at each save; OK then keeps the window open with what was typed.
TEST_F(frmBarcodeSettingsTest, ASettingsFileThatCannotBeSavedToIsSaid) {
    const QString heldFolder = scratch.filePath(QStringLiteral("held.ini"));
    ASSERT_TRUE(QDir().mkpath(heldFolder));
    // Points the settings at the folder, so every write to it fails.
    platform::settings::setFilePath(heldFolder);
    const QString told = QStringLiteral("The setting was not saved: the settings file ") +
                         heldFolder +
                         QStringLiteral(" cannot be read or written. Nothing in it was changed.");
    const auto exclamation = [](const platform::MessageBoxCall& call) {
        EXPECT_EQ(call.icon, platform::vbExclamation);
    };
    frmBarcodeSettings dlg;
    showActive(dlg);
    messages.expect(told, platform::vbOK, exclamation);
    // The toggle alone brings the box, because the check box writes as soon as it changes.
    QTest::keyClick(hardCode(dlg), Qt::Key_Space);
    messages.verify();
    messages.expect(told, platform::vbOK, exclamation);
    font(dlg)->setText("Free 3 of 9");
    size(dlg)->setText("30");
    clickOk(dlg);
    messages.verify();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(font(dlg)->text(), "Free 3 of 9");
    // The folder still stands; no save replaced it with a file.
    EXPECT_TRUE(QFileInfo(heldFolder).isDir());
}

} // namespace
