#pragma once

#include <QPointer>
#include <QString>
#include <functional>

class QAbstractButton;
class QLineEdit;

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

} // namespace kit
