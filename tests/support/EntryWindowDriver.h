#pragma once

#include "core/entrygrid/EntryLines.h"
#include "platform/Money.h"
#include "support/PostingStamps.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

class EntryGrid;
class QLabel;

namespace support {

class TestDataFolder;

// A line of an entry window as the window shows it.
struct ShownLine {
    int row = 0;
    // The cells as they read.
    QString code;
    QString description;
    QString dosage;
    QString quantity;
    QString amount;
    double stock = 0;
    double price = 0;         // the unit price in use
    double discount = 0;      // the line's discount amount; 0 where the window keeps none
    bool discounted = false;  // the line carries the window's discount mark
    bool ready = false;       // complete: a save posts it as it stands (the tests' own rule)
    bool windowReady = false; // the window's own test of the line (CanSaveRow), held against it
};

// The totals an entry window shows; each window shows some of them.
struct ShownTotals {
    std::optional<platform::Money> gross = {};    // before the discount
    std::optional<platform::Money> discount = {}; // the discount
    std::optional<platform::Money> net = {};      // what is charged
};

// A line as a save wrote it. What a window does not keep stays unset.
struct PostedLine {
    QString item;
    QString dosage;
    double quantity = 0;
    std::optional<platform::Money> amount = {};
    std::optional<platform::Money> discount = {};
    std::optional<QString> doctor = {};
    std::optional<QString> account = {};
    // Who posted it, where, when, and the marks of its kind.
    Stamps stamps = {};
};

// How the tests drive an entry window: what a pharmacist does on it, and what it shows and
// posts. One small implementation per window names its columns and controls; every action goes
// through the real window, its keyboard, its buttons and its dialogs.
class EntryWindowDriver {
public:
    // Where a window keeps a line's values in its grid (code, description, dosage, quantity,
    // stock, amount, the price in use and the discount's columns), as the entry lines name them.
    using Columns = EntryLines::Columns;

    explicit EntryWindowDriver(Columns columns) : columns_(columns) {}
    virtual ~EntryWindowDriver() = default;
    EntryWindowDriver(const EntryWindowDriver&) = delete;
    EntryWindowDriver& operator=(const EntryWindowDriver&) = delete;

    virtual QDialog& window() const = 0;
    virtual EntryGrid& grid() const = 0;
    const Columns& columns() const { return columns_; }

    // --- the patient and the header ---
    // Opens the window when it is not open and takes the test's patient: the lines are open.
    virtual void takePatient() = 0;
    // Takes a requesting doctor by code; false where the window has no doctor.
    virtual bool takeDoctor(const QString& code) {
        Q_UNUSED(code)
        return false;
    }

    // --- the lines ---
    // Types `text` into a cell of a line over what its editor holds, and presses Enter.
    void typeInto(int row, int col, const QString& text);
    void typeCode(int row, const QString& text) { typeInto(row, columns_.code, text); }
    void typeDosage(int row, const QString& text) { typeInto(row, columns_.dosage, text); }
    void typeQuantity(int row, const QString& text) { typeInto(row, columns_.quantity, text); }
    // A double-click on a line's amount, where the window has the price change.
    virtual bool hasPriceChange() const { return false; }
    virtual void changePrice(int row);
    // Applies a discount rate as listed ("10%"); removes it. False where nothing was applied or
    // removed.
    virtual QStringList discountRates() const { return {}; }
    virtual bool applyDiscount(const QString& rate) {
        Q_UNUSED(rate)
        return false;
    }
    virtual bool removeDiscount() { return false; }
    // Types a rate into the window's rate box and leaves it, where the window has one.
    virtual bool hasRateBox() const { return false; }
    virtual void typeRate(const QString& rate) { Q_UNUSED(rate) }
    // "&Cancel Request" on a line.
    virtual void cancelLine(int row);
    // Text a refused entry left in the open editor (other than its cell's) is left behind with a
    // move key, as by a pharmacist who goes on to save the lines as they stand: a save would
    // enter it first. True when there was such text.
    bool leaveTypedText();

    // --- posting ---
    virtual void save() = 0;
    virtual void print() = 0;
    // The button a save or a print clicks; a disabled one refuses it unasked.
    virtual QString saveButton(bool print) const {
        return print ? QStringLiteral("cmdPrintSave") : QStringLiteral("cmdSave");
    }
    // The lines posted since the last call, in posting order; the first call marks where the
    // test starts.
    virtual QList<PostedLine> newlyPosted() = 0;
    // A posted line keeps its amount, discount and doctor (the pharmacy's stock card does; the
    // outside medicines' card keeps none of them).
    virtual bool postsCharges() const { return true; }
    // What a posted line carries from the header: the doctor and the account as shown, trimmed.
    virtual std::optional<QString> doctorShown() const { return {}; }
    virtual std::optional<QString> accountShown() const { return {}; }
    // The lines a save posts (the ready ones; a window may post others as its rule says).
    virtual bool posts(const ShownLine& line) const { return line.ready; }
    // The window posted and is ready for the next patient.
    virtual bool waitsForPatient() const;

    // --- what it shows ---
    // The window's own test of a line (CanSaveRow).
    virtual bool ready(int row) const = 0;
    // When a line as shown is complete, by the rule of the window's kind (ReadyRules.h): by
    // default a manual posting line, whose amount must be above 0.
    virtual bool complete(const ShownLine& line) const;
    // Every line that is not blank.
    QList<ShownLine> lines() const;
    virtual ShownTotals totals() const = 0;

protected:
    // A line as the grid holds it; windows add what their hidden columns keep.
    virtual ShownLine line(int row) const;
    // The control of the window by its name.
    QWidget* control(const char* name) const;
    void click(const char* name) const;
    // Types `text` over what a box of the window holds and presses Enter.
    void enterIn(const char* box, const QString& text) const;
    // The trimmed text of a box of the window.
    QString boxText(const char* box) const;

    // Makes the window and shows it as the active one, unless it is open already.
    template <typename W> static void showWindow(std::unique_ptr<W>& window) {
        if (window && window->isVisible())
            return;
        window = std::make_unique<W>();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // A total label's figure as the only total (what is charged).
    static ShownTotals netIn(const QLabel* label);

    // The pharmacy stock-card lines of a patient written after the row `lastRow`, which moves on
    // to the last of them.
    static QList<PostedLine> stockCardSince(TestDataFolder& folder, const QString& idNum,
                                            qlonglong& lastRow);

private:
    Columns columns_;
};

// The driver of a manual entry window class W (with entry() and CanSaveRow()), built on `Base`:
// the window the test holds, its grid, its own test of a line, and Save and Print/Save by their
// buttons.
template <typename W, typename Base = EntryWindowDriver> class DriverOf : public Base {
public:
    DriverOf(std::unique_ptr<W>& window, TestDataFolder& folder,
             EntryWindowDriver::Columns columns = {})
        : Base(columns), window_(window), folder_(folder) {}

    QDialog& window() const override { return *window_; }
    EntryGrid& grid() const override { return window_->entry(); }
    bool ready(int row) const override { return window_->CanSaveRow(qint16(row)); }
    void save() override { this->click("cmdSave"); }
    void print() override { this->click("cmdPrintSave"); }

protected:
    std::unique_ptr<W>& window_;
    TestDataFolder& folder_;
    qlonglong lastRow_ = 0; // the last posted row read
};

// The out-patient windows' type A discount panel (a tick box, a list of rates, "Apply") and their
// totals (gross, discount, net).
class TypeADiscountDriver : public EntryWindowDriver {
public:
    using EntryWindowDriver::EntryWindowDriver;

    QStringList discountRates() const override;
    bool applyDiscount(const QString& rate) override;
    bool removeDiscount() override;
    ShownTotals totals() const override;
};

} // namespace support
