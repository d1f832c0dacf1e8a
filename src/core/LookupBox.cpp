/*
 * LookupBox remembers what the last accepted lookup left in its line edit, the text and the find
 * button's enabled state, and puts that back when a later lookup takes nothing. settle() runs the
 * lookup only when the text differs from what is held. keepTypedOver() saves typed text across the
 * window's other lookups. DoctorBox wraps a LookupBox whose lookup, when it takes a doctor, also
 * resets the S2 entry through followDoctor; enter() and took() do the same for Enter lookups and
 * for doctors the window writes itself.
 */
#include "core/LookupBox.h"

#include "core/entrygrid/EntryGrid.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace kit {

LookupBox::LookupBox(QLineEdit& box, std::function<bool()> lookup, QAbstractButton* find)
    : box_(&box), lookup_(std::move(lookup)), find_(find) {}

// A refusal calls showHeld(), which restores nothing while nothing is held, so text typed into an
// empty window stays.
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
    // The button's state is recorded only while a button was given; without one, findOn_ stays
    // false.
    shown_ = box_ ? box_->text() : QString();
    findOn_ = find_ && find_->isEnabled();
}

void LookupBox::letGo() {
    holds_ = false;
    shown_.clear();
}

bool LookupBox::typedOver() const {
    // Surrounding blanks are ignored, so " 123 " is not typed over a held "123"; once the box is
    // gone, nothing counts as typed over.
    return box_ && box_->text().trimmed() != shown_.trimmed();
}

bool LookupBox::settle() {
    if (!typedOver())
        return true;
    return lookUp();
}

bool LookupBox::keepTypedOver(const std::function<bool()>& others) {
    // Both values are read before `others` runs, because those lookups may overwrite this box;
    // when one fails, the typed text is not put back.
    const bool typed = typedOver();
    const QString text = box_ ? box_->text() : QString();
    if (!others())
        return false;
    if (typed && box_)
        box_->setText(text);
    return true;
}

bool LookupBox::settleAfter(const std::function<bool()>& others) {
    // The && means this box is looked up only when every other lookup took.
    return keepTypedOver(others) && settle();
}

void LookupBox::showHeld() {
    if (!box_ || !holds_)
        return;
    box_->setText(shown_);
    if (find_)
        find_->setEnabled(findOn_);
}

namespace {

// The S2 entry as the doctor the box shows leaves it: emptied, shown for the outside doctor.
void followDoctor(const QLineEdit* doctor, QWidget* frame, QLineEdit* s2) {
    if (doctor && (frame || s2))
        mdlMain::ShowS2NumberEntry(doctor->text().trimmed(), frame, s2);
}

} // namespace

DoctorBox::DoctorBox(QLineEdit& box, Lookup lookup, S2Entry s2)
    : box_(box,
           [lookup, doctor = QPointer<QLineEdit>(&box), frame = QPointer<QWidget>(s2.frame),
            s2Box = QPointer<QLineEdit>(s2.box)] {
               const bool taken = lookup(mdlMain::DoctorLookup::BeforeAction);
               if (taken)
                   followDoctor(doctor, frame, s2Box);
               return taken;
           }),
      lookup_(std::move(lookup)), doctor_(&box), s2Frame_(s2.frame), s2Box_(s2.box) {
    // Only the held text is recorded here; the S2 entry is left as it stands at construction.
    box_.took();
}

void DoctorBox::enter() {
    if (lookup_(mdlMain::DoctorLookup::AtEnter))
        took();
}

void DoctorBox::took() {
    box_.took();
    followDoctor(doctor_, s2Frame_, s2Box_);
}

bool followDoctorLookup(bool taken, QLineEdit& doctorBox, EntryGrid& grid) {
    if (taken)
        grid.SetGridFocus();
    else if (doctorBox.isEnabled())
        doctorBox.setFocus();
    return taken;
}

} // namespace kit
