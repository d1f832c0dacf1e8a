/*
 * Holds the helpers the two discharge windows share. It formats notice dates, draws the status
 * icons at run time, shows the message for pending requests and provides a scoped wait cursor.
 */
#include "wardorders/DischargeShared.h"

#include "platform/MsgBox.h"
#include "platform/db/Dates.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

namespace discharge {

QString generalDate(const QVariant& value) {
    if (value.isNull())
        return {};
    // A value that cannot be parsed is shown as stored rather than dropped.
    const QDateTime moment = db::parseDateTime(value);
    if (!moment.isValid())
        return value.toString();
    // A value at exactly midnight shows only its date, so a real midnight time cannot be told from
    // a date-only value.
    return moment.time() == QTime(0, 0) ? db::mdy(moment.date()) : db::mdyTime(moment);
}

QPixmap statusPicture(const QString& key) {
    // The picture is 16×16 and transparent, and the disc is inset by 1.5 so the pen stroke is not
    // clipped at the edge.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(1.5, 1.5, 13, 13);
    // Any key other than "clear" draws the amber ring, not only "open".
    if (key == QLatin1String("clear")) {
        // A green disc with a white tick.
        p.setPen(QPen(QColor(0x1e, 0x7b, 0x34), 1));
        p.setBrush(QColor(0x2f, 0xa8, 0x4f));
        p.drawEllipse(disc);
        QPainterPath tick;
        tick.moveTo(4.6, 8.2);
        tick.lineTo(7.0, 10.6);
        tick.lineTo(11.4, 5.4);
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    } else {
        // An amber ring, still open.
        p.setPen(QPen(QColor(0xd9, 0x82, 0x0b), 2.4));
        p.setBrush(QColor(0xff, 0xf4, 0xdc));
        p.drawEllipse(disc.adjusted(0.8, 0.8, -0.8, -0.8));
    }
    return picture;
}

void ShowWithPending() {
    platform::MsgBox(QStringLiteral("Sorry, but you cannot clear patient with pending requests.") +
                         QStringLiteral("\r\n") +
                         QStringLiteral("Please process the request/s first."),
                     platform::vbInformation | platform::vbOKOnly, QStringLiteral("With Pending"));
}

Hourglass::Hourglass() {
    // Override cursors stack. Each Hourglass pushes one and its destructor pops one, so nested
    // hourglasses restore correctly; copying is deleted so that no cursor is popped twice.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

Hourglass::~Hourglass() {
    QApplication::restoreOverrideCursor();
}

} // namespace discharge
