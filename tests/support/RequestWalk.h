#pragma once

// The random walk of a request window (ward request, out-patient request): what a pharmacist does
// on its lines, the working off of what is left before the save, and the check after each step.

#include "support/ModalInterceptor.h"
#include "support/RandomWalk.h"
#include "support/RequestDriver.h"

#include <functional>

namespace support {

class PdfPrinter;
class TestDataFolder;

class RequestWalk {
public:
    struct Options {
        QStringList codes;   // what a scanner or keyboard may give a code cell
        QStringList doctors; // requesting doctors to choose
        bool outPatientPrice = false;
        bool delayAndPrice = false;    // the window has Delay Request and the price dialog
        bool slipWithoutLines = false; // a save of marked lines alone still prints its slip
    };

    RequestWalk(RandomWalk& walk, RequestDriver& driver, TestDataFolder& folder, Options options)
        : walk_(walk), driver_(driver), folder_(folder), options_(std::move(options)) {}

    // The dialogs a step may open, each answered as the walk decides: over-stock, large quantity,
    // the pick list, "CODE NOT ACCEPTED" and the price dialog.
    void answerDialogs(ModalInterceptor& modals);
    // The steps drawn at random.
    QList<RandomWalk::Step> steps();
    // The statement of the window's lines: ready lines, total, editor.
    void check();
    // The rest of the request worked off, mostly, so that the save has lines to post: each line
    // scanned and issued, else delayed or cancelled; an inactive item cancelled.
    void workOff(WalkMessages& boxes);
    // Save and Print (`refused`: the window's routine, run when the button is disabled, as the
    // button would refuse it): it posts exactly the ready lines shown, read back by `posted`, and
    // prints them on the slip `report` before the window closes; a save that posts nothing leaves
    // the window open.
    void saveAndPrint(const std::function<void()>& refused,
                      const std::function<QList<CardLine>()>& posted, const PdfPrinter& printer,
                      const QString& report);

private:
    int line() { return driver_.anyLine(walk_); }
    bool mayMark() const;

    RandomWalk& walk_;
    RequestDriver& driver_;
    TestDataFolder& folder_;
    Options options_;
};

} // namespace support
