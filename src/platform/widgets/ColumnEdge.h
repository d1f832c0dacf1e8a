#pragma once

#include <QObject>
#include <QPointer>

class QTableView;
class QWidget;

namespace platform {

// Keeps a grid's right edge from cutting a column in two: the last column that shows whole is
// drawn wider up to the edge, so that the next one starts past it. It follows the view's
// resizes and its columns' widths and count by itself.
class ColumnEdge : public QObject {
public:
    explicit ColumnEdge(QTableView& view);

    // The pixels column `col` is drawn wider than it was given.
    int extra(int col) const { return drawnWider(col) ? extra_ : 0; }
    // Column `col` is given a width of its own: it is no longer drawn wider.
    void forget(int col);
    // Draws the column before the edge up to it again.
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool drawnWider(int col) const;

    QTableView& view_;
    // The view's viewport, compared without asking the view: its events come also while the view
    // is being destroyed.
    QPointer<QWidget> viewport_;
    int col_ = -1;
    int extra_ = 0;
    int drawn_ = 0; // the width col_ was drawn with
    bool fitting_ = false;
};

} // namespace platform
