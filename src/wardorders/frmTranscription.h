#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

namespace platform {
class FlexGrid;
}

// "Transcription Notes": the admitted patients whose transcribed orders wait for the pharmacy,
// with the doctor's orders of the current one. Process hands the current patient to the caller
// (the admission and room in TranscriptionPick::state(), the rest in state()); Print prints the
// patient's transcription note through the print dialog.
class frmTranscription : public QDialog {
    Q_OBJECT
public:
    // The results besides the admission and room; they keep their values after the window
    // closes, until the next Process.
    struct State {
        QString Room;
        QString Station;
        QString RequestBy;
        QString Address;
    };
    static State& state();
    static void resetState();

    // The grid's columns.
    enum Column {
        colHospNum,
        colAdmission,
        colName,
        colRoom,
        colStation,
        colStationID,
        colBilled,
        colRequestedBy,
        colAddress,
        kColumns
    };

    explicit frmTranscription(QWidget* parent = nullptr);

    void LoadList();
    void cmdProcess_Click();
    void cmdPrint_Click();
    void cmdClose_Click();

    platform::FlexGrid* flexMSHList = nullptr;
    QCheckBox* chkSorted = nullptr;
    QPushButton* cmdProcess = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblRemarks = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void layOutGrid();
    void loadOrders(int row);
    QString cell(int column) const;

    int ordersRow_ = -1; // the row whose orders lblRemarks shows
};
