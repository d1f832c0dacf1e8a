/*
 * Writes the demo formulary: classifications, generics numbered from 1 in formulary order, then
 * one master row and one or two stock rows for each product that choose() lists. Product ids run
 * from 10001 in that order. Each product is pushed onto world.items, and each generic's id is
 * added once to world.genericIds, for the later steps.
 */
#include "hospitaladmin/demo/BaseDemo.h"

#include "hospitaladmin/BulkInsert.h"
#include "hospitaladmin/demo/DemoCatalogue.h"
#include "platform/db/Connection.h"

#include <QSet>
#include <cmath>

namespace hospitaldb::base::demo {
namespace {

// Rounds to cents, e.g. 12.344 → 12.34.
double drugMoney(double value) {
    return std::round(value * 100.0) / 100.0;
}

// A case-insensitive substring test on the form's description.
bool isInjectable(const QString& form) {
    static const QStringList words = {"ampule", "vial", "IV bottle", "prefilled"};
    for (const QString& w : words)
        if (form.contains(w, Qt::CaseInsensitive))
            return true;
    return false;
}

struct Pick {
    int generic;
    int form;
    int variant;
};

// The products in the order they are numbered: the first form of every generic, then the second
// forms, and so on, so that a small hospital still has every kind of drug; past the formulary's
// end the forms come again as other makers' products.
std::vector<Pick> choose(int count) {
    // Picks run by variant, then by form depth, then by generic. Take generics A (2 forms) and B
    // (1 form) with count 5: variant 0 gives A0, B0, then A1; depth 2 adds nothing and breaks.
    // Variant 1 then gives A0 and B0, which stops at 5.
    const auto& generics = hospitaldb::demo::formulary();
    std::vector<Pick> picks;
    for (int variant = 0; int(picks.size()) < count; ++variant) {
        for (size_t depth = 0; int(picks.size()) < count; ++depth) {
            bool any = false;
            for (size_t g = 0; g < generics.size() && int(picks.size()) < count; ++g) {
                if (depth < generics[g].forms.size()) {
                    picks.push_back({int(g), int(depth), variant});
                    any = true;
                }
            }
            // A depth that no generic reaches ends this variant, so the next variant starts again
            // at the first forms.
            if (!any)
                break;
        }
    }
    return picks;
}

} // namespace

// Nine digits of 5100000 + serial follow 480, then the EAN-13 check digit, with weights 1 and 3
// alternating from the left. Serial 0 gives 480005100000: sum 4 + 24 + 15 + 1 = 44, check (10 − 4)
// % 10 = 6, so 4800051000006.
QString ean13(int serial) {
    QString digits = QStringLiteral("480") +
                     QString::number(5100000 + serial).rightJustified(9, QLatin1Char('0'));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += digits.at(i).digitValue() * (i % 2 ? 3 : 1);
    return digits + QString::number((10 - sum % 10) % 10);
}

void makeDrugs(db::Connection& c, DemoContext& demo, World& world) {
    const auto& generics = hospitaldb::demo::formulary();

    for (const auto& cls : hospitaldb::demo::classifications())
        c.execute(QStringLiteral("INSERT INTO Inventory.tbinvclassification (ItemClassificationID, "
                                 "ItemClassificationName) VALUES (?, ?)"),
                  {QString::fromLatin1(cls.id), QString::fromLatin1(cls.name)});
    // Generic ids are the formulary index plus one, matching item.genericId below.
    BulkInsert genericRows(
        c, QStringLiteral("Inventory.tbForGeneric"),
        {QStringLiteral("GenericID"), QStringLiteral("GenericName"), QStringLiteral("Status")});
    for (size_t g = 0; g < generics.size(); ++g)
        genericRows.add({int(g) + 1, generics[g].name, QStringLiteral("0")});
    genericRows.flush();

    BulkInsert master(
        c, QStringLiteral("Inventory.tbInvMaster"),
        {QStringLiteral("ItemID"), QStringLiteral("ItemName"), QStringLiteral("ItemDesc"),
         QStringLiteral("GenericID"), QStringLiteral("ItemClassificationID"),
         QStringLiteral("UnitOfMeasure"), QStringLiteral("Barcode"), QStringLiteral("ItemStatus"),
         QStringLiteral("IsSeniorDiscounted"), QStringLiteral("Discounted"), QStringLiteral("PDEA"),
         QStringLiteral("LabelPerUnit"), QStringLiteral("ItemType")});
    BulkInsert stock(c, QStringLiteral("Inventory.tbinvent"),
                     {QStringLiteral("ItemID"), QStringLiteral("LocationID"),
                      QStringLiteral("StockOnHand"), QStringLiteral("CriticalLevel"),
                      QStringLiteral("ReorderQuantity"), QStringLiteral("SellingPriceIn"),
                      QStringLiteral("SellingPriceOut"), QStringLiteral("UnitCost"),
                      QStringLiteral("ItemStatus")});

    // The suffix repeats every fourth variant. Variant 0 has none.
    static const char* const kMakers[] = {"", " (local)", " (imported)", " (generic)"};
    const std::vector<Pick> picks = choose(demo.size.drugs);
    QSet<int> genericsUsed;
    for (size_t i = 0; i < picks.size(); ++i) {
        const auto& g = generics[picks[i].generic];
        const auto& f = g.forms[picks[i].form];
        const int n = int(i);
        Item item;
        item.id = QString::number(10001 + n);
        item.name = g.name;
        item.description = f.description + QString::fromLatin1(kMakers[picks[i].variant % 4]);
        item.genericId = picks[i].generic + 1;
        item.classification = g.classification;
        item.regulated = g.regulated;
        item.supply = g.supply;
        item.injectable = isInjectable(f.description);
        // A product of another maker costs a little more or less.
        item.priceIn = drugMoney(f.price * (1.0 + 0.07 * picks[i].variant));
        // The unit cost is 55% to 72% of the in-patient price.
        item.unitCost = drugMoney(item.priceIn * demo.real(0.55, 0.72));
        const bool outsideMeds = g.classification == QLatin1String("OUTM");
        // Products with n % 40 == 17 are inactive (id 10018, 10058, …) and get ItemStatus "1".
        item.active = n % 40 != 17;
        // Outside medicines and n % 15 == 4 have no barcode. Odd n store NULL and even n an empty
        // string, e.g. n = 4 empty and n = 19 NULL.
        const bool noBarcode = outsideMeds || n % 15 == 4;
        const QString unit = f.description.contains(QLatin1String("tablet")) ? QStringLiteral("TAB")
                             : f.description.contains(QLatin1String("capsule"))
                                 ? QStringLiteral("CAP")
                             : item.injectable ? QStringLiteral("AMP/VIAL")
                             : g.supply        ? QStringLiteral("PC")
                                               : QStringLiteral("BOT");
        master.add({item.id, item.name, item.description, item.genericId, item.classification, unit,
                    noBarcode ? (n % 2 ? QVariant() : QVariant(QString())) : QVariant(ean13(n)),
                    item.active ? QStringLiteral("0") : QStringLiteral("1"),
                    g.seniorDiscount ? 1 : 0, g.supply ? 0 : 1, g.regulated ? 1 : 0,
                    g.labelPerUnit ? 1 : 0, g.supply ? QStringLiteral("S") : QStringLiteral("D")});

        // Stock at the pharmacy, today's figure: the history on the stock card lies before it
        // (the pharmacy had this figure and what the history took off). No item is at its
        // critical level yet; a few stand a posting or two above it, so that dispensing them
        // makes the board's "FOR ORDER" blink. Outside medicines have no critical level: their own
        // stock card moves nothing here.
        const double critical = outsideMeds                    ? 0
                                : item.injectable              ? 20
                                : g.supply                     ? 50
                                : unit == QLatin1String("BOT") ? 15
                                                               : 100;
        // A posting is the size of one dispensing step, used below to place near-critical items
        // one or two postings above their level.
        const double posting = item.injectable                ? 3
                               : g.supply                     ? 10
                               : unit == QLatin1String("BOT") ? 2
                                                              : 20;
        // E.g. a tablet at n % 25 == 9: critical 100, posting 20, so 120 or 140 on hand. Otherwise
        // between 130 and 1200.
        const bool nearCritical = n % 25 == 9;
        const double onHand = outsideMeds    ? 50
                              : nearCritical ? critical + posting * demo.between(1, 2)
                                             : demo.between(int(critical) + 30, int(critical) * 12);
        // The outside price is the same 92% used for cash sales. The reorder quantity is five
        // times the critical level.
        const double priceOut = drugMoney(item.priceIn * 0.92);
        stock.add({item.id, QStringLiteral("20"), onHand, critical, critical * 5, item.priceIn,
                   priceOut, item.unitCost, QStringLiteral("0")});
        // The central supply room keeps the supplies and the fluids.
        if (g.supply || g.classification == QLatin1String("IVF"))
            stock.add({item.id, QStringLiteral("17"), double(demo.between(200, 3000)), critical,
                       critical * 8, item.priceIn, priceOut, item.unitCost, QStringLiteral("0")});
        // Keeps world.genericIds free of repeats, in the order each generic's first product
        // appears.
        if (!genericsUsed.contains(item.genericId)) {
            genericsUsed.insert(item.genericId);
            world.genericIds << item.genericId;
        }
        // world.items ends up in id order, the order the cash and stock steps draw from.
        world.items.push_back(item);
    }
    master.flush();
    stock.flush();
}

} // namespace hospitaldb::base::demo
