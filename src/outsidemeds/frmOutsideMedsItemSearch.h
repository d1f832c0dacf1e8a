#pragma once

#include <QDialog>
#include <memory>

namespace platform {
class FlexGrid;
}

namespace Ui {
class frmOutsideMedsItemSearch;
}

// "Outside Meds" item search: the active outside-medicine items whose code is the search text or
// whose name contains it; the caller reads ItemID, the code chosen ("" after Cancel).
class frmOutsideMedsItemSearch : public QDialog {
    Q_OBJECT
public:
    explicit frmOutsideMedsItemSearch(QWidget* parent = nullptr);
    ~frmOutsideMedsItemSearch() override;

    // What survives between showings: the result, kept until the window sets it again.
    struct State {
        QString ItemID;
    };
    static State& state();
    static void resetState();
    static QString ItemID() { return state().ItemID; }
    static void setItemID(const QString& value) { state().ItemID = value; }

    platform::FlexGrid& fgList() const;

    void LoadItemList();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    std::unique_ptr<Ui::frmOutsideMedsItemSearch> ui;
};
