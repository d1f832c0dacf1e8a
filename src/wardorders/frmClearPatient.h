#pragma once

#include <QDialog>
#include <memory>

class QKeyEvent;

namespace Ui {
class frmClearPatient;
}

// "Clear Patient": one noticed patient's discharge notice and the pharmacy's clearance of the
// patient, with the pharmacist's remarks. A patient already cleared opens read-only. Opened
// through door::ShowClearPatient with the admission number; Esc does nothing here. While it is
// open the board's notices are quiet.
class frmClearPatient : public QDialog {
    Q_OBJECT
public:
    explicit frmClearPatient(const QString& idNum, QWidget* parent = nullptr);
    ~frmClearPatient() override;

    void cmdSave_Click();
    void cmdIgnore_Click();

public slots:
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void LoadPatient();

    std::unique_ptr<Ui::frmClearPatient> ui;
    QString IDNum_;
    // A notice row was loaded: only then is there an admission to clear.
    bool noticeLoaded_ = false;
    bool closed_ = false;
};
