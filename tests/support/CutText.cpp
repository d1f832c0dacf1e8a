#include "support/CutText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>

namespace support {
namespace {

QString plain(const QString& caption) {
    QString text = caption;
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

QString describe(const QWidget& w, const QString& text, const QSize& has, const QSize& needs) {
    return QStringLiteral("%1: \"%2\" has %3x%4, needs %5x%6")
        .arg(w.objectName(), text)
        .arg(has.width())
        .arg(has.height())
        .arg(needs.width())
        .arg(needs.height());
}

bool tooSmall(const QSize& has, const QSize& needs) {
    return has.width() < needs.width() || has.height() < needs.height();
}

} // namespace

QStringList cutCaptions(QWidget& window) {
    window.ensurePolished();
    QStringList cut;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // Pictures and wrapped texts are the label's own business.
            if (label->text().trimmed().isEmpty() || label->wordWrap() || !label->pixmap().isNull())
                continue;
            const QSize needs = label->sizeHint();
            if (tooSmall(label->size(), needs))
                cut << describe(*label, label->text(), label->size(), needs);
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            auto* box = static_cast<QAbstractButton*>(w);
            if (box->text().isEmpty())
                continue;
            const QSize needs = box->sizeHint();
            if (tooSmall(box->size(), needs))
                cut << describe(*box, box->text(), box->size(), needs);
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            if (button->text().isEmpty())
                continue;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            option.icon = button->icon();
            option.iconSize = button->iconSize();
            const QRect contents =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            const QFontMetrics metrics(button->font());
            int needs = metrics.horizontalAdvance(plain(button->text()));
            if (!button->icon().isNull())
                needs += button->iconSize().width() + 4;
            const QSize has(contents.width(), contents.height());
            const QSize wanted(needs, metrics.height());
            if (tooSmall(has, wanted))
                cut << describe(*button, button->text(), has, wanted);
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (group->title().isEmpty())
                continue;
            const int needs = QFontMetrics(group->font()).horizontalAdvance(plain(group->title()));
            if (group->width() < needs)
                cut << describe(*group, group->title(), group->size(), QSize(needs, 0));
        }
    }
    return cut;
}

} // namespace support
