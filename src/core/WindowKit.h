#pragma once

#include "platform/AppError.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

class QDialog;
class QLabel;
class QLineEdit;
class QWidget;

namespace suite {
class PatientComponent;
}

// What every window of the program does the same way: its handlers' failures, its load at the
// first showing, its measures in twips and the look of the entry windows' patient header.
namespace kit {

// --- handlers -----------------------------------------------------------------------------------

// Shows a failure the way the windows do: its description in a plain message box.
void showFailure(const platform::AppError& error);

// A handler that shows its failure instead of passing it on: the action stops there and the
// window keeps what it holds. Connect it: `connect(button, &QPushButton::clicked, this,
// kit::guarded([this] { cmdSave_Click(); }))`.
template <typename Handler> [[nodiscard]] auto guarded(Handler handler) {
    return [handler = std::move(handler)](auto&&...) {
        try {
            handler();
        } catch (const platform::AppError& error) {
            showFailure(error);
        }
    };
}

// Runs a handler at once the same way.
template <typename Handler> void runGuarded(Handler handler) {
    guarded(std::move(handler))();
}

// --- the load of a fixed dialog -----------------------------------------------------------------

enum class Placement {
    AsIs,           // where the window system puts it
    CentreOnScreen, // in the middle of its screen
    CentreOnOwner,  // in the middle of its owner, or of the screen without one
};

// Runs `load` when the dialog is first shown by the program (a showing the window system makes
// by itself, such as a restore, does not count), after placing the dialog. Call it once, in the
// dialog's constructor; the dialog needs no showEvent of its own for it.
void loadOnFirstShow(QDialog& dialog, Placement placement, std::function<void()> load);

// --- twips --------------------------------------------------------------------------------------

// The system lays its windows out in twips; the screen has 15 of them to a pixel.
inline constexpr int kTwipsPerPixel = 15;
// Twips as pixels, to the nearest pixel.
int tw(double twips);
// A computed measure in whole twips, to the nearest.
int wholeTwips(double twips);

// --- the entry windows ------------------------------------------------------------------------

// An entry window's frame: a dialog of fixed size with a title and a close box, nothing to
// minimise or maximise. Call it once its layout is set up.
void fixEntryWindow(QDialog& window);

// The letters typed into a search box become capitals as they are typed.
void upperCaseAsTyped(QLineEdit& box);
// The same before the box's text changes: a search run at every change sees the capitals only.
void upperCaseBeforeChange(QLineEdit& box);

// Leaving an entry window that holds unsaved entries asks "You have unsaved entry.  Do you wish
// to exit?" (Yes/No with the window's icon). True when the window may close: nothing is unsaved,
// or the answer was Yes.
bool mayLeave(bool unsaved, int icon);

// The patient header of an entry window: the labels lblPatInfo_0, lblPatInfo_1, … inside its
// frame, in index order, with the entry windows' look (white framed boxes, the total
// lblPatInfo_6 in bold blue). `more` adds the window's own style rules.
class PatientHeader {
public:
    PatientHeader() = default;
    explicit PatientHeader(QWidget& frame, const QString& more = {});

    // The label of that index; nullptr outside the header.
    QLabel* label(int index) const;
    int count() const { return int(labels_.size()); }
    void clear() const;
    // The admission the patient component holds, each value after one blank: 0 hospital number,
    // 1 station and its name, 2 patient, 3 attending doctor (after " DR. ", as a doctor lookup
    // shows one), 4 room and station, 7 charge account, 8 age, 9 sex initial; 5 the slip number
    // given.
    void showAdmission(const suite::PatientComponent& patient, const QString& slip) const;

private:
    QList<QLabel*> labels_;
};

} // namespace kit
