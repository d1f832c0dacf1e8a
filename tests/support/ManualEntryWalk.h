#pragma once

#include "support/EntryWindowDriver.h"
#include "support/ModalInterceptor.h"
#include "support/PostingStamps.h"
#include "support/PricingRules.h"
#include "support/RandomWalk.h"
#include "support/TestDataFolder.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace support {

class PdfPrinter;

// An item of the manual entry windows' walks. Each window's test adds them to its hospital: with
// and without a barcode, low stock, a regulated one, an inactive one, prices with cents.
struct WalkItem {
    QString code;
    QString barcode; // empty: none
    QString name;
    QString desc;
    double stock = 0;
    double priceIn = 0;
    double priceOut = 0;
    bool takesDiscount = true; // the employee discount
    bool inactive = false;
    bool regulated = false;

    QString description() const { return name + QStringLiteral(" ") + desc; }
    TestDataFolder::Item row(const QVariantMap& master = {}) const;
};
const QList<WalkItem>& walkItems();
// Adds the walk's items to a hospital (with `master` columns of the window's own).
void addWalkItems(TestDataFolder& folder, const QVariantMap& master = {});
// The type A rates the discount panels offer, in place of the hospital's.
void offerTypeARates(TestDataFolder& folder, const QList<double>& rates);

// The unit price a line of an item shows with a rate in use (none: the window's price column is
// not checked).
using ListPrice =
    std::function<std::optional<pricing::Money>(const pricing::ItemPrices&, double rate)>;
// A window's rule for a line of `quantity` of an item, at the unit price in use, with `rate` in
// use and the line discounted or not.
using LineRule = std::function<pricing::Line(const pricing::ItemPrices&, pricing::Money price,
                                             double quantity, double rate, bool discounted)>;
// The in-patient price of an item, whatever the rate; a line at its unit price, without discount.
std::optional<pricing::Money> inPatientPrice(const pricing::ItemPrices& item, double rate);
pricing::Line atPrice(const pricing::ItemPrices& item, pricing::Money price, double quantity,
                      double rate, bool discounted);

// The random walk of the manual entry windows (manual in-patient and out-patient posting,
// employee's medicines, outside medicines, unit dose): rounds of a patient taken, lines keyed
// and changed at random (codes, barcodes and names, dosages, quantities over the stock and the
// size limits, price changes, discounts, the doctor, cancelled lines), each round ended by a
// save or a print.
//
// Which lines are ready (complete) is the walk's rule of the window's kind (ReadyRules.h); the
// window's own test of each line must agree with it. What a ready line is, checked after every
// step: its code is an item's code as the item master
// writes it, and its description, stock and price are that item's; its amount is the window's
// pricing rule applied to the quantity shown at the price shown (and the discount shown); the
// totals are the sums of the ready lines. After the save the lines posted are exactly the ready
// lines shown (item, dosage, quantity, amount, discount, doctor, account), and the printed slip
// carries the same lines and total.
//
// Each save is made in a session of its own (PostingSession: another shift, now and then another
// employee, a later moment), and every line posted bears the stamps of that session and of the
// window's kind. A save that posts none of the ready lines names its refusal: one of the family's
// refusal messages, or the window's own, was shown.
//
// Each walk ends with its summary line (RandomWalk::finish) and a sweep of the money columns;
// PHARMACY_WALK_TRAIL=1 prints its whole trail as well. A test runs each case on a hospital of its
// own (a parameterised test over RandomWalk::seeds), so that a replay meets what its case met.
class ManualEntryWalk {
public:
    struct Window {
        // The walk's name on its summary line.
        QString test;
        EntryWindowDriver& driver;
        ListPrice listPrice;
        LineRule rule;
        // Requesting doctors to switch between (one with an S2 number, one without); none: the
        // window has no doctor.
        QStringList doctors = {};
        // The report the print prints, whose lines are read back; empty: none is read.
        QString slip = {};
        // Steps of the window's own (the unit dose's by-pass and discontinue).
        QList<RandomWalk::Step> more = {};
        // The window takes a line's item by its barcode (else by its code alone).
        bool barcodes = true;
        // How often a step types into a line's code, against the other steps' weights.
        int codeWeight = 6;
        // The window looks its patient up again with lines in the grid (none: it opens on
        // its patient).
        bool patientAgain = true;
        // What the window's lines are stamped with besides the session, and where its table
        // keeps the stamps.
        StampRules stamps = {};
        StampColumns stampColumns = {};
        // The messages by which the window refuses a save, besides the family's (refusals()).
        QStringList refusals = {};
    };

    // The messages by which every manual window refuses a save: the posting checks'
    // (postingRefusals) and a code no longer on file.
    static QStringList refusals();

    ManualEntryWalk(RandomWalk& walk, ModalInterceptor& modals, PdfPrinter& printer,
                    TestDataFolder& folder, Window window);

    // Walks `count` steps and ends with the summary line. False once the test failed (the trail
    // is printed).
    bool run(int count);

    // The ready-line statement on the window as it stands.
    void check();

    // A row of the grid a step works on: mostly the first lines, now and then any.
    int anyRow();
    // Mostly (85 in 100) a row whose line `wanted` takes, while there is one; else `otherwise`.
    int rowWhere(const std::function<bool(const ShownLine&)>& wanted,
                 const std::function<int()>& otherwise);
    // Mostly a row that holds an item.
    int itemRow();
    // Mostly a row that holds an item and a quantity: one whose price can be changed.
    int pricedRow();

private:
    QList<RandomWalk::Step> steps();
    void answerDialogs();
    // Saves or prints and compares what was posted and printed with the ready lines shown.
    void finish();
    void checkSlip(const QStringList& slips, const QList<ShownLine>& posted);
    const WalkItem* item(const QString& code) const;
    // The window's rule applied to a line as it shows it, at the price the walk gave it.
    pricing::Line priced(const ShownLine& line);
    // The unit price a line is charged: the one the walk's price change took, else the item's.
    std::optional<pricing::Money> price(const ShownLine& line);
    const pricing::ItemPrices& prices(const QString& code);
    void readStock();
    // Line `row` is complete by the window's rule of a complete line.
    bool complete(int row) const;
    // Before a save, now and then the lines that want a dosage or a quantity are given one.
    void completeLines();
    QString fingerprint() const;

    RandomWalk& walk_;
    ModalInterceptor& modals_;
    PdfPrinter& printer_;
    TestDataFolder& folder_;
    Window w_;
    EntryWindowDriver& driver_;
    WalkMessages messages_;
    PostingSession session_;
    // The rate the walk put in use (applied, typed), and the price changed on a line.
    double rate_ = 0;
    QHash<int, pricing::Money> changedPrice_;
    // Quantities past what a line holds typed, and those refused with the word.
    int pastBound_ = 0;
    int pastBoundRefused_ = 0;
    // The price the last price dialog was given, and the line's price it was shown.
    std::optional<QString> typedPrice_;
    QHash<QString, pricing::ItemPrices> prices_;
    QHash<QString, double> stock_;
};

} // namespace support
