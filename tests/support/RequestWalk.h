#pragma once

// The random walk of a request window (ward request, out-patient request): what a pharmacist does
// on its lines, the working off of what is left before the save, and the check after each step.
// What each line and the total must come to is said by the pricing rules (PricingRules.h), from
// the item tables and what the walk itself did (the prices it typed, the rate in the options).
//
// A walk is dense in money: it posts in rounds (the window opened on the patient's requests, a
// round of steps, Save and Print; then new requests), and before each round it prices the items
// afresh at amounts whose rates and shares fall between centavos, stocks some by the thousand so
// that quantities of 100 and more are issued, and (ward) takes another senior-citizen rate. Each
// save is made in a session of its own (PostingSession), and every line it posts bears that
// session's stamps; the requests it serves are issued by it.

#include "platform/db/Recordset.h"
#include "support/ModalInterceptor.h"
#include "support/PostingStamps.h"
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
        StampRules stamps = {};        // what the window's lines take besides the session
    };

    // What a walk keeps from one round to the next: the session its saves are made in, and the
    // window's fill flag (a line without a barcode was filled from a code typed into it), which
    // the window keeps from one opening to the next.
    struct Rounds {
        PostingSession session;
        bool filled = false;
    };

    RequestWalk(RandomWalk& walk, RequestDriver& driver, TestDataFolder& folder, Rounds& rounds,
                Options options);

    // The steps of one round: the window's first lines before its save. A round is so many steps
    // long, the last one what is left: a replayed step list splits into the rounds it came from.
    static constexpr int kRoundSteps = 70;

    // One round as a test opens it: the window's driver, the walk's options, and the window's
    // Save and Print routine run when the button is disabled.
    struct Round {
        RequestDriver driver;
        Options options;
        std::function<void()> refused;
    };
    struct Walk {
        QString test;   // the walk's name on its summary line
        QString report; // the slip Save and Print prints
        // The patient's stock-card rows (saveAndPrint).
        std::function<db::Recordset()> posted;
        // Readies round `round` (its requests, prices and rate) and opens the window on it.
        std::function<Round(int round)> open;
    };
    // Walks `walk`'s steps (a few hundred, or what the environment or a replay says) in rounds:
    // each opened by `rounds.open`, walked, worked off and saved; then the money sweep and the
    // summary line.
    static void walkRounds(RandomWalk& walk, TestDataFolder& folder, ModalInterceptor& modals,
                           const PdfPrinter& printer, const Walk& rounds);
    // Prices each of `items` afresh for a round, in- and out-patient, drawn from amounts whose
    // rates and shares fall between centavos, and gives it a stock of a few or of thousands.
    static void priceRound(RandomWalk& walk, TestDataFolder& folder, const QStringList& items);
    // A quantity a station asks for: mostly a few, now and then 100 and more.
    static int requested(RandomWalk& walk);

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
    // read back by `posted` (the patient's stock-card rows in posting order: StockCardID, ItemID,
    // Quantity, Amount, Discount, DoctorID, RefNum, RequestNum and the stamps' columns), each
    // stamped by the save's session and issuing its request, and prints them line by line on the
    // slip `report` before the window closes. A save the window refuses names its refusal, is
    // worked off and tried again; the round ends with a posting or fails.
    void saveAndPrint(WalkMessages& boxes, const std::function<void()>& refused,
                      const std::function<db::Recordset()>& posted, const PdfPrinter& printer,
                      const QString& report);

private:
    int line() { return driver_.anyLine(walk_); }
    // The scanner or the keyboard in a line's code cell, and what the entry does to its price.
    void scan(int row, const QString& text);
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
    void compare(const QList<Expected>& shown, db::Recordset posted, qlonglong after,
                 const QString& doctor);
    // The request a posted line serves is issued by the save: its slip, moment and employee.
    void expectIssued(const QString& request, const QString& slip, const Stamps& session);
    void compareSlip(const QList<Expected>& shown, const QString& pdf);

    RandomWalk& walk_;
    RequestDriver& driver_;
    TestDataFolder& folder_;
    Rounds& rounds_;
    PostingSession& session_;
    Options options_;
    // The unit price a price change took on a line, until the line takes another item (a commit
    // of the quantity keeps it).
    QHash<int, pricing::Money> charged_;
    std::optional<QString> typedPrice_; // what the last price dialog was given
};

} // namespace support
