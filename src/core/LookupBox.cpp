#include "core/LookupBox.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace kit {

LookupBox::LookupBox(QLineEdit& box, std::function<bool()> lookup, QAbstractButton* find)
    : box_(&box), lookup_(std::move(lookup)), find_(find) {}

bool LookupBox::lookUp() {
    if (lookup_()) {
        took();
        return true;
    }
    showHeld();
    return false;
}

void LookupBox::took() {
    holds_ = true;
    shown_ = box_ ? box_->text() : QString();
    findOn_ = find_ && find_->isEnabled();
}

void LookupBox::letGo() {
    holds_ = false;
    shown_.clear();
}

bool LookupBox::typedOver() const {
    return box_ && box_->text().trimmed() != shown_.trimmed();
}

bool LookupBox::settle() {
    if (!typedOver())
        return true;
    return lookUp();
}

bool LookupBox::keepTypedOver(const std::function<bool()>& others) {
    const bool typed = typedOver();
    const QString text = box_ ? box_->text() : QString();
    if (!others())
        return false;
    if (typed && box_)
        box_->setText(text);
    return true;
}

bool LookupBox::settleAfter(const std::function<bool()>& others) {
    return keepTypedOver(others) && settle();
}

void LookupBox::showHeld() {
    if (!box_ || !holds_)
        return;
    box_->setText(shown_);
    if (find_)
        find_->setEnabled(findOn_);
}

} // namespace kit
