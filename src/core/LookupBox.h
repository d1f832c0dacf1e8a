#pragma once

#include "core/PostingChecks.h"

#include <QPointer>
#include <QString>
#include <functional>

class EntryGrid;
class QAbstractButton;
class QLineEdit;
class QWidget;

namespace kit {

// A box in which the user names what a window works on (a patient, an employee's account, a
// receipt, a dispenser, a drug) and looks it up with Enter or the button beside it. The window
// holds what the last accepted lookup took, and the box shows it, or text typed over it since.
//
// Whatever acts acts on what the box shows: before a window saves, prints or generates it calls
// settle(), which looks text typed over the box up as Enter would; the action goes on only when
// that lookup took it. A lookup that takes nothing leaves the window holding what it held, and the
// box shows that again: a refused or unknown number never stands beside what the window acts on.
class LookupBox {
public:
    LookupBox() = default;
    // `lookup` is what Enter runs: true when it took what the box names. `find`, the button
    // beside the box, is as the accepted lookup left it whenever the box shows what it took.
    LookupBox(QLineEdit& box, std::function<bool()> lookup, QAbstractButton* find = nullptr);

    // The lookup, as Enter runs it. Taken, the box's text is what the window holds; not taken,
    // the box shows what the window still holds (text typed with nothing held stays).
    bool lookUp();
    // The window took what the box now shows, by a lookup of its own (one given at opening).
    void took();
    // The window holds nothing any more (it was emptied); the box keeps its text.
    void letGo();

    bool holds() const { return holds_; }
    // The box shows other text than what the window holds (blanks around it aside).
    bool typedOver() const;
    // Before an action: true when the box shows what the window holds, once text typed over it
    // was looked up as Enter would; false when that lookup took nothing (it said why).
    bool settle();
    // The window's other lookups may write this box (a patient's lookup writes their doctor and
    // account): `others` runs them (false when one took nothing), and text typed over this box
    // before is put back as it was typed, never lost under what they wrote.
    bool keepTypedOver(const std::function<bool()>& others);
    // settle() after the others: keepTypedOver(others), then this box.
    bool settleAfter(const std::function<bool()>& others);
    // The box shows what the window holds again, text typed over it gone (for an action that
    // refuses the typed text without looking it up); nothing changes while the window holds
    // nothing.
    void showHeld();

private:
    QPointer<QLineEdit> box_;
    std::function<bool()> lookup_;
    QPointer<QAbstractButton> find_;
    QString shown_; // what the window holds, as the box showed it
    bool holds_ = false;
    bool findOn_ = false; // the find button as the accepted lookup left it
};

// The outside doctor's S2 entry of a window that has one: the frame that shows it and the box the
// prescription's S2 number is typed into.
struct S2Entry {
    QWidget* frame = nullptr;
    QLineEdit* box = nullptr;
};

// The requesting doctor's box: a LookupBox over the window's doctor lookup, which runs at Enter
// in the box (or its button) and, before an action, on a code typed over the box and not looked
// up. What the box shows at construction is what the window holds.
//
// The S2 entry follows the doctor the window holds: whenever the window takes a doctor (a lookup
// that took one, or a doctor the window wrote into the box itself from a patient's record, or an
// emptied box), the entry is emptied and shows for the outside doctor alone, so that no S2 number
// typed for one prescriber stands beside another. A code the lookup refused leaves the doctor held,
// and with it the S2 entry as it was.
class DoctorBox {
public:
    // True when the lookup took a doctor (before an action: or none named).
    using Lookup = std::function<bool(mdlMain::DoctorLookup)>;

    DoctorBox() = default;
    DoctorBox(QLineEdit& box, Lookup lookup, S2Entry s2 = {});

    // Enter in the box or its button: a doctor taken is what the window holds; a code refused
    // stays in the box to be put right.
    void enter();
    // The window holds the doctor the box now shows (it wrote it there, or emptied the box).
    void took();
    void letGo() { box_.letGo(); }
    bool settle() { return box_.settle(); }
    bool settleAfter(const std::function<bool()>& others) { return box_.settleAfter(others); }

private:
    LookupBox box_;
    Lookup lookup_;
    QPointer<QLineEdit> doctor_;
    QPointer<QWidget> s2Frame_;
    QPointer<QLineEdit> s2Box_;
};

// After a doctor lookup that took a doctor or not (`taken`, returned): taken, the lines go on;
// not, the doctor box keeps the focus.
bool followDoctorLookup(bool taken, QLineEdit& doctorBox, EntryGrid& grid);

} // namespace kit
