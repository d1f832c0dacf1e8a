#pragma once

#include "platform/db/Recordset.h"

#include <QDialog>
#include <QVariantList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The code lookup: lists the rows of one master table (supplier, terms of payment, unit of
// measure, group type, card type, voucher reason, lot number, adjustment reason, generic) whose
// code equals the search text, or whose name begins with it, and hands back the code of the row
// chosen in gvarLookupResult. Creating the window is its load: it runs the first search at once,
// so that a caller can take a single match without showing it (Pick).
class frmLookup : public QDialog {
    Q_OBJECT
public:
    // What survives between showings: callers set both before every load.
    struct State {
        qint16 LookupType = 0;
        QString SearchString; // after a search with one row: that row's code
    };
    static State& state();
    static void resetState();

    static void setLookupType(qint16 type) { state().LookupType = type; }
    static void setSearchString(const QString& text) { state().SearchString = text; }
    static QString SearchString() { return state().SearchString; }

    // The window's caption for a lookup type ("" for a type outside 1 to 9).
    static QString captionFor(qint16 type);

    // The lookup every record uses: loads the window on `text`; a single match is taken without
    // showing it, otherwise the window is shown modally. The code chosen, or an empty text when
    // nothing was chosen (also in gvarLookupResult).
    static QString Pick(qint16 type, const QString& text, QWidget* parent = nullptr);

    explicit frmLookup(QWidget* parent = nullptr);
    ~frmLookup() override;

    // False when the window loads; true once a search found exactly one row.
    bool blnExactMatch = false;

    // Runs the search of the current type with `text`; true when at least one row was found.
    // A failure is shown in a plain box.
    bool LoadLookupList(const QString& text);

    void cmdSearch_Click();
    void cmdOptions_Click(int Index); // 1 "&Select", 0 "&Cancel"

    QTableWidget* grid() const { return grdLookup; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Every activation puts the focus into the search box.
    void changeEvent(QEvent* event) override;

private:
    void Form_Load();
    void bindGrid();
    void grdLookup_KeyUp(int key);

    QLabel* Label1 = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    QTableWidget* grdLookup = nullptr;
    QPushButton* cmdOptions_0 = nullptr;
    QPushButton* cmdOptions_1 = nullptr;
    db::Recordset result_; // the last search's rows, released with the window
};
