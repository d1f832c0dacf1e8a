#pragma once

#include "core/WindowKit.h"

#include <QDialog>
#include <memory>

class QLabel;

namespace platform {
class FlexGrid;
}

namespace Ui {
class frmOutSideMedsListofPosted;
}

// "List of Posted Outside Meds": the outside medicines recorded for one admission. A whole "OM"
// number can be cancelled while none of its items was administered, and labels reprinted. The
// outside-medicine window opens it with IDNum set.
class frmOutSideMedsListofPosted : public QDialog {
    Q_OBJECT
public:
    explicit frmOutSideMedsListofPosted(QWidget* parent = nullptr);
    ~frmOutSideMedsListofPosted() override;

    // What survives between showings: the admission to list.
    struct State {
        QString IDNum;
    };
    static State& state();
    static void resetState();
    static QString IDNum() { return state().IDNum; }
    static void setIDNum(const QString& value) { state().IDNum = value; }

    // Columns of fgList, as the list's fields name them.
    enum Column : int {
        colTransDate = 1,
        colRefnum = 2,
        colItemID = 3,
        colDescription = 4,
        colDosage = 5,
        colQuantity = 6,
    };

    platform::FlexGrid& fgList() const;
    QLabel* lblPatInfo(int index) const;

    void cmdFind_Click();
    void cmdCancel_Click();
    void cmdReprint_Click();
    void cmdOK_Click();

    // The labels of an "OM" number's rows in the list: all of them, or those of one item.
    void ReprintBarcodes(bool allRows, const QString& strRefNum, const QString& strItemID);

private:
    void Form_Load();
    void LoadPostedList();

    std::unique_ptr<Ui::frmOutSideMedsListofPosted> ui;
    kit::PatientHeader header_;
};
