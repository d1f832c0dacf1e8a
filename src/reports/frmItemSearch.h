#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLineEdit;
class QPushButton;

namespace platform {
class FlexGrid;
}

// "Item Search": the regulated items of one stock location, found by a part of their name or by
// their exact code. Caller: set state().strITEMCODE and state().LocID, show it modally, then read
// chosen(): the item taken with Select, nothing when the window was closed without one.
class frmItemSearch : public QDialog {
    Q_OBJECT
public:
    // The inputs; they keep their values from one showing to the next.
    struct State {
        QString strITEMCODE; // the initial search text
        QString LocID;       // the location whose regulated items are searched
    };
    static State& state();
    static void resetState();

    struct Choice {
        QString text; // the item's name, one blank and its description
        QString id;   // the item id
    };

    explicit frmItemSearch(QWidget* parent = nullptr);

    const std::optional<Choice>& chosen() const { return chosen_; }

    void cmdSearch_Click();
    void cmdSELECT_Click();

    QLineEdit* txtItemCode = nullptr;
    QPushButton* cmdSearch = nullptr;
    platform::FlexGrid* fgItems = nullptr;
    QPushButton* cmdSELECT = nullptr;

private:
    void Form_Load();

    std::optional<Choice> chosen_;
};
