#include "platform/widgets/DateBox.h"

#include "platform/MsgBox.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>

namespace platform {
namespace {

const QString kShownFormat = QStringLiteral("MM/dd/yyyy");

// The pop-up's calendar: a day outside the range is drawn as disabled, as it acts.
class RangeCalendar : public QCalendarWidget {
public:
    using QCalendarWidget::QCalendarWidget;

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override {
        if (date >= minimumDate() && date <= maximumDate()) {
            QCalendarWidget::paintCell(painter, rect, date);
            return;
        }
        painter->save();
        painter->fillRect(rect, palette().brush(QPalette::Disabled, QPalette::Window));
        painter->setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
        painter->restore();
    }
};

} // namespace

DateBox::DateBox(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(kShownFormat);
    setCalendarPopup(true);
    setCalendarWidget(new RangeCalendar(this));
}

QValidator::State DateBox::validate(QString& input, int& pos) const {
    const QValidator::State state = QDateEdit::validate(input, pos);
    if (state == QValidator::Invalid) {
        const QDate typed = QLocale::c().toDate(input, displayFormat());
        if (typed.isValid() && (typed < minimumDate() || typed > maximumDate()))
            refused_ = typed;
    }
    return state;
}

void DateBox::keyPressEvent(QKeyEvent* event) {
    refused_ = QDate();
    const QDate kept = date();
    QDateEdit::keyPressEvent(event);
    if (!refused_.isValid())
        return;
    const QDate refused = refused_;
    refused_ = QDate();
    // The box shows its date again before anything (the box's leaving) can take the half-typed
    // one; the part being typed stays selected for another try.
    const Section typing = currentSection();
    setDate(kept);
    setSelectedSection(typing);
    const bool late = refused > maximumDate();
    MsgBox(QStringLiteral("%1 cannot be chosen: the %2 date is %3.")
               .arg(QLocale::c().toString(refused, displayFormat()),
                    late ? QStringLiteral("latest") : QStringLiteral("earliest"),
                    QLocale::c().toString(late ? maximumDate() : minimumDate(), displayFormat())),
           vbExclamation, QStringLiteral("MESSAGE"));
}

} // namespace platform
