#include "support/RequestWalk.h"

#include "core/frmMessageBoxBarCode.h"
#include "support/PdfPrinter.h"
#include "support/TestDataFolder.h"

#include <QAbstractButton>
#include <gtest/gtest.h>

namespace support {

using namespace requests;

void RequestWalk::answerDialogs(ModalInterceptor& modals) {
    answerEntryDialogs(modals, walk_, driver_, options_.codes);
    modals.on<frmMessageBoxBarCode>([this](frmMessageBoxBarCode& d) {
        const QString button =
            walk_.pick(QStringList{"cmdChange", "cmdCancel", "cmdRetry", "Command1"});
        walk_.note(QStringLiteral("   CODE NOT ACCEPTED: %1").arg(button));
        d.show();
        d.findChild<QAbstractButton*>(button)->click();
        return d.result();
    });
    if (options_.delayAndPrice)
        answerPriceDialog(modals, walk_);
}

QList<RandomWalk::Step> RequestWalk::steps() {
    const QStringList quantities = {"0",  "1",  "2",   "3",   "5",     "10",
                                    "40", "60", "120", "2.5", "3 TABS"};
    QList<RandomWalk::Step> out = {
        {"scan its label", 8,
         [this] {
             const int r = line();
             const QString label = driver_.label(r);
             driver_.scan(r, label);
             return QStringLiteral("line %1: %2").arg(r).arg(label);
         }},
        {"scan another label", 3,
         [this] {
             const int r = line();
             const QString text = walk_.pick(options_.codes);
             driver_.scan(r, text);
             return QStringLiteral("line %1: %2").arg(r).arg(text);
         }},
        {"issue", 8,
         [this, quantities] {
             const int r = line();
             const QString q = walk_.pick(quantities);
             driver_.issue(r, q);
             return QStringLiteral("line %1: %2").arg(r).arg(q);
         }},
        {"dosage", 1,
         [this] {
             const int r = line();
             const QString dosage = walk_.pick(QStringList{"BID", "OD", "ZZZ"});
             driver_.setDosage(r, dosage);
             return QStringLiteral("line %1: %2").arg(r).arg(dosage);
         }},
        {"S.C. discount", 3,
         [this] {
             const int r = line();
             driver_.toggleDiscount(r);
             return QStringLiteral("line %1").arg(r);
         }},
        {"cancel", 1,
         [this] {
             const int r = line();
             if (!mayMark())
                 return QStringLiteral("line %1 (half the lines are marked: not)").arg(r);
             driver_.cancel(r);
             return QStringLiteral("line %1").arg(r);
         }},
        {"doctor", 1,
         [this] {
             const QString code = walk_.pick(options_.doctors);
             driver_.setDoctor(code);
             return code;
         }},
        movingKeyStep(walk_, driver_),
    };
    if (options_.delayAndPrice) {
        out.append({"price change", 2, [this] {
                        const int r = line();
                        driver_.changePrice(r);
                        return QStringLiteral("line %1").arg(r);
                    }});
        out.append(
            {"delay", 1, [this] {
                 const int r = line();
                 if (!mayMark())
                     return QStringLiteral("line %1 (half the lines are marked: not)").arg(r);
                 driver_.delay(r);
                 return QStringLiteral("line %1").arg(r);
             }});
    }
    return out;
}

// A mark cannot be taken back: the walk marks at most half the lines, so that the save has
// lines to post.
bool RequestWalk::mayMark() const {
    int marked = 0;
    for (int r = 1; r <= driver_.lines(); ++r)
        marked += driver_.marked(r) ? 1 : 0;
    return 2 * (marked + 1) <= driver_.lines();
}

void RequestWalk::check() {
    expectReadyLines(folder_, driver_.entry(), driver_.rules(options_.outPatientPrice));
    expectTotalOfLines(driver_.entry(), colAmount, driver_.total());
    expectEditorShowsItsCell(driver_.entry(), driver_.given());
}

void RequestWalk::workOff(WalkMessages& boxes) {
    walk_.note("work the rest off");
    boxes.setChooser([](const platform::MessageBoxCall&) { return int(platform::vbYes); });
    if (walk_.chance(80))
        driver_.setDoctor(options_.doctors.first());
    for (int r = 1; r <= driver_.lines(); ++r) {
        if (itemFacts(folder_, driver_.cell(r, colCode)).inactive &&
            driver_.cell(r, colDosage) != LineMarkers::CANCELLED) {
            walk_.note(QStringLiteral("  cancel line %1").arg(r));
            driver_.cancel(r);
            continue;
        }
        if (driver_.ready(r) || driver_.marked(r))
            continue;
        const QString label = driver_.label(r);
        walk_.note(QStringLiteral("  scan line %1: %2").arg(r).arg(label));
        driver_.scan(r, label);
        if (driver_.cell(r, colDosage).trimmed().isEmpty()) {
            walk_.note(QStringLiteral("  dosage of line %1").arg(r));
            driver_.setDosage(r, "OD");
        }
        if (!driver_.ready(r)) {
            const QString q = QString::number(qBound(1.0, driver_.entry().Value(r, colStock), 5.0));
            walk_.note(QStringLiteral("  issue line %1: %2").arg(r).arg(q));
            driver_.issue(r, q);
        }
        if (!driver_.ready(r) && walk_.chance(90)) {
            const bool delay = options_.delayAndPrice && walk_.chance(50);
            walk_.note(QStringLiteral("  %1 line %2").arg(delay ? "delay" : "cancel").arg(r));
            delay ? driver_.delay(r) : driver_.cancel(r);
        }
        check();
    }
    // The questions of the save are mostly answered Yes.
    boxes.setChooser([this](const platform::MessageBoxCall&) {
        return int(walk_.chance(85) ? platform::vbYes : platform::vbNo);
    });
}

void RequestWalk::saveAndPrint(const std::function<void()>& refused,
                               const std::function<QList<CardLine>()>& posted,
                               const PdfPrinter& printer, const QString& report) {
    const QList<CardLine> shown = driver_.readyLines();
    const QString total = driver_.total();
    walk_.note("Save and Print");
    auto* button = driver_.window().findChild<QAbstractButton*>(QStringLiteral("cmdPrintSave"));
    if (button && button->isEnabled())
        driver_.click("cmdPrintSave");
    else
        refused();
    const QList<CardLine> took = posted();
    if (driver_.window().isVisible()) {
        EXPECT_TRUE(took.isEmpty()) << "the window stayed open after posting";
        return;
    }
    const QStringList slips = printer.prints(report);
    EXPECT_EQ(slips.size(), shown.isEmpty() && !options_.slipWithoutLines ? 0 : 1);
    expectPostedAndPrinted(shown, total, took,
                           slips.isEmpty() || shown.isEmpty() ? QString() : pdfText(slips.first()));
}

} // namespace support
