#pragma once

#include <QDialog>
#include <QStringList>
#include <QVector>
#include <memory>

namespace Ui {
class PickListDialog;
}

namespace suite {

// What a pick-list offers. Column 0 holds the code that a pick returns.
struct PickList {
    enum class Tone { Normal, Muted, Warning };
    struct Row {
        QStringList cells;
        Tone tone = Tone::Normal;
    };

    QString title;           // the window's title ("Drug List")
    QString caption;         // the line under the title; the title when empty
    QStringList headers;     // one per column
    QList<int> widths;       // pixels, per column; the last column takes the rest
    QList<int> rightAligned; // numeric columns
    // Besides the code's beginning, the columns whose text a typed word is looked for in.
    QList<int> searchColumns{1};
    QVector<Row> rows;
    QString searchText; // the list opens filtered by it
    QString current;    // the code of the row the list opens on; the first row when not listed
};

class PickListModel;

// The suite's one pick-list window. Typing narrows the list at once to the rows whose code
// begins with the text or whose name holds every typed word; Up, Down, PageUp and PageDown move
// in the list while the search box has the focus; Enter or a double-click picks; Esc closes
// without a choice.
class PickListDialog : public QDialog {
    Q_OBJECT
public:
    explicit PickListDialog(PickList list, QWidget* parent = nullptr);
    ~PickListDialog() override;

    // Shows the list modally: the code picked, or "" when the list was closed without a choice.
    static QString pick(PickList list);
    // The same, giving the position in `list.rows` of the row picked (-1 for none): for lists
    // whose rows of different kinds may carry the same code.
    static int pickRow(PickList list);

    // The code of the row picked; empty until a row is picked.
    QString picked() const { return picked_; }
    // The position in the list's rows of the row picked; -1 until a row is picked.
    int pickedRow() const { return pickedRow_; }
    // The rows the search lets through, and the code of the current one ("" when none).
    int visibleRows() const;
    QString currentCode() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void txtSearch_Change(const QString& text);
    void grdList_DoubleClick();
    void cmdOk_Click();
    void showCount();

    std::unique_ptr<Ui::PickListDialog> ui;
    PickListModel* model_ = nullptr; // owned by the dialog
    QString picked_;
    int pickedRow_ = -1;
};

} // namespace suite
