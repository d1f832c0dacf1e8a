#pragma once

#include <QDate>
#include <QDateEdit>

namespace platform {

// A date box that takes a typed date as a person types it, with a calendar pop-up whose range a
// person can see.
//
// A click on a part of the date (month, day, year) selects that part; Home selects the month,
// End the year, Tab and Shift+Tab the next and previous part. Digits replace the selected part
// and move on to the next when it is complete, so that 12142025 typed from the month gives
// 12/14/2025; a separator or Tab typed right after a complete part is skipped (12/14/2025 and
// 12 Tab 14 Tab 2025 give the same). While a date is being typed its parts may pass through days
// outside the range (the month before the year); the date is judged once its year is typed or
// the typing stops (Enter or another key, leaving the box): a date outside the range is refused
// with a word and the box keeps the date it had. Esc drops what was typed. The calendar draws
// the days it will not take as disabled.
class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void startTyping();
    // Ends the typing: true when the typed date stands, false when it was refused (the box then
    // shows the date it had and says why).
    bool finishTyping();
    void cancelTyping();
    bool typedWhole() const;

    bool typing_ = false;
    bool partJustCompleted_ = false; // the typing moved on by itself: a separator now is skipped
    QDate kept_;                     // the date before the typing
    QDate earliest_;                 // the range while the typing has it opened
    QDate latest_;
};

} // namespace platform
