// The numbers the server gives: every series of the hospital, where its counter stands and where
// its numbers stand once used, and the two functions that take and give back a number (SQL of a
// server, and the embedded engine's stand-ins).

#include "hospitaldb/NumberTaking.h"

#include "hospitaldb/BaseModule.h"
#include "hospitaldb/Module.h"
#include "hospitaldb/WorkstationSessionsModule.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Registry.h"

#include <functional>

namespace hospitaldb::numbering {
namespace {

const QString kDispensingChargeSlip = QStringLiteral("DispensingChargeSlip");
const QString kCreditMemo = QStringLiteral("CreditMemo");
const QString kAdjustmentSlip = QStringLiteral("AdjustmentSlip");
const QString kAssessment = QStringLiteral("Assessment");
const QString kOutsideMedicine = QStringLiteral("OutsideMedicine");

// What keeps a series' next number.
enum class Counter {
    Series,           // Inventory.tbPharmaSeries: the next number, the prefix and the width
    Cash,             // Inventory.tbPharmaCashNumbers.CashNumber: the next cash-invoice number
    Assessment,       // Billing.tbAssessmentNum.AssessmentNum: the next assessment number
    OutsideMedicines, // Inventory.tbInvOutsideMedsChargeSlip.ChargeslipNumber: the last one given
    OutPatient,       // Patient_Data.tbOPDNumber.LastNumber: the last one given
    None,             // a receipt: its number is the cashier's
};

// Where a number of the series stands once used.
struct Held {
    const char* table;
    const char* column;
};

struct Numbering {
    QString id;
    Counter counter;
    // The form of its numbers: prefix, at least `digits` digits, suffix. A number series keeps
    // its own prefix and width; these are what it begins with.
    QString prefix;
    int digits;
    QString suffix;
    QList<Held> held;
};

const QList<Numbering>& numberings() {
    static const QList<Numbering> list = {
        {kDispensingChargeSlip,
         Counter::Series,
         QString(),
         8,
         QString(),
         {{"Inventory.tbInvStockCard", "RefNum"}}},
        {kCreditMemo,
         Counter::Series,
         QStringLiteral("CM"),
         6,
         QString(),
         {{"Inventory.tbInvStockCard", "CreditMemoNum"}}},
        {kAdjustmentSlip,
         Counter::Series,
         QStringLiteral("AS"),
         6,
         QString(),
         {{"Inventory.tbInvStockCard", "CreditMemoNum"}}},
        {kCashInvoice,
         Counter::Cash,
         QStringLiteral("PH"),
         8,
         QString(),
         {{"Inventory.tbPharmaCashStockCard", "CISlip"}, {"Inventory.tbInvStockCard", "RefNum"}}},
        {kAssessment,
         Counter::Assessment,
         QStringLiteral("PH"),
         0,
         QString(),
         {{"Billing.tbCashCommunication", "Refnum"}}},
        {kOutsideMedicine,
         Counter::OutsideMedicines,
         QStringLiteral("OM"),
         0,
         QString(),
         {{"Inventory.tbinvOutSideMedsStockCard", "Refnum"}}},
        {kOutPatient,
         Counter::OutPatient,
         QString(),
         0,
         QStringLiteral("B"),
         {{"Patient_Data.tbOutPatient", "IDNum"}}},
        {kReceipt,
         Counter::None,
         QString(),
         0,
         QString(),
         {{"Inventory.tbInvStockCard", "RefNum"}}},
    };
    return list;
}

const Numbering* numberingOf(const QString& series) {
    for (const Numbering& n : numberings())
        if (n.id.compare(series.trimmed(), Qt::CaseInsensitive) == 0)
            return &n;
    return nullptr;
}

QString columnName(const Held& h) {
    return QStringLiteral("%1.%2").arg(QLatin1String(h.table), QLatin1String(h.column));
}

// The column a series' numbers stand in: the one it shares with other series where it shares one
// (the charge slips, cash slips and receipts stand in the stock card's RefNum, the credit memos
// and adjustment slips in its CreditMemoNum), else its own.
QString columnOf(const Numbering& n) {
    for (const Held& h : n.held)
        for (const Numbering& other : numberings())
            for (const Held& o : other.held)
                if (other.id != n.id && columnName(o) == columnName(h))
                    return columnName(h);
    return columnName(n.held.first());
}

// The series whose numbers stand in the column of n's, n's own among them: a number is taken once
// among them, whatever the series (a receipt whose OR number is a charge slip's is not replaced
// under it).
QStringList sameColumn(const Numbering& n) {
    QStringList ids;
    for (const Numbering& other : numberings())
        if (columnOf(other) == columnOf(n))
            ids << other.id;
    return ids;
}

// The widest number a series gives: past it the counter could not count.
constexpr int kWidest = 18;

// What the server's rules tell the program of an earlier version, which numbered its postings
// itself, where it writes under a number it did not take from the server (refusalText).
const QString kEarlierProgram = QLatin1String(sessions::kEarlierProgram);

QString quoted(const QString& text) {
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) +
           QLatin1Char('\'');
}

QString quotedList(const QStringList& texts) {
    QStringList list;
    for (const QString& t : texts)
        list << quoted(t);
    return list.join(QStringLiteral(", "));
}

// --- on a server --------------------------------------------------------------------------------

// PL/pgSQL of each counter: `lock` locks its row (until the caller's transaction ends, so that a
// second taker waits and then counts this one's number) and reads the next number into v_next,
// making the row as the program begins it when there is none; `advance` moves it past v_free;
// `back` moves it back when v_value is the last number it gave.
struct CounterSql {
    QString lock;
    QString advance;
    QString back;
};

CounterSql counterSql(const Numbering& n) {
    const QString series = QStringLiteral("lower(CAST(s.SeriesID AS text)) COLLATE \"C\" = kind");
    switch (n.counter) {
    case Counter::Series:
        return {QStringLiteral(
                    "        FOR i IN 1..2 LOOP\n"
                    "            UPDATE Inventory.tbPharmaSeries s SET NextNumber = s.NextNumber "
                    "WHERE %1\n"
                    "            RETURNING s.Prefix, s.NextNumber, s.Digits INTO v_prefix, v_next, "
                    "v_digits;\n"
                    "            EXIT WHEN FOUND;\n"
                    "            INSERT INTO Inventory.tbPharmaSeries (SeriesID, Prefix, "
                    "NextNumber, Digits) VALUES (v_id, %2, 1, %3) ON CONFLICT DO NOTHING;\n"
                    "        END LOOP;\n")
                    .arg(series, quoted(n.prefix))
                    .arg(n.digits),
                QStringLiteral("        UPDATE Inventory.tbPharmaSeries s SET NextNumber = v_free "
                               "+ 1 WHERE %1 AND s.NextNumber < v_free + 1;\n")
                    .arg(series),
                QStringLiteral("        UPDATE Inventory.tbPharmaSeries s SET NextNumber = v_value "
                               "WHERE %1 AND s.NextNumber = v_value + 1;\n")
                    .arg(series)};
    case Counter::Cash:
        return {QStringLiteral(
                    "        FOR i IN 1..2 LOOP\n"
                    "            UPDATE Inventory.tbPharmaCashNumbers x SET CashNumber = "
                    "x.CashNumber WHERE x.NumbersID = 1 RETURNING x.CashNumber INTO v_next;\n"
                    "            EXIT WHEN FOUND;\n"
                    "            INSERT INTO Inventory.tbPharmaCashNumbers (NumbersID, CashNumber, "
                    "DrugNumber, NonDrugNumber) VALUES (1, 1, 1, 1) ON CONFLICT DO NOTHING;\n"
                    "        END LOOP;\n"),
                QStringLiteral("        UPDATE Inventory.tbPharmaCashNumbers x SET CashNumber = "
                               "v_free + 1 WHERE x.NumbersID = 1 AND x.CashNumber < v_free + 1;\n"),
                QStringLiteral("        UPDATE Inventory.tbPharmaCashNumbers x SET CashNumber = "
                               "v_value WHERE x.NumbersID = 1 AND x.CashNumber = v_value + 1;\n")};
    case Counter::Assessment:
        return {QStringLiteral(
                    "        UPDATE Billing.tbAssessmentNum a SET AssessmentNum = "
                    "a.AssessmentNum;\n"
                    "        SELECT max(a.AssessmentNum) INTO v_next FROM Billing.tbAssessmentNum "
                    "a;\n"
                    "        IF v_next IS NULL THEN\n"
                    "            RAISE EXCEPTION USING ERRCODE = 'no_data_found', MESSAGE = 'The "
                    "assessment numbers are not set up: Billing.tbAssessmentNum has no row.';\n"
                    "        END IF;\n"),
                QStringLiteral("        UPDATE Billing.tbAssessmentNum a SET AssessmentNum = "
                               "v_free + 1 WHERE a.AssessmentNum < v_free + 1;\n"),
                QStringLiteral("        UPDATE Billing.tbAssessmentNum a SET AssessmentNum = "
                               "v_value WHERE a.AssessmentNum = v_value + 1;\n")};
    case Counter::OutsideMedicines:
        return {QStringLiteral("        FOR i IN 1..2 LOOP\n"
                               "            UPDATE Inventory.tbInvOutsideMedsChargeSlip o SET "
                               "ChargeslipNumber = coalesce(o.ChargeslipNumber, 0) RETURNING "
                               "o.ChargeslipNumber + 1 INTO v_next;\n"
                               "            EXIT WHEN FOUND;\n"
                               "            INSERT INTO Inventory.tbInvOutsideMedsChargeSlip "
                               "(ChargeslipNumber) VALUES (0) ON CONFLICT DO NOTHING;\n"
                               "        END LOOP;\n"),
                QStringLiteral("        UPDATE Inventory.tbInvOutsideMedsChargeSlip o SET "
                               "ChargeslipNumber = v_free WHERE coalesce(o.ChargeslipNumber, 0) < "
                               "v_free;\n"),
                QStringLiteral("        UPDATE Inventory.tbInvOutsideMedsChargeSlip o SET "
                               "ChargeslipNumber = v_value - 1 WHERE o.ChargeslipNumber = "
                               "v_value;\n")};
    case Counter::OutPatient:
        return {QStringLiteral(
                    "        FOR i IN 1..2 LOOP\n"
                    "            UPDATE Patient_Data.tbOPDNumber o SET LastNumber = o.LastNumber "
                    "RETURNING o.LastNumber + 1 INTO v_next;\n"
                    "            EXIT WHEN FOUND;\n"
                    "            INSERT INTO Patient_Data.tbOPDNumber (LastNumber, Suffix) VALUES "
                    "(0, 'B') ON CONFLICT DO NOTHING;\n"
                    "        END LOOP;\n"),
                QStringLiteral("        UPDATE Patient_Data.tbOPDNumber o SET LastNumber = v_free "
                               "WHERE o.LastNumber < v_free;\n"),
                QStringLiteral("        UPDATE Patient_Data.tbOPDNumber o SET LastNumber = v_value "
                               "- 1 WHERE o.LastNumber = v_value;\n")};
    case Counter::None:
        break;
    }
    return {};
}

// Whether a line of the series holds the number `text` (SQL of a condition; `text` an
// expression): one probe of each column's index.
QString heldAt(const Numbering& n, const QString& text) {
    QStringList parts;
    for (const Held& h : n.held)
        parts << QStringLiteral("EXISTS (SELECT 1 FROM %1 h WHERE h.%2 = %3)")
                     .arg(QLatin1String(h.table), QLatin1String(h.column), text);
    return parts.join(QStringLiteral(" OR "));
}

// The SQL of an engine that the search for a free number is written in: the start number and
// its text, the text of the number after r.v, the width's last number, the ids of the series
// whose numbers stand in the same column (a list for IN), and what the statement ends its select
// list with.
struct FreeSql {
    QString start;
    QString startText;
    QString nextText;
    QString top;
    QString series;
    QString into;
};

// The first number from the start on, of one width, that no line holds and nobody took in a
// series of its column: one statement that probes the start by equality (each column's index and
// the record's key) and, while the number is used, the one after it; so it reads no number of
// another width (texts of several widths sort among each other), none past the first gap, and for
// the usual start, free, one entry an index. Past the width's last number when every one is used.
QString firstFreeOf(const Numbering& n, const FreeSql& sql) {
    return QStringLiteral("WITH RECURSIVE run(v, t) AS (SELECT %1, %2 UNION ALL SELECT r.v + 1, "
                          "%3 FROM run r WHERE r.v <= %4 AND (%5 OR EXISTS (SELECT 1 FROM "
                          "Inventory.tbPharmaNumbersTaken k WHERE k.SeriesID IN (%6) AND k.Number "
                          "= r.t))) SELECT max(r.v)%7 FROM run r")
        .arg(sql.start, sql.startText, sql.nextText, sql.top, heldAt(n, QStringLiteral("r.t")),
             sql.series, sql.into);
}

// The first number from v_start on, of the width v_width, neither held nor taken, into v_free.
QString firstFree(const Numbering& n) {
    const auto written = [](const QString& number) {
        return QStringLiteral("v_prefix || lpad(CAST(%1 AS text), v_width, '0') || v_suffix")
            .arg(number);
    };
    return QStringLiteral("            ") +
           firstFreeOf(n, {QStringLiteral("v_start"), written(QStringLiteral("v_start")),
                           written(QStringLiteral("r.v + 1")),
                           QStringLiteral("CAST(repeat('9', v_width) AS bigint)"),
                           quotedList(sameColumn(n)), QStringLiteral(" INTO v_free")}) +
           QStringLiteral(";\n");
}

// The refusal of a series that is none of the hospital's (`series` as given): none named, or
// one it has not.
QString noSuchSeries(const QString& series) {
    QStringList ids;
    for (const Numbering& n : numberings())
        ids << n.id;
    return series.trimmed().isEmpty()
               ? QStringLiteral("No number series was named: a number is taken from one of the "
                                "hospital's (%1).")
                     .arg(ids.join(QStringLiteral(", ")))
               : QStringLiteral("%1 is no number series of the hospital.").arg(series);
}

// What a function does with a series that is not the hospital's: the take refuses it.
QString noSuchSeriesRefused() {
    return QStringLiteral("        RAISE EXCEPTION USING ERRCODE = 'invalid_parameter_value', "
                          "MESSAGE = CASE WHEN kind = '' THEN %1 ELSE format('%s is no number "
                          "series of the hospital.', series) END;\n")
        .arg(quoted(noSuchSeries(QString())));
}

// The series' id from its name as given (any case), and the form of its numbers; `otherwise`
// for a name that is none of them.
QString dispatch(const std::function<QString(const Numbering&)>& branch,
                 const QString& otherwise = noSuchSeriesRefused()) {
    QString text;
    for (const Numbering& n : numberings())
        text += QStringLiteral("    %1 kind = %2 THEN\n        v_id := %3;\n")
                    .arg(text.isEmpty() ? QStringLiteral("IF") : QStringLiteral("ELSIF"),
                         quoted(n.id.toLower()), quoted(n.id)) +
                QStringLiteral("        v_prefix := %1; v_digits := %2; v_suffix := %3;\n")
                    .arg(quoted(n.prefix))
                    .arg(n.digits)
                    .arg(quoted(n.suffix)) +
                branch(n);
    return text + QStringLiteral("    ELSE\n") + otherwise + QStringLiteral("    END IF;\n");
}

const char* const kTakeNumber =
    R"sql(CREATE OR REPLACE FUNCTION public.pharma_takenumber(series text, shown text)
RETURNS text LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $f$
DECLARE
    kind text COLLATE "C" := lower(trim(coalesce(series, '')));
    given text COLLATE "C" := trim(coalesce(shown, ''));
    v_id text COLLATE "C";
    v_column text COLLATE "C";
    v_prefix text COLLATE "C";
    v_suffix text COLLATE "C";
    v_digits integer;
    v_next bigint;
    v_start bigint;
    v_width integer;
    v_free bigint;
    v_middle text COLLATE "C";
    v_taken text COLLATE "C";
    v_other text COLLATE "C";
BEGIN
%5%1    IF v_id = 'Receipt' THEN
        -- A replacement takes the number of the receipt it takes back, once. A receipt taken
        -- before by a replacement that wrote nothing under it is taken again. The record's row
        -- comes first: a second replacement of the receipt waits here for the first to end, and
        -- then sees the lines it wrote.
        IF NOT EXISTS (SELECT 1 FROM Billing.tbCashCommunication c WHERE c.ORNumber = given AND
                       c.RevenueID = 'PH') THEN
            RAISE EXCEPTION USING ERRCODE = 'check_violation', MESSAGE = format('%s is no paid '
                'receipt of the pharmacy: a replacement is posted under the receipt it takes back.',
                %7);
        END IF;
        -- Nor is it taken where another series took its number in the same column (a charge
        -- slip's): the record's key of the column keeps the two apart, one not yet committed
        -- waited for.
        SELECT min(t.SeriesID) INTO v_other FROM Inventory.tbPharmaNumbersTaken t
        WHERE t.Number = given AND t.SeriesID IN (%6);
        IF v_other IS NULL THEN
            BEGIN
                INSERT INTO Inventory.tbPharmaNumbersTaken AS t (SeriesID, Number, NumberColumn,
                    LogIn, HostID, TransactionID, TakenAt)
                VALUES (v_id, given, v_column, session_user, public.host_id(), txid_current(),
                        public.getdate())
                ON CONFLICT (SeriesID, Number) DO UPDATE SET NumberColumn = excluded.NumberColumn,
                    LogIn = excluded.LogIn, HostID = excluded.HostID,
                    TransactionID = excluded.TransactionID, TakenAt = excluded.TakenAt;
            EXCEPTION WHEN unique_violation THEN
                SELECT min(t.SeriesID) INTO v_other FROM Inventory.tbPharmaNumbersTaken t
                WHERE t.Number = given AND t.SeriesID IN (%6);
                v_other := coalesce(v_other, 'another series');
            END;
        END IF;
        IF v_other IS NOT NULL THEN
            RAISE EXCEPTION USING ERRCODE = 'unique_violation', MESSAGE = format('Receipt %s '
                'cannot be replaced: its number was taken for another posting (%s). Nothing was '
                'saved.', given, v_other);
        END IF;
        IF EXISTS (SELECT 1 FROM Inventory.tbInvStockCard s WHERE s.RefNum = given) THEN
            RAISE EXCEPTION USING ERRCODE = 'unique_violation', MESSAGE = format('Receipt %s was '
                'already replaced by another workstation. Nothing was saved.', given);
        END IF;
        RETURN given;
    END IF;
    v_prefix := coalesce(v_prefix, '');
    v_digits := coalesce(v_digits, 0);
    -- The number the window shows, when it is one of the series and not past its counter.
    IF v_next IS NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'no_data_found', MESSAGE = format('The counter of the '
            'series %s could not be read.', v_id);
    END IF;
    v_start := v_next;
    v_middle := substr(given, length(v_prefix) + 1, greatest(0, length(given) -
                       length(v_prefix) - length(v_suffix)));
    IF left(given, length(v_prefix)) = v_prefix AND right(given, length(v_suffix)) = v_suffix
       AND v_middle ~ '^[0-9]{1,18}$' THEN
        IF CAST(v_middle AS bigint) BETWEEN 1 AND v_next THEN
            v_start := CAST(v_middle AS bigint);
        END IF;
    END IF;
    v_width := greatest(v_digits, length(CAST(v_start AS text)));
    LOOP
        LOOP
            IF v_width > %2 THEN
                RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE =
                    format('The numbers of the series %s are used up.', v_id);
            END IF;
%3            EXIT WHEN v_free <= CAST(repeat('9', v_width) AS bigint);
            v_start := v_free;
            v_width := v_width + 1;
        END LOOP;
        v_taken := v_prefix || CASE WHEN length(CAST(v_free AS text)) >= v_digits THEN
            CAST(v_free AS text) ELSE lpad(CAST(v_free AS text), v_digits, '0') END || v_suffix;
        -- Taken by a series of the same column meanwhile (a receipt of that number replaced, in
        -- a transaction this one waited for here): the search goes on from the next.
        INSERT INTO Inventory.tbPharmaNumbersTaken (SeriesID, Number, NumberColumn, LogIn, HostID,
                                                    TransactionID, TakenAt)
        VALUES (v_id, v_taken, v_column, session_user, public.host_id(), txid_current(),
                public.getdate())
        ON CONFLICT DO NOTHING;
        EXIT WHEN FOUND;
        v_start := v_free + 1;
    END LOOP;
%4    RETURN v_taken;
END $f$)sql";

const char* const kGiveBackNumber =
    R"sql(CREATE OR REPLACE FUNCTION public.pharma_givebacknumber(series text, taken text)
RETURNS integer LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $f$
DECLARE
    kind text COLLATE "C" := lower(trim(coalesce(series, '')));
    v_number text COLLATE "C" := trim(coalesce(taken, ''));
    v_id text COLLATE "C";
    v_prefix text COLLATE "C";
    v_suffix text COLLATE "C";
    v_digits integer;
    v_middle text COLLATE "C";
    v_value bigint;
    v_held boolean;
BEGIN
%1    v_prefix := coalesce(v_prefix, '');
    v_middle := substr(v_number, length(v_prefix) + 1, greatest(0, length(v_number) -
                       length(v_prefix) - length(v_suffix)));
    -- Only a number this transaction took and wrote nothing under: its record's row and any line
    -- under it are this transaction's alone until it ends, so nothing changes them meanwhile.
    PERFORM 1 FROM Inventory.tbPharmaNumbersTaken t WHERE t.SeriesID = v_id AND
        t.Number = v_number AND t.LogIn = CAST(session_user AS text) COLLATE "C" AND
        t.TransactionID = txid_current();
    IF NOT FOUND THEN
        RETURN 0;
    END IF;
%3    IF v_held THEN
        RETURN 0;
    END IF;
    DELETE FROM Inventory.tbPharmaNumbersTaken t WHERE t.SeriesID = v_id AND t.Number = v_number;
    IF left(v_number, length(v_prefix)) = v_prefix AND right(v_number, length(v_suffix)) =
       v_suffix AND v_middle ~ '^[0-9]{1,18}$' THEN
        v_value := CAST(v_middle AS bigint);
%2    END IF;
    RETURN 1;
END $f$)sql";

QString takeFunction() {
    const QString lock = dispatch([](const Numbering& n) {
        return QStringLiteral("        v_column := %1;\n").arg(quoted(columnOf(n))) +
               counterSql(n).lock;
    });
    QStringList others = sameColumn(*numberingOf(kReceipt));
    others.removeAll(kReceipt);
    QString free;
    QString advance;
    for (const Numbering& n : numberings()) {
        if (n.counter == Counter::None)
            continue;
        const QString head =
            QStringLiteral("%1 v_id = %2 THEN\n")
                .arg(free.isEmpty() ? QStringLiteral("IF") : QStringLiteral("ELSIF"), quoted(n.id));
        free += QStringLiteral("            ") + head + firstFree(n);
        advance += QStringLiteral("        ") + head + counterSql(n).advance;
    }
    free += QStringLiteral("            END IF;\n");
    advance += QStringLiteral("        END IF;\n");
    return QString::fromLatin1(kTakeNumber)
        .arg(lock, QString::number(kWidest), free, advance, base::readCommittedOnly(),
             quotedList(others), base::namedInSql(QStringLiteral("shown")));
}

QString giveBackFunction() {
    // Any other call does nothing.
    const QString form = dispatch(
        [](const Numbering& n) {
            if (n.counter != Counter::Series)
                return QString();
            return QStringLiteral(
                "        SELECT s.Prefix INTO v_prefix FROM Inventory.tbPharmaSeries "
                "s WHERE lower(CAST(s.SeriesID AS text)) COLLATE \"C\" = kind;\n");
        },
        QStringLiteral("        RETURN 0;\n"));
    QString held;
    for (const Numbering& n : numberings())
        held += QStringLiteral("    %1 v_id = %2 THEN\n        v_held := %3;\n")
                    .arg(held.isEmpty() ? QStringLiteral("IF") : QStringLiteral("ELSIF"),
                         quoted(n.id), heldAt(n, QStringLiteral("v_number")));
    held += QStringLiteral("    END IF;\n");
    QString back;
    for (const Numbering& n : numberings()) {
        if (n.counter == Counter::None)
            continue;
        back += QStringLiteral("        %1 v_id = %2 THEN\n")
                    .arg(back.isEmpty() ? QStringLiteral("IF") : QStringLiteral("ELSIF"),
                         quoted(n.id)) +
                counterSql(n).back;
    }
    back += QStringLiteral("        END IF;\n");
    return QString::fromLatin1(kGiveBackNumber).arg(form, back, held);
}

// --- the embedded engine ------------------------------------------------------------------------

[[noreturn]] void refuse(const QString& text, const QString& source) {
    throw platform::AppError(platform::AppError::kDatabaseError, text, source);
}

// A series' counter as the stand-ins read it: its next number and the form of its numbers.
struct Form {
    QString prefix;
    int digits = 0;
    QString suffix;
    qint64 next = 1;

    QString written(qint64 number) const {
        const QString digitsText = QString::number(number);
        return prefix + digitsText.rightJustified(digits, QLatin1Char('0')) + suffix;
    }
    // The number `text` writes in this form, or 0.
    qint64 valueOf(const QString& text) const {
        if (!text.startsWith(prefix) || !text.endsWith(suffix) ||
            text.size() <= prefix.size() + suffix.size())
            return 0;
        const QString middle = text.mid(prefix.size(), text.size() - prefix.size() - suffix.size());
        if (middle.size() > kWidest)
            return 0;
        for (const QChar ch : middle)
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                return 0;
        return middle.toLongLong();
    }
};

// A counter's row as the stand-ins read and move it: `read` gives the next number (and for a
// number series its prefix and width) and how many rows there are; `begin` makes the row as the
// program begins it; `update` sets it (to the next number, or to the last one given where it
// holds that) where it stands below (`%1` "<") or just past (`%1` "=") the number given.
struct CounterRow {
    const char* read;
    const char* begin;
    const char* update;
    bool holdsLast;
};

CounterRow counterRow(Counter counter) {
    switch (counter) {
    case Counter::Series:
        return {"SELECT max(NextNumber), count(*), max(Prefix), max(Digits) FROM "
                "Inventory.tbPharmaSeries WHERE lower(SeriesID) = ?",
                "INSERT INTO Inventory.tbPharmaSeries (SeriesID, Prefix, NextNumber, Digits) "
                "VALUES (?, ?, 1, ?) ON CONFLICT DO NOTHING",
                "UPDATE Inventory.tbPharmaSeries SET NextNumber = ? WHERE lower(SeriesID) = ? AND "
                "NextNumber %1 ?",
                false};
    case Counter::Cash:
        return {"SELECT max(CashNumber), count(*) FROM Inventory.tbPharmaCashNumbers WHERE "
                "NumbersID = 1",
                "INSERT INTO Inventory.tbPharmaCashNumbers (NumbersID, CashNumber, DrugNumber, "
                "NonDrugNumber) VALUES (1, 1, 1, 1) ON CONFLICT DO NOTHING",
                "UPDATE Inventory.tbPharmaCashNumbers SET CashNumber = ? WHERE NumbersID = 1 AND "
                "CashNumber %1 ?",
                false};
    case Counter::Assessment:
        return {"SELECT max(AssessmentNum), count(*) FROM Billing.tbAssessmentNum", nullptr,
                "UPDATE Billing.tbAssessmentNum SET AssessmentNum = ? WHERE AssessmentNum %1 ?",
                false};
    case Counter::OutsideMedicines:
        return {"SELECT coalesce(max(ChargeslipNumber), 0) + 1, count(*) FROM "
                "Inventory.tbInvOutsideMedsChargeSlip",
                "INSERT INTO Inventory.tbInvOutsideMedsChargeSlip (ChargeslipNumber) VALUES (0)",
                "UPDATE Inventory.tbInvOutsideMedsChargeSlip SET ChargeslipNumber = ? WHERE "
                "coalesce(ChargeslipNumber, 0) %1 ?",
                true};
    case Counter::OutPatient:
        return {"SELECT coalesce(max(LastNumber), 0) + 1, count(*) FROM Patient_Data.tbOPDNumber",
                "INSERT INTO Patient_Data.tbOPDNumber (LastNumber, Suffix) VALUES (0, 'B')",
                "UPDATE Patient_Data.tbOPDNumber SET LastNumber = ? WHERE LastNumber %1 ?", true};
    case Counter::None:
        break;
    }
    return {};
}

// The counter's row, made as the program begins it when there is none.
Form readCounter(db::Connection& c, const Numbering& n) {
    Form form{n.prefix, n.digits, n.suffix, 1};
    const CounterRow row = counterRow(n.counter);
    if (!row.read)
        return form;
    const bool series = n.counter == Counter::Series;
    const QVariantList key = series ? QVariantList{n.id.toLower()} : QVariantList{};
    db::Recordset rs = c.open(QString::fromLatin1(row.read), key);
    if (rs.value(0, 1).toInt() == 0) {
        if (!row.begin)
            refuse(QStringLiteral("The assessment numbers are not set up: Billing.tbAssessmentNum "
                                  "has no row."),
                   QStringLiteral("Pharma_TakeNumber"));
        c.execute(QString::fromLatin1(row.begin),
                  series ? QVariantList{n.id, n.prefix, n.digits} : QVariantList{});
        rs = c.open(QString::fromLatin1(row.read), key);
    }
    form.next = rs.value(0, 0).toLongLong();
    if (series) {
        form.prefix = rs.value(0, 2).toString();
        form.digits = rs.value(0, 3).toInt();
    }
    return form;
}

// The counter past `next` - 1 (an advance), or back to `next` (a number given back).
void moveCounter(db::Connection& c, const Numbering& n, qint64 next, bool back) {
    const CounterRow row = counterRow(n.counter);
    if (!row.update)
        return;
    const qint64 stored = row.holdsLast ? next - 1 : next;
    // An advance moves it only forward; a number given back only from the one after it.
    QVariantList params{stored};
    if (n.counter == Counter::Series)
        params << n.id.toLower();
    params << (back ? stored + 1 : stored);
    c.execute(QString::fromLatin1(row.update).arg(back ? QStringLiteral("=") : QStringLiteral("<")),
              params);
}

// The first number from `from` on, of the width `width`, that no line holds and nobody took.
qint64 firstFreeOfWidth(db::Connection& c, const Numbering& n, const Form& form, qint64 from,
                        int width) {
    qint64 top = 0;
    for (int i = 0; i < width; ++i)
        top = top * 10 + 9;
    const QStringList series = sameColumn(n);
    QVariantList params{
        from,
        form.prefix + QString::number(from).rightJustified(width, QLatin1Char('0')) + form.suffix,
        form.prefix,
        QString(kWidest, QLatin1Char('0')),
        -width,
        form.suffix,
        top};
    for (const QString& id : series)
        params << id;
    const QString sql = firstFreeOf(
        n, {QStringLiteral("?"), QStringLiteral("?"),
            QStringLiteral("? || substr(? || (r.v + 1), ?) || ?"), QStringLiteral("?"),
            QStringList(series.size(), QStringLiteral("?")).join(QStringLiteral(", ")), QString()});
    return c.open(sql, params).value(0, 0).toLongLong();
}

// The series of the receipt's column that took its number (a charge slip's), if one did.
QString takenInAnotherSeries(db::Connection& c, const Numbering& n, const QString& number) {
    QStringList others = sameColumn(n);
    others.removeAll(n.id);
    QVariantList params{number};
    for (const QString& id : std::as_const(others))
        params << id;
    return c
        .open(
            QStringLiteral("SELECT min(SeriesID) FROM Inventory.tbPharmaNumbersTaken WHERE Number "
                           "= ? AND SeriesID IN (%1)")
                .arg(QStringList(others.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
            params)
        .value(0, 0)
        .toString();
}

QVariant takeNumber(db::Connection& c, const QVariantList& args) {
    const Numbering* n = numberingOf(argKey(args, 0));
    if (!n)
        refuse(noSuchSeries(argText(args, 0)), QStringLiteral("Pharma_TakeNumber"));
    const QString given = argKey(args, 1);
    // A data folder has no log-ins: the number is recorded with the transaction that took it.
    const QVariant transaction = c.transactionId() != 0 ? QVariant(c.transactionId()) : QVariant();
    QString taken;
    if (n->counter == Counter::None) {
        if (c.open(QStringLiteral("SELECT count(*) FROM Billing.tbCashCommunication WHERE "
                                  "ORNumber = ? AND RevenueID = 'PH'"),
                   {given})
                .value(0, 0)
                .toInt() == 0)
            refuse(QStringLiteral("%1 is no paid receipt of the pharmacy: a replacement is posted "
                                  "under the receipt it takes back.")
                       .arg(base::named(given)),
                   QStringLiteral("Pharma_TakeNumber"));
        // The hospital's write lock is held (a data folder's writer holds it throughout): no
        // other replacement writes meanwhile, nor another posting takes the number.
        if (const QString other = takenInAnotherSeries(c, *n, given); !other.isEmpty())
            refuse(QStringLiteral("Receipt %1 cannot be replaced: its number was taken for another "
                                  "posting (%2). Nothing was saved.")
                       .arg(given, other),
                   QStringLiteral("Pharma_TakeNumber"));
        if (c.open(QStringLiteral("SELECT count(*) FROM Inventory.tbInvStockCard WHERE RefNum = ?"),
                   {given})
                .value(0, 0)
                .toInt() > 0)
            refuse(QStringLiteral("Receipt %1 was already replaced by another workstation. Nothing "
                                  "was saved.")
                       .arg(given),
                   QStringLiteral("Pharma_TakeNumber"));
        // A receipt taken before by a replacement that wrote nothing under it is taken again.
        c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaNumbersTaken (SeriesID, Number, "
                                 "TransactionID) VALUES (?, ?, ?) ON CONFLICT (SeriesID, Number) "
                                 "DO UPDATE SET TransactionID = excluded.TransactionID"),
                  {n->id, given, transaction});
        return given;
    } else {
        const Form form = readCounter(c, *n);
        const qint64 shown = form.valueOf(given);
        qint64 free = shown >= 1 && shown <= form.next ? shown : form.next;
        int width = int(qMax<qsizetype>(form.digits, QString::number(free).size()));
        for (;;) {
            if (width > kWidest)
                refuse(QStringLiteral("The numbers of the series %1 are used up.").arg(n->id),
                       QStringLiteral("Pharma_TakeNumber"));
            free = firstFreeOfWidth(c, *n, form, free, width);
            if (QString::number(free).size() <= width)
                break;
            ++width;
        }
        taken = form.written(free);
        moveCounter(c, *n, free + 1, false);
    }
    // Under the hospital's write lock (a posting's) the search above stepped over every number
    // the record holds. A take outside any transaction searched before it held the lock (it
    // takes it at its first write, above, and may wait there): a posting of another connection
    // may have committed the number meanwhile, which is refused here rather than given twice.
    if (c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaNumbersTaken (SeriesID, Number, "
                                 "TransactionID) VALUES (?, ?, ?) ON CONFLICT (SeriesID, Number) "
                                 "DO NOTHING"),
                  {n->id, taken, transaction}) == 0)
        refuse(
            QStringLiteral("The number %1 of the series %2 was taken already.").arg(taken, n->id),
            QStringLiteral("Pharma_TakeNumber"));
    return taken;
}

QVariant giveBackNumber(db::Connection& c, const QVariantList& args) {
    const Numbering* n = numberingOf(argKey(args, 0));
    const QString number = argKey(args, 1);
    // Only a number this transaction took and wrote nothing under; any other call does nothing.
    if (!n || c.transactionId() == 0 ||
        c.open(QStringLiteral("SELECT count(*) FROM Inventory.tbPharmaNumbersTaken WHERE SeriesID "
                              "= ? AND Number = ? AND TransactionID = ?"),
               {n->id, number, c.transactionId()})
                .value(0, 0)
                .toInt() == 0)
        return 0;
    QStringList held;
    QVariantList params;
    for (const Held& h : n->held) {
        held << QStringLiteral("(SELECT count(*) FROM %1 WHERE %2 = ?)")
                    .arg(QLatin1String(h.table), QLatin1String(h.column));
        params << number;
    }
    if (c.open(QStringLiteral("SELECT %1").arg(held.join(QStringLiteral(" + "))), params)
            .value(0, 0)
            .toLongLong() > 0)
        return 0;
    c.execute(QStringLiteral("DELETE FROM Inventory.tbPharmaNumbersTaken WHERE SeriesID = ? AND "
                             "Number = ?"),
              {n->id, number});
    if (n->counter != Counter::None) {
        const Form form = readCounter(c, *n);
        if (const qint64 value = form.valueOf(number); value > 0)
            moveCounter(c, *n, value, true);
    }
    return 1;
}

} // namespace

QString takenHere(const QStringList& series, const QString& number) {
    QStringList ids;
    for (const QString& s : series)
        ids << quoted(s);
    return QStringLiteral("EXISTS (SELECT 1 FROM inventory.tbpharmanumberstaken t WHERE t.SeriesID "
                          "IN (%1) AND t.Number = %2 AND t.TransactionID = txid_current() AND "
                          "t.LogIn = CAST(session_user AS text) COLLATE \"C\")")
        .arg(ids.join(QStringLiteral(", ")), number);
}

QString returnOrCorrection(const QString& row) {
    return QStringLiteral("(coalesce(%1.transactionkind, 0) IN (2, 3) OR coalesce(%1.creditflag, "
                          "'') = 'C' OR coalesce(%1.creditmemonum, '') <> '')")
        .arg(row);
}

namespace {

// What the server's rules refuse of a workstation's new line, each refusal told as it stands.
QList<LineRule> numberedLines() {
    const QString credit = returnOrCorrection(QStringLiteral("NEW"));
    const QString stockCard = QStringLiteral("inventory.tbinvstockcard");
    return {
        {stockCard,
         QStringLiteral("%1 AND NOT %2")
             .arg(credit,
                  takenHere({kCreditMemo, kAdjustmentSlip}, QStringLiteral("NEW.creditmemonum"))),
         QStringLiteral("The credit-memo or adjustment number %s was not taken by this "
                        "workstation for this posting: a return or correction stands under the "
                        "number the hospital''s numbering gave it."),
         base::namedInSql(QStringLiteral("NEW.creditmemonum"))},
        {stockCard,
         QStringLiteral("%1 AND (coalesce(NEW.refnum, '') = '' OR NOT EXISTS (SELECT 1 FROM "
                        "inventory.tbinvstockcard x WHERE x.refnum = NEW.refnum))")
             .arg(credit),
         QStringLiteral("A return or correction is written on a slip the stock card holds, not on "
                        "%s."),
         base::namedInSql(QStringLiteral("NEW.refnum"))},
        {stockCard,
         QStringLiteral("NOT %1 AND NOT %2")
             .arg(credit, takenHere({kDispensingChargeSlip, kCashInvoice, kReceipt},
                                    QStringLiteral("NEW.refnum"))),
         QStringLiteral("The slip number %s was not taken by this workstation for this posting: "
                        "a line stands under the number the hospital''s numbering gave its "
                        "posting."),
         base::namedInSql(QStringLiteral("NEW.refnum"))},
        {QStringLiteral("inventory.tbpharmacashstockcard"),
         QStringLiteral("NOT %1").arg(takenHere({kCashInvoice}, QStringLiteral("NEW.cislip"))),
         QStringLiteral("The cash slip %s was not taken by this workstation for this sale: a "
                        "sale''s lines stand under the cash slip it took."),
         base::namedInSql(QStringLiteral("NEW.cislip"))},
        {QStringLiteral("billing.tbcashcommunication"),
         QStringLiteral("NOT %1 AND NOT (coalesce(NEW.idnum, 'CASH') <> 'CASH' AND EXISTS (SELECT "
                        "1 FROM billing.tbcashcommunication x WHERE x.refnum = NEW.refnum AND "
                        "x.idnum = NEW.idnum))")
             .arg(takenHere({kAssessment}, QStringLiteral("NEW.refnum"))),
         QStringLiteral("The assessment number %s was not taken by this workstation for this "
                        "assessment, nor does it hold this patient''s lines: an assessment''s "
                        "lines stand under the number it took."),
         base::namedInSql(QStringLiteral("NEW.refnum"))},
        {QStringLiteral("inventory.tbinvoutsidemedsstockcard"),
         QStringLiteral("NOT %1").arg(takenHere({kOutsideMedicine}, QStringLiteral("NEW.refnum"))),
         QStringLiteral("The outside medicines'' number %s was not taken by this workstation for "
                        "this save: a save''s lines stand under the number it took."),
         base::namedInSql(QStringLiteral("NEW.refnum"))},
        {QStringLiteral("patient_data.tboutpatient"),
         QStringLiteral("NOT %1").arg(takenHere({kOutPatient}, QStringLiteral("NEW.idnum"))),
         QStringLiteral("The out-patient number %s was not given by the hospital''s out-patient "
                        "numbering to this workstation for this visit: a visit is registered "
                        "under the number sp_aopd_GetNewOPDID gives it."),
         base::namedInSql(QStringLiteral("NEW.idnum"))},
    };
}

} // namespace

QString refusalText(const QString& told, const QString& values) {
    return QStringLiteral("CASE WHEN %1 THEN %2 ELSE format('%3', %4) END")
        .arg(sessions::writeLockTakenItself(), quoted(kEarlierProgram), told, values);
}

QList<LineRule> lineRules() {
    QList<LineRule> rules = numberedLines();
    for (LineRule& r : rules) {
        // A transaction that holds the write lock without this version's note (a program of an
        // earlier version) writes no numbered line, whatever its number.
        r.refused = QStringLiteral("%1 OR (%2)").arg(sessions::writeLockTakenItself(), r.refused);
        r.values = refusalText(r.message, r.values);
        r.message = QStringLiteral("%s");
    }
    return rules;
}

QString takenNumbersSchema() {
    return QStringLiteral(R"sql(
-- Every number taken from the hospital's numbering (Pharma_TakeNumber): its series, the number as
-- its lines carry it, and who took it when; on a server the log-in and its transaction, which the
-- server's rules hold a line's number to. Written by the hospital's functions alone.
CREATE TABLE IF NOT EXISTS Inventory.tbPharmaNumbersTaken (
    SeriesID TEXT NOT NULL,
    Number TEXT NOT NULL,
    LogIn TEXT,
    HostID TEXT,
    TransactionID INTEGER,
    TakenAt TEXT,
    PRIMARY KEY (SeriesID, Number)
);
)sql");
}

QStringList serverFunctions() {
    // On a server, where two sessions may take one number in two series at once (the embedded
    // engine's writer holds the hospital's write lock throughout): the column each number stands
    // in, and a key of its own, which a second taking of the number in that column waits on and
    // then meets. Numbers taken before it was made name no column, and the search passes them by
    // all the same.
    return {QStringLiteral("ALTER TABLE inventory.tbpharmanumberstaken ADD COLUMN IF NOT EXISTS "
                           "NumberColumn TEXT COLLATE \"C\""),
            QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ixpharmanumberstakencolumn ON "
                           "inventory.tbpharmanumberstaken (NumberColumn, Number)"),
            takeFunction(), giveBackFunction()};
}

void registerStandIns() {
    db::Registry::addFunction(QStringLiteral("Pharma_TakeNumber"), 2, &takeNumber);
    db::Registry::addFunction(QStringLiteral("Pharma_GiveBackNumber"), 2, &giveBackNumber);
}

} // namespace hospitaldb::numbering
