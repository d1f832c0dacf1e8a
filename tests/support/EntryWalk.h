#pragma once

// What the random walks of the entry windows share: the item facts a line is checked against,
// the lines as the stock card takes them, and the checks every window family makes after each
// step and after its save.

#include "platform/Money.h"
#include "platform/db/Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class EntryGrid;

namespace support {

class TestDataFolder;

// What the item master and the pharmacy's stock ("20") say of an item.
struct ItemFacts {
    bool found = false;
    QString description; // name, a blank and description, as the windows show it
    double stock = 0;
    double priceIn = 0;
    double priceOut = 0;
    QString barcode;
    bool inactive = false;
};
ItemFacts itemFacts(TestDataFolder& folder, const QString& code);

// One line as the stock card takes it: what a window shows ready to post, and what it posted.
// Figures compare to the cent; an empty doctor or account is not compared.
struct CardLine {
    QString item = {};
    double quantity = 0;
    double price = 0;
    double amount = 0;
    double discount = 0;
    QString doctor = {};
    QString account = {};

    QString text() const;
};

// The stock-card rows `rows` as lines: ItemID, Quantity and Amount, and Discount and DoctorID
// where the rows have them; `keep` leaves rows out.
QList<CardLine> cardLines(db::Recordset rows,
                          const std::function<bool(const db::Recordset&)>& keep = {});

// The posted lines are the ready lines shown before the save, line for line in any order.
void expectSameLines(const QList<CardLine>& shown, const QList<CardLine>& posted);

// The number a figure label or cell shows ("1,234.50", " 27.25"): 0 for no number.
double shownNumber(const QString& text);
// The amount a figure label or cell shows ("1,234.50", " 27.25", "8"), when it shows one in
// whole centavos: a figure with a fraction of a centavo ("26.664") or no figure is none.
std::optional<platform::Money> shownMoney(const QString& text);
// Two figures are the same to the cent.
bool sameCents(double a, double b);

// The window's lines as the walks read them: the cells a line's item, price, stock, quantity and
// amount stand in (-1: the window keeps none).
struct LineCells {
    int code = -1;
    int description = -1;
    int price = -1;
    int stock = -1;
    int quantity = -1;
    int amount = -1;
};

// The statement of a ready line, common to every family: its code names an item whose description
// and stock the line shows, at the price the family charges (`price`, given the item; nothing to
// check when it returns a negative number); its amount is `amount` of the line (the family's
// pricing rule applied to the quantity and discount shown). Each failure names the row.
struct ReadyLineRules {
    LineCells cells;
    std::function<bool(int row)> ready;
    std::function<double(int row, const ItemFacts& item)> price;
    std::function<double(int row)> amount;
};
void expectReadyLines(TestDataFolder& folder, const EntryGrid& entry, const ReadyLineRules& rules);

// The request windows' statement (ward and out-patient requests): a line is ready when the window
// can post it and it is neither cancelled nor delayed; its price cell holds the item's in-patient
// (ward) or out-patient price; its amount is the unit price charged (`unitPrice`) times the issued
// quantity, less `rate` percent while it carries the S.C. mark.
ReadyLineRules requestLineRules(const EntryGrid& entry, std::function<bool(int row)> canSave,
                                bool outPatientPrice, std::function<double(int row)> unitPrice,
                                double rate);

// The totals shown are the sums of the lines: `shown` the total label, `col` the amount column.
void expectTotalOfLines(const EntryGrid& entry, int col, const QString& shown);

// No open editor shows a value other than its cell's. `given` is what the pharmacist gave it in
// the last step and is not yet committed (typed, scanned or picked from a list: a refused commit
// leaves it there); an empty editor shows nothing.
void expectEditorShowsItsCell(const EntryGrid& entry, const QStringList& given);

// The messages by which the posting checks every entry window runs refuse a save: an incomplete
// line, the requesting doctor, a regulated item, decimal quantities, the limits question
// answered No, an inactive drug (expectNamedRefusal takes them as beginnings).
QStringList postingRefusals();

// The printed slip carries each figure ("1,234.50") and each word given.
void expectPrinted(const QString& printed, const QStringList& figures);

// The number format of printed money: "#,##0.00".
QString moneyText(double value);

// What a save posted and printed are the ready lines shown before it: `posted` holds them line
// for line, the total shown before the save was their sum, and the printed slip carries each
// amount and the sum (a null `printed`: the save prints nothing).
void expectPostedAndPrinted(const QList<CardLine>& shown, const QString& totalShown,
                            const QList<CardLine>& posted, const QString& printed);

// A charge slip read back: its lines between the column heading ("QTY" ... "DESCRIPTION") and the
// "n item(s)" line, each the quantity, the description (and dosage) and the amount; then the
// count and the total the slip prints. `pdf` is the printed file.
struct PrintedLine {
    double quantity = 0;
    QString text;
    platform::Money amount;
};
struct PrintedSlip {
    QList<PrintedLine> lines;
    int count = -1;                       // -1: no "item(s)" line
    std::optional<platform::Money> total; // none: no total printed
    QString text;                         // the whole slip, for a failure's report
};
PrintedSlip readSlip(const QString& pdf);

} // namespace support
