#pragma once

#include <QDialog>
#include <memory>

class QTreeWidget;

namespace Ui {
class frmDischargeNotice;
}

// "Discharge Notice": the pharmacy's discharge notices, each marked cleared or not cleared. The
// pharmacist picks the patient to clear, who may have no request still pending. Opened through
// door::ShowDischargeNotice; the caller reads Valid and IDNum after it closes. While it is open
// the board's notices are quiet.
class frmDischargeNotice : public QDialog {
    Q_OBJECT
public:
    explicit frmDischargeNotice(QWidget* parent = nullptr);
    ~frmDischargeNotice() override;

    // The admission chosen with Select ("" after Close), and whether it may be cleared.
    const QString& IDNum() const { return IDNum_; }
    bool Valid() const { return Valid_; }

    // The list's columns.
    enum Column : int { colPatient, colRoom, colAdmission, colNurse, colNoticeTime };
    QTreeWidget& lvwRequest() const;

    void cmdSelect_Click();
    void cmdPrint_Click();
    void cmdClose_Click();

public slots:
    // Esc and the close box leave as Close does.
    void reject() override;
    void done(int result) override;

private:
    void Form_Load();
    // True when the admission has requests to the pharmacy still pending.
    bool CheckPending(const QString& id) const;

    std::unique_ptr<Ui::frmDischargeNotice> ui;
    QString IDNum_;
    bool Valid_ = false;
    bool closed_ = false;
};
