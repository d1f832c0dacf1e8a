#pragma once

#include <QDate>
#include <QDateEdit>

namespace platform {

// A date box with a calendar pop-up whose range a person can see: a date typed outside the range
// is refused with a word and the box keeps the date it had, where the plain box would silently
// take what was typed before the refused digit (12/01 for a 14 typed after the latest day, 13);
// the calendar draws the days it will not take as disabled.
class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    mutable QDate refused_; // a whole date typed outside the range, during one key
};

} // namespace platform
