#include "core/LookupBox.h"

#include "core/entrygrid/EntryGrid.h"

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

DoctorBox::DoctorBox(QLineEdit& box, Lookup lookup)
    : box_(box, [lookup] { return lookup(mdlMain::DoctorLookup::BeforeAction); }),
      lookup_(std::move(lookup)) {
    box_.took();
}

void DoctorBox::enter() {
    if (lookup_(mdlMain::DoctorLookup::AtEnter))
        box_.took();
}

bool followDoctorLookup(bool taken, mdlMain::DoctorLookup when, QLineEdit& doctorBox,
                        EntryGrid& grid, QWidget* s2Frame, QLineEdit* s2) {
    if (taken)
        grid.SetGridFocus();
    else if (doctorBox.isEnabled())
        doctorBox.setFocus();
    if (taken || when == mdlMain::DoctorLookup::AtEnter)
        mdlMain::ShowS2NumberEntry(doctorBox.text().trimmed(), s2Frame, s2);
    return taken;
}

} // namespace kit
