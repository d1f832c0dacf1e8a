#pragma once

// A random history of one hospital's postings, made through the program's own windows as a
// pharmacist makes them, for the tests that hold what reads postings back (the posted lists, the
// printed lists, the reprints, the cash lists, the reports) against the stock card: charges of
// admissions (manual and ward requests with the S.C. mark), of out-patient visits (with the type A
// discount) and of an employee (with the employee rate), at amounts from 0.01 to 99,999.99 and
// quantities with a part of a unit now and then, so that totals pass 1,000 and 100,000; returns
// and corrections of them (now and then of the dearest line, so that they pass 1,000 too); the
// senior flag of a patient set and cleared in the posted lists; cash assessments, paid at the
// cashier, sold and replaced (now and then by the dearest item the receipt pays for).
//
// Each step is drawn from the walk's seed and posts through the real window with its keyboard,
// buttons and dialogs; a step that posts nothing, or a box the program shows that the step did not
// ask for (a refusal, an error), fails the test with the walk's trail.

#include "platform/Money.h"
#include "support/ModalInterceptor.h"
#include "support/RandomWalk.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace support {

class EntryWindowDriver;
class TestDataFolder;

class PostingHistory {
public:
    PostingHistory(RandomWalk& walk, TestDataFolder& folder, ModalInterceptor& modals);
    ~PostingHistory();
    PostingHistory(const PostingHistory&) = delete;
    PostingHistory& operator=(const PostingHistory&) = delete;

    // The history's items (prices drawn from the seed), patients, doctors and discount rates on
    // the hospital.
    void prepare();
    // Runs `count` steps drawn at random; false once the test has a failure (the trail printed).
    bool run(int count);

    // What the history did.
    struct Tally {
        int postings = 0;    // charges, cash sales and replacements posted
        int returns = 0;     // credit memos posted
        int corrections = 0; // adjustment slips posted
        int flags = 0;       // senior flags set or cleared
        int assessments = 0; // cash assessments saved
        int payments = 0;    // assessments paid at the cashier
        int sales = 0;       // cash sales posted
        int replacements = 0;
    };
    const Tally& tally() const { return tally_; }

    // Who the history posts to.
    static const QStringList& admissions();
    static const QStringList& visits();
    static QString employeeVisit();
    static QString employeeHospitalNumber();
    static QString employeeName();
    // The room of each admission, as the cash sale names it.
    static QString roomOf(const QString& admission);

    // The boxes shown since the last call that no step asked for (the readers' too: the history's
    // answers stay in place after it).
    QStringList takeUnexpected();

private:
    // One step of each kind; each returns the few words the trail keeps.
    QString chargeInPatient();
    QString wardRequest();
    QString chargeOutPatient();
    QString chargeEmployee();
    QString credit(int kind);
    QString seniorFlag();
    QString assess();
    QString pay();
    QString sell();
    QString replace();

    // The items of a line or two or three, each at a quantity whose amount stays within
    // 99,999.99, never one item twice; with `partsOfUnits`, now and then a half unit more.
    struct Pick {
        QString item;
        double quantity = 1;
    };
    QList<Pick> lines(int most = 3, bool partsOfUnits = false);
    // Types `picks` on the entry window's first lines, each with `dosage`; the trail's words.
    static QStringList typeLines(EntryWindowDriver& driver, const QList<Pick>& picks,
                                 const QString& dosage);
    // The stock card's lines so far, to tell what a step posted.
    int cardLines();
    // Fails the test where a step showed a box it did not ask for, or posted nothing.
    void stepDone(const QString& what, int cardBefore, int atLeast = 1);
    void answerDialogs();

    RandomWalk& walk_;
    TestDataFolder& folder_;
    ModalInterceptor& modals_;
    std::unique_ptr<WalkMessages> messages_;
    // Questions the step under way expects, each answered Yes; any other box is a failure.
    QStringList asked_;
    QList<platform::MessageBoxCall> unexpected_;
    QStringList items_;
    // The higher of each item's two prices, which bounds a line's quantity.
    QHash<QString, platform::Money> priceIn_;
    // What the history charged and has left to credit, line by line.
    struct Charge {
        QString patient, slip, item;
        double left = 0;
    };
    QList<Charge> charges_;
    QStringList unpaid_;     // walk-in assessments not yet paid
    QStringList receipts_;   // cash sales' receipts not yet replaced
    qlonglong lastCard_ = 0; // the last stock-card row read
    int nextRequest_ = 0;
    int nextReceipt_ = 0;
    Tally tally_;
};

} // namespace support
