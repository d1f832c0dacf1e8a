#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmOptions;
}

// "Options": the senior-citizen discount and the request-list refresh rate that the options
// component keeps. Esc leaves without storing.
class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(QWidget* parent = nullptr);
    ~frmOptions() override;

    void cmdOK_Click();

protected:
private:
    void Form_Load();

    std::unique_ptr<Ui::frmOptions> ui;
};
