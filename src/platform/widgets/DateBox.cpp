#include "platform/widgets/DateBox.h"

#include "platform/MsgBox.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

namespace platform {
namespace {

const QString kShownFormat = QStringLiteral("MM/dd/yyyy");

// The range while a date is typed: any day a part may pass through on the way to the whole date.
// A year of fewer than four digits stays a year being typed.
const QDate kTypingEarliest(1000, 1, 1);
const QDate kTypingLatest(9999, 12, 31);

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

bool plainKey(const QKeyEvent& event) {
    return !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool isDigitKey(const QKeyEvent& event) {
    const QString text = event.text();
    return plainKey(event) && text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9';
}

bool isSeparatorKey(const QKeyEvent& event) {
    const QString text = event.text();
    return plainKey(event) && text.size() == 1 && QStringLiteral("/-. ").contains(text.at(0));
}

} // namespace

DateBox::DateBox(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(kShownFormat);
    setCalendarPopup(true);
    setCalendarWidget(new RangeCalendar(this));
    lineEdit()->installEventFilter(this);
}

bool DateBox::event(QEvent* event) {
    // A shortcut (Alt+G) takes the date as it stands: the typing ends first. A refused date keeps
    // the shortcut from acting on the date the box went back to.
    if (event->type() == QEvent::ShortcutOverride && typing_ &&
        !plainKey(*static_cast<QKeyEvent*>(event)) && !finishTyping()) {
        event->accept();
        return true;
    }
    return QDateEdit::event(event);
}

// A click in the text selects the part it lands on, ready to be typed over.
bool DateBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit()) {
        if (event->type() == QEvent::MouseButtonPress)
            finishTyping();
        else if (event->type() == QEvent::MouseButtonRelease &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            setSelectedSection(currentSection());
    }
    return QDateEdit::eventFilter(watched, event);
}

void DateBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Home || key == Qt::Key_End) && event->modifiers() == Qt::NoModifier) {
        if (finishTyping())
            setSelectedSection(sectionAt(key == Qt::Key_Home ? 0 : sectionCount() - 1));
        event->accept();
        return;
    }
    if (isDigitKey(*event)) {
        if (!typing_)
            startTyping();
        const int part = currentSectionIndex();
        QDateEdit::keyPressEvent(event);
        partJustCompleted_ = currentSectionIndex() != part;
        if (typedWhole())
            finishTyping();
        return;
    }
    if (typing_ && isSeparatorKey(*event)) {
        // After a part the typing completed itself, the separator is the one already passed.
        const bool skip = partJustCompleted_;
        partJustCompleted_ = false;
        if (skip)
            event->accept();
        else
            QDateEdit::keyPressEvent(event); // a part cut short (1/5/2025): on to the next
        return;
    }
    if (typing_ && key == Qt::Key_Escape) {
        // Esc drops what was typed (and the window may close as usual).
        cancelTyping();
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (!finishTyping()) {
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

// Tab and Shift+Tab go from part to part while a date is typed (a Tab right after a part the
// typing completed is the move already made); leaving the box ends the typing.
bool DateBox::focusNextPrevChild(bool next) {
    if (!typing_)
        return QDateEdit::focusNextPrevChild(next);
    const bool skip = next && partJustCompleted_;
    partJustCompleted_ = false;
    if (skip)
        return true;
    const bool partFollows =
        next ? currentSectionIndex() < sectionCount() - 1 : currentSectionIndex() > 0;
    if (!partFollows && !finishTyping())
        return true;
    return QDateEdit::focusNextPrevChild(next);
}

// The calendar opens on the date as it stands, in the box's own range.
void DateBox::mousePressEvent(QMouseEvent* event) {
    if (!finishTyping()) {
        event->accept();
        return;
    }
    QDateEdit::mousePressEvent(event);
}

void DateBox::focusOutEvent(QFocusEvent* event) {
    // The calendar opening or another program's window taking over leaves the typing as it is.
    // A refused date is said at once: the click that took the focus away then does nothing.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        finishTyping();
    QDateEdit::focusOutEvent(event);
}

void DateBox::startTyping() {
    const Section part = currentSection();
    kept_ = date();
    earliest_ = minimumDate();
    latest_ = maximumDate();
    typing_ = true;
    partJustCompleted_ = false;
    setDateRange(kTypingEarliest, kTypingLatest);
    // The first digit replaces the part the cursor is in, wherever in it the cursor stands.
    setSelectedSection(part);
}

void DateBox::cancelTyping() {
    if (!typing_)
        return;
    typing_ = false;
    partJustCompleted_ = false;
    setDateRange(earliest_, latest_);
    setDate(kept_);
}

// The year's four digits typed (a year the typing moved on to is selected, not yet typed).
bool DateBox::typedWhole() const {
    const int last = sectionCount() - 1;
    return currentSectionIndex() == last && sectionAt(last) == YearSection &&
           !lineEdit()->hasSelectedText() && sectionText(YearSection).size() >= 4;
}

bool DateBox::finishTyping() {
    if (!typing_)
        return true;
    typing_ = false;
    partJustCompleted_ = false;
    interpretText(); // a part cut short counts as shown
    const QDate typed = date();
    const Section part = currentSection();
    const bool refused = typed < earliest_ || typed > latest_;
    setDateRange(earliest_, latest_);
    if (!refused)
        return true;
    // The box shows its date again; the part being typed stays selected for another try.
    setDate(kept_);
    setSelectedSection(part);
    const bool late = typed > latest_;
    MsgBox(QStringLiteral("%1 cannot be chosen: the %2 date is %3.")
               .arg(QLocale::c().toString(typed, displayFormat()),
                    late ? QStringLiteral("latest") : QStringLiteral("earliest"),
                    QLocale::c().toString(late ? latest_ : earliest_, displayFormat())),
           vbExclamation, QStringLiteral("MESSAGE"));
    return false;
}

} // namespace platform
