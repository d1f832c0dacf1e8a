/*
 * Shared helpers for entry dialogs. FirstShow places a dialog and runs its load on the first show
 * that the program makes. The file also holds error display, twips-to-pixel rounding, fixed-size
 * entry windows and the unsaved-entry exit prompt. PatientHeader collects a frame's numbered
 * patient labels, styles them and fills them from a patient record. Line edits can be made to
 * upper-case their text, either after each edit or through a validator.
 */
#include "core/WindowKit.h"

#include "core/DialogArt.h"
#include "core/PostingChecks.h"

#include "platform/MsgBox.h"
#include "suite/PatientComponent.h"

#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>
#include <QWidget>
#include <cmath>

namespace kit {
namespace {

// Watches its dialog's Show events and runs the load at the first the program makes.
class FirstShow : public QObject {
public:
    // The filter is parented to the dialog, so it is deleted with it.
    FirstShow(QDialog& dialog, Placement placement, std::function<void()> load)
        : QObject(&dialog), dialog_(dialog), placement_(placement), load_(std::move(load)) {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Shows from the window system (spontaneous) are ignored. The filter removes itself on the
        // first program show, so placement and load run only once.
        if (watched == &dialog_ && event->type() == QEvent::Show && !event->spontaneous()) {
            dialog_.removeEventFilter(this);
            place();
            if (load_)
                load_();
        }
        // Returning false lets the Show event reach the dialog as usual.
        return false;
    }

private:
    void place() {
        switch (placement_) {
        case Placement::AsIs:
            break;
        case Placement::CentreOnScreen:
            dialogart::centreOnScreen(dialog_);
            break;
        case Placement::CentreOnOwner:
            dialogart::centreOnOwner(dialog_);
            break;
        }
    }

    QDialog& dialog_;
    Placement placement_;
    std::function<void()> load_;
};

} // namespace

void showFailure(const platform::AppError& error) {
    platform::MsgBox(error.description());
}

void loadOnFirstShow(QDialog& dialog, Placement placement, std::function<void()> load) {
    new FirstShow(dialog, placement, std::move(load));
}

int tw(double twips) {
    // Rounds to the nearest pixel, with halves going away from zero.
    return int(std::lround(twips / kTwipsPerPixel));
}

int wholeTwips(double twips) {
    return int(std::lround(twips));
}

void fixEntryWindow(QDialog& window) {
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Fixes the window at its current size, so it must be sized before this is called.
    window.setFixedSize(window.size());
}

bool mayLeave(bool unsaved, int icon) {
    // When there is nothing unsaved this returns true without asking. The icon is OR-ed into the
    // Yes/No buttons.
    return !unsaved ||
           platform::MsgBox(QStringLiteral("You have unsaved entry.  Do you wish to exit?"),
                            platform::vbYesNo | icon) == platform::vbYes;
}

PatientHeader::PatientHeader(QWidget& frame, const QString& more) {
    // Collects lblPatInfo_0, _1 and so on, stopping at the first missing index; labels after a gap
    // are not collected.
    for (int index = 0;; ++index) {
        auto* label = frame.findChild<QLabel*>(QStringLiteral("lblPatInfo_%1").arg(index));
        if (!label)
            break;
        labels_ << label;
    }
    frame.setStyleSheet(
        QStringLiteral("QLabel[objectName^=\"lblPatInfo\"] { background: white; "
                       "border: 1px solid #a9b4c2; padding: 1px 4px; "
                       "min-height: 18px; }"
                       "QLabel#lblPatInfo_6 { font-weight: bold; color: #0b3d91; }") +
        more);
}

QLabel* PatientHeader::label(int index) const {
    // An index out of range gives nullptr, so show() skips labels the frame lacks.
    return index >= 0 && index < labels_.size() ? labels_.at(index) : nullptr;
}

void PatientHeader::clear() const {
    for (QLabel* label : labels_)
        label->clear();
}

void PatientHeader::showAdmission(const suite::PatientComponent& p, const QString& slip) const {
    const QString blank = QStringLiteral(" ");
    // Every text is prefixed with a space. Label 6 is not written here.
    const auto show = [&](int index, const QString& text) {
        if (QLabel* shown = label(index))
            shown->setText(blank + text);
    };
    show(0, p.HospitalNumber);
    show(1, p.StationID + QStringLiteral(" - ") + p.Station);
    show(2, p.PatientName);
    // The attending doctor in the form the doctor lookup writes a doctor in, over the same label.
    if (QLabel* doctor = label(3))
        doctor->setText(p.Doctor.isEmpty() ? blank : mdlMain::kDoctorNamePrefix + p.Doctor);
    show(4, p.RoomNumber + QStringLiteral(" (") + p.StationID + QStringLiteral(")"));
    show(5, slip);
    show(7, p.Company);
    show(8, p.Age);
    // Only the first character of the sex is shown.
    show(9, p.Sex.left(1));
}

void upperCaseAsTyped(QLineEdit& box) {
    // textEdited fires only for user edits, not for setText, so the setText inside does not
    // trigger this again. The cursor is restored because setText moves it to the end.
    QObject::connect(&box, &QLineEdit::textEdited, &box, [&box](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int cursor = box.cursorPosition();
        box.setText(upper);
        box.setCursorPosition(cursor);
    });
}

namespace {

class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    // Upper-cases the input in place and always accepts it, so nothing typed is refused.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

void upperCaseBeforeChange(QLineEdit& box) {
    // The validator is parented to the box and is deleted with it.
    box.setValidator(new UpperCase(&box));
}

} // namespace kit
