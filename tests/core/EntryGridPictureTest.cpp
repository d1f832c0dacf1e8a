// A configured request grid with sample lines, rendered offscreen to a PNG to be looked at.
// PHARMACY_SCREENSHOTS names a folder to keep the picture in.

#include "EntryGridTestWindow.h"

#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/GridPictures.h"
#include "core/entrygrid/LineMarkers.h"
#include "support/PharmacyTest.h"
#include "support/Screenshot.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>

using namespace entrygridtest;

namespace {

class EntryGridPicture : public support::PharmacyTest {};

TEST_F(EntryGridPicture, RequestLinesWithTheEditorOpen) {
    TestWindow w(Kind::Request, 14);
    ASSERT_TRUE(w.showActive());
    platform::FlexGrid& g = w.grid();
    // Line 1 issued and scanned, line 2 a failed scan, line 4 cancelled, line 5 delayed,
    // line 3 issued with the senior-citizen discount.
    g.setTextMatrix(1, 5, QStringLiteral("6"));
    g.setTextMatrix(1, 7, QStringLiteral("15.00"));
    g.setCellPicture(1, 0, GridPictures::imgCheck());
    g.setCellPicture(2, 0, GridPictures::imgWrong());
    g.setTextMatrix(3, 5, QStringLiteral("3"));
    g.setTextMatrix(3, 7, QStringLiteral("444"));
    g.setCellPicture(3, 11, GridPictures::ilsGrid(2));
    for (int row : {4, 5}) {
        const QString& marker = row == 4 ? LineMarkers::CANCELLED : LineMarkers::DELAYED;
        g.setTextMatrix(row, 3, marker);
        g.setTextMatrix(row, 8, marker);
        for (int col = 4; col <= 7; ++col)
            g.setTextMatrix(row, col, LineMarkers::XXX);
        g.setCellPicture(row, 11, GridPictures::ilsGrid(3));
    }
    w.lblTotal->setText(QLatin1Char(' ') + w.entry().TotalCharges());
    w.entry().SetCurrentCell(2, 5);
    type("10");

    const QString folder = support::lookingFolderOr(scratch.path());
    const QString path = QDir(folder).filePath(QStringLiteral("EntryGridRequest.png"));
    ASSERT_TRUE(support::savePng(w, path));

    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    // The editor stands over line 2's Issued cell, in its own colour, with the typed text.
    const QRect box =
        w.entry().txtEntry()->geometry().translated(g.viewport()->mapTo(&w, QPoint()));
    EXPECT_EQ(picture.pixelColor(box.left() + 2, box.center().y()), QColor(0xff, 0xfb, 0xe6));
    EXPECT_EQ(w.entry().EditorText(), "10");
    EXPECT_EQ(w.lblTotal->text(), " 459.00");
}

TEST_F(EntryGridPicture, ManualLinesWithTheLookupButton) {
    TestWindow w(Kind::Manual, 4);
    ASSERT_TRUE(w.showActive());
    w.entry().SetCurrentCell(1, 4);
    type("6");
    press(Qt::Key_Return);
    type("10107");
    const QString folder = support::lookingFolderOr(scratch.path());
    ASSERT_TRUE(support::savePng(w, QDir(folder).filePath(QStringLiteral("EntryGridManual.png"))));
    EXPECT_TRUE(w.entry().cmdEntry()->isVisible());
    EXPECT_EQ(w.entry().cmdEntry()->geometry().left(),
              w.entry().txtEntry()->geometry().right() + 1);
}

} // namespace
