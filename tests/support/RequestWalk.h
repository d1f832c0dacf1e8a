#pragma once

// The random walk of a request window (ward request, out-patient request): what a pharmacist does
// on its lines, the working off of what is left before the save, and the check after each step.
// What each line and the total must come to is said by the pricing rules (PricingRules.h), from
// the item tables and what the walk itself did (the prices it typed, the rate in the options).

#include "platform/db/Recordset.h"
#include "support/ModalInterceptor.h"
#include "support/PricingRules.h"
#include "support/RandomWalk.h"
#include "support/RequestDriver.h"

#include <QHash>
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
        double seniorRate = 0;         // the rate an S.C. mark takes off a line
    };

    RequestWalk(RandomWalk& walk, RequestDriver& driver, TestDataFolder& folder, Options options);

    // The dialogs a step may open, each answered as the walk decides: over-stock, large quantity,
    // the pick list, "CODE NOT ACCEPTED" and the price dialog.
    void answerDialogs(ModalInterceptor& modals);
    // The steps drawn at random.
    QList<RandomWalk::Step> steps();
    // The statement of the window's lines: each ready line's item, price and amount by the pricing
    // rules, the total the sum of the lines, the editor.
    void check();
    // The rest of the request worked off, mostly, so that the save has lines to post: each line
    // scanned and issued a whole quantity within its stock, else delayed or cancelled; an inactive
    // item cancelled.
    void workOff(WalkMessages& boxes);
    // Save and Print (`refused`: the window's routine, run when the button is disabled, as the
    // button would refuse it): it posts exactly the ready lines at the amounts the rules give,
    // read back by `posted` (ItemID, Quantity, Amount, Discount, DoctorID in posting order), and
    // prints them line by line on the slip `report` before the window closes. A save the window
    // refuses is worked off and tried again; the walk ends with a posting or fails.
    void saveAndPrint(WalkMessages& boxes, const std::function<void()>& refused,
                      const std::function<db::Recordset()>& posted, const PdfPrinter& printer,
                      const QString& report);

private:
    int line() { return driver_.anyLine(walk_); }
    int waitingLine();
    int unscannedLine();
    bool mayMark() const;
    // The issued quantity is a whole number of units, as the save takes it.
    bool wholeQuantity(int row) const;
    int readyLines() const;
    QString describe() const;
    // What the window shows a step can change: every cell, the total and the doctor.
    QString fingerprint() const;
    // A ready line as the rules price it.
    struct Expected {
        int row = 0;
        QString item;
        double quantity = 0;
        pricing::Line line;
    };
    QList<Expected> expectedLines();
    // The price a line is charged: the one the walk's price change took, else the item's.
    pricing::Money listPrice(const pricing::ItemPrices& item) const;
    void repriced(int row) { charged_.remove(row); }
    void compare(const QList<Expected>& shown, db::Recordset posted, const QString& doctor);
    void compareSlip(const QList<Expected>& shown, const QString& pdf);

    RandomWalk& walk_;
    RequestDriver& driver_;
    TestDataFolder& folder_;
    Options options_;
    // The unit price a price change took on a line, until the line takes another item (a commit
    // of the quantity keeps it).
    QHash<int, pricing::Money> charged_;
    std::optional<QString> typedPrice_; // what the last price dialog was given
};

} // namespace support
