/*
 * Draws each core dialog to a PNG and checks the result. The image must match the dialog's size
 * and use more than 40 sampled colours, and no caption may be cut. For image buttons, it checks
 * that the lit twin picture differs from the normal one. Dialogs that show static values get them
 * through their setters before they are built. frmOptions gets an options component connected to
 * the session's own database first.
 */
#include "CoreDialogTest.h"
#include "support/Pesos.h"

#include "core/frmBarcodeSettings.h"
#include "core/frmDeletePassword.h"
#include "core/frmLogOff.h"
#include "core/frmMessageBoxBarCode.h"
#include "core/frmOptions.h"
#include "core/frmOverQty.h"
#include "core/frmOverStock.h"
#include "core/frmPriceInOut.h"
#include "core/frmShift.h"
#include "core/frmSplash.h"
#include "core/frmVerification.h"
#include "core/mdlMain.h"
#include "platform/db/Connection.h"
#include "support/CutText.h"
#include "support/Screenshot.h"

#include <QDir>
#include <QSet>
#include <functional>

namespace {

using coretest::CoreDialogTest;

// Renders every dialog of the core as the user sees it. The pictures go to the folder named by
// PHARMACY_SCREENSHOTS when it is set, to look at them.
class DialogPicturesTest : public CoreDialogTest {
protected:
    // Unless the environment names a folder, the pictures go to the test's scratch folder.
    QString outputFolder() { return support::lookingFolderOr(scratch.filePath("pictures")); }

    // A finished window shows a picture, not a plain fill.
    static int colours(const QImage& image) {
        QSet<QRgb> seen;
        // Only every third pixel in each direction is sampled; 40 or fewer distinct colours among
        // them counts as a plain fill.
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                seen.insert(image.pixel(x, y));
        return int(seen.size());
    }

    void render(QDialog& dlg, const QString& name) {
        dlg.show();
        const QString path = QDir(outputFolder()).filePath(name + ".png");
        ASSERT_TRUE(support::savePng(dlg, path)) << path.toStdString();
        const QImage image(path);
        // Dividing by the device pixel ratio lets a high-density capture compare with the dialog's
        // logical size.
        EXPECT_EQ(image.size() / image.devicePixelRatio(), dlg.size());
        EXPECT_GT(colours(image), 40) << name.toStdString();
        EXPECT_EQ(support::cutCaptions(dlg), QStringList()) << name.toStdString();
    }

    static void expectLitTwin(QWidget& dlg, const QString& button) {
        const QImage normal = child<QLabel>(dlg, button + "_0")->pixmap().toImage();
        const QImage twin = child<QLabel>(dlg, button + "_1")->pixmap().toImage();
        EXPECT_FALSE(normal.isNull()) << button.toStdString();
        EXPECT_EQ(normal.size(), twin.size()) << button.toStdString();
        // The twin must match the normal picture in size but differ in pixels, so swapping the two
        // shows a visible change.
        EXPECT_NE(normal, twin) << button.toStdString();
    }
};

TEST_F(DialogPicturesTest, EveryDialogIsDrawn) {
    {
        frmShift dlg;
        render(dlg, "frmShift");
    }
    {
        frmLogOff dlg;
        render(dlg, "frmLogOff");
        expectLitTwin(dlg, "Image1");
    }
    {
        frmOverStock dlg;
        render(dlg, "frmOverStock");
        for (const char* b : {"imgProceed", "imgFind", "imgCancel"})
            expectLitTwin(dlg, b);
        // After the Down key the dialog is drawn again under a second name, to capture the changed
        // highlight.
        QTest::keyClick(&dlg, Qt::Key_Down);
        render(dlg, "frmOverStock-find-highlighted");
    }
    {
        // A long drug name is used so that render's cut-caption check covers a text that nearly
        // fills its label.
        frmOverQty::setDrugName("CO-AMOXICLAV 625MG TABLET (AMOXICILLIN + CLAVULANIC ACID)");
        frmOverQty::setQuantity(150);
        frmOverQty::setUnitPrice(38.75_php);
        frmOverQty dlg;
        render(dlg, "frmOverQty");
        expectLitTwin(dlg, "imgYes");
        expectLitTwin(dlg, "imgNo");
    }
    {
        frmPriceInOut::setItemDesc("CEFUROXIME 750MG VIAL");
        frmPriceInOut::setItemQuantity(3);
        frmPriceInOut::setItemPrice(5.5_php);
        frmPriceInOut::setNewItemPrice(6_php);
        frmPriceInOut::setTotalAmount(18_php);
        frmPriceInOut dlg;
        render(dlg, "frmPriceInOut");
        expectLitTwin(dlg, "imgProceed");
    }
    {
        frmDeletePassword dlg;
        render(dlg, "frmDeletePassword");
    }
    {
        frmVerification dlg;
        render(dlg, "frmVerification");
    }
    {
        // The options component reuses the session component's connection string, since the
        // sign-in made only the session component.
        mdlMain::OptionsComponent = std::make_unique<suite::OptionsComponent>("OptionsComponent");
        mdlMain::OptionsComponent->InitConnection(
            mdlMain::SessionComponent->SQLConnection().connectionString());
        frmOptions dlg;
        render(dlg, "frmOptions");
    }
    {
        frmBarcodeSettings dlg;
        render(dlg, "frmBarcodeSettings");
    }
    {
        frmMessageBoxBarCode dlg;
        render(dlg, "frmMessageBoxBarCode");
    }
    {
        frmSplash dlg;
        render(dlg, "frmSplash");
    }
}

} // namespace
