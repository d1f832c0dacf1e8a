#pragma once

#include "platform/report/PageModel.h"

#include <QWidget>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QScrollArea;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform::report {

enum class ExportFormat { Excel, RichText };

// The report viewer control: shows a laid-out report page by page (each page painted by
// renderPage at the zoom chosen), with its own toolbar — print, export to Excel and to Rich
// Text, first, previous, next and last page, the page number, the zoom — and the group tree
// beside the page, whose group headings open the page they print on. The toolbar's print and
// export only ask for them (printRequested, exportRequested): the window that owns the viewer
// prints and exports.
class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // The report shown (its first page); clear() leaves the viewer empty. Pages are laid out
    // as they are shown. Where the source finds its pages while the first is shown, the page
    // count and the group tree show once they are known; the last page waits for them.
    void setReport(std::shared_ptr<PageSource> pages);
    void setReport(PageModel model);
    void clear();
    bool hasReport() const { return hasReport_; }
    // The pages shown, for printing and exports.
    PageSource& pages() const { return *pages_; }
    // Every page of the report laid out (kept once made).
    const PageModel& report() const;

    // The one display option: the group tree beside the page (on at first). The tree shows only
    // where the report has group headings.
    void setDisplayGroupTree(bool display);
    bool displayGroupTree() const { return displayGroupTree_; }

    // 0-based.
    int currentPage() const { return page_; }
    // Waits until the count is known.
    int pageCount() const { return pages_->pageCount(); }
    void showPage(int page);

    // Percent of the paper's size; 0 fits the page's width into the viewer.
    int zoom() const { return zoom_; }
    void setZoom(int percent);

    // The picture of the page shown (empty without a report).
    QImage pagePicture() const { return picture_; }

    // The toolbar's pictures, for windows that offer the same commands.
    static QIcon printIcon();
    static QIcon excelIcon();
    static QIcon richTextIcon();

signals:
    void printRequested();
    void exportRequested(platform::report::ExportFormat format);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    // The page count and the group headings have become known.
    void paged();
    void buildGroupTree();
    void showTree(bool show);
    void fitTree();
    void updateControls();

    std::shared_ptr<PageSource> pages_;
    mutable std::optional<PageModel> whole_;
    bool hasReport_ = false;
    int shown_ = 0; // counts the reports shown, so that news of one gone is not taken for another's
    bool displayGroupTree_ = true;
    int page_ = 0;
    int zoom_ = 100;
    int treeWidth_ = 220;
    QImage picture_;

    QToolButton* print_ = nullptr;
    QToolButton* excel_ = nullptr;
    QToolButton* rtf_ = nullptr;
    QToolButton* first_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QToolButton* last_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* paper_ = nullptr;
};

} // namespace platform::report
