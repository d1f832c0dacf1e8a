// A message box is wide enough for a window manager to show its title whole beside the frame's
// icon and buttons, however short its prompt.

#include "platform/MsgBox.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace {

// Answers every message box as soon as it is laid out, noting its title and width.
class TitleWidthProbe : public QObject {
public:
    TitleWidthProbe() { qApp->installEventFilter(this); }
    ~TitleWidthProbe() override { qApp->removeEventFilter(this); }

    QString title;
    int width = 0;
    QString pictureName; // kept in the looking folder when set

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (event->type() == QEvent::Show && box)
            QMetaObject::invokeMethod(
                box,
                [this, box] {
                    title = box->windowTitle();
                    width = box->width();
                    if (!pictureName.isEmpty())
                        support::keepPicture(*box, pictureName, "platform");
                    box->done(0);
                },
                Qt::QueuedConnection);
        return false;
    }
};

// The least a window manager's title bar takes (one under openbox cut "Pharmacy Dispensing" in a
// box of 217 pixels): the title in bold in the desktop's font and, beside it, the window's icon and
// its minimise, maximise and close buttons, each as wide as the bar is high.
int leastTitleBar(const QString& title) {
    QFont bold = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return metrics.horizontalAdvance(title) + 4 * (metrics.height() + 4);
}

TEST(MsgBoxTitleTest, AShortPromptLeavesRoomForTheWholeTitle) {
    platform::setMsgBoxResponder(nullptr);
    const struct {
        const char* prompt;
        int style;
        const char* title;
    } boxes[] = {
        {"Saved.", platform::vbInformation, ""},
        {"Select Location!", platform::vbInformation, ""},
        {"Are you sure to delete the request?", platform::vbYesNo | platform::vbQuestion, ""},
        {"Quantity 0 is not allowed.", platform::vbExclamation, ""},
        {"Drug code not found!", platform::vbOKOnly, "MESSAGE"},
        {"OK", platform::vbOKOnly, "Pharmacy Dispensing Program - Outside Medicines"},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.prompt);
        TitleWidthProbe probe;
        if (QString::fromLatin1(b.prompt) == QLatin1String("Saved."))
            probe.pictureName = "MsgBox-Saved";
        platform::MsgBox(QString::fromLatin1(b.prompt), b.style, QString::fromLatin1(b.title));
        const QString title =
            *b.title ? QString::fromLatin1(b.title) : platform::applicationTitle();
        EXPECT_EQ(probe.title, title);
        EXPECT_GE(probe.width, leastTitleBar(title));
    }
}

} // namespace
