#include "reports/frmView.h"

#include "core/LongWait.h"
#include "core/SharedDb.h"
#include "core/SlipPrinting.h"
#include "core/WindowKit.h"
#include "core/mdlMain.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/printing/PrintJob.h"
#include "platform/printing/Printers.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "reports/ReportTable.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

namespace {

const bool frmViewResetRegistered = mdlMain::registerStateReset(&frmView::resetState);

const QString kDesignCaption = QStringLiteral("View Report");

// An image with its label in the panel of further commands.
QLabel* panelImage(QWidget* panel, const QString& name, const QIcon& icon, int top) {
    auto* image = new QLabel(panel);
    image->setObjectName(name);
    image->setGeometry(kit::tw(90), kit::tw(top), kit::tw(600), kit::tw(600));
    image->setPixmap(icon.pixmap(kit::tw(600), kit::tw(600)));
    image->setAlignment(Qt::AlignCenter);
    image->setCursor(Qt::PointingHandCursor);
    return image;
}

QLabel* panelLabel(QWidget* panel, const QString& name, const QString& text, int top) {
    auto* label = new QLabel(text, panel);
    label->setObjectName(name);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    label->setFont(font);
    label->setWordWrap(true);
    label->setGeometry(kit::tw(780), kit::tw(top), kit::tw(3435 - 780 - 60), kit::tw(600));
    return label;
}

// The viewer open beside the main window (reports 1, 25 and 26).
QPointer<frmView>& modelessViewer() {
    static QPointer<frmView> viewer;
    return viewer;
}

bool isModeless(qint16 code) {
    return code == 1 || code == 25 || code == 26;
}

} // namespace

frmView::frmView(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmView"));
    setWindowTitle(kDesignCaption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(kit::tw(9600), kit::tw(7200));

    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setGeometry(kit::tw(780), kit::tw(360), kit::tw(960), kit::tw(330));
    cmdMore = new QPushButton(QStringLiteral("&More"), this);
    cmdMore->setObjectName(QStringLiteral("cmdMore"));
    cmdMore->setGeometry(kit::tw(1740), kit::tw(360), kit::tw(960), kit::tw(330));
    for (QPushButton* b : {cmdPrint, cmdMore}) {
        // Enter belongs to the window (it closes it), never to a default button.
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    pctMore = new QWidget(this);
    pctMore->setObjectName(QStringLiteral("pctMore"));
    pctMore->setGeometry(kit::tw(1710), kit::tw(690), kit::tw(3435), kit::tw(2145));
    pctMore->setAutoFillBackground(true);
    QPalette white = pctMore->palette();
    white.setColor(QPalette::Window, Qt::white);
    pctMore->setPalette(white);
    pctMore->hide();
    using platform::report::ReportViewer;
    const struct {
        const char* image;
        const char* label;
        const char* caption;
        QIcon icon;
        int top;
    } panel[] = {
        {"imgPrint", "Label1", "Print report without closing the report window",
         ReportViewer::printIcon(), 90},
        {"imgExcel", "Label2", "Export Report to Microsoft Excel Document",
         ReportViewer::excelIcon(), 750},
        {"imgRTF", "Label3", "Export Report to Rich Text Format", ReportViewer::richTextIcon(),
         1440},
    };
    for (const auto& p : panel) {
        panelImage(pctMore, QLatin1String(p.image), p.icon, p.top)->installEventFilter(this);
        panelLabel(pctMore, QLatin1String(p.label), QLatin1String(p.caption), p.top);
    }

    // The viewer lies over everything and fills the window; the buttons beneath keep their
    // access keys.
    CRViewer1 = new ReportViewer(this);
    CRViewer1->raise();
    connect(CRViewer1, &ReportViewer::printRequested, this, [this] { imgPrint_Click(); });
    connect(CRViewer1, &ReportViewer::exportRequested, this,
            [this](platform::report::ExportFormat format) {
                if (format == platform::report::ExportFormat::Excel)
                    imgExcel_Click();
                else
                    imgRTF_Click();
            });
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), this);
        enter->setContext(Qt::WindowShortcut);
        connect(enter, &QShortcut::activated, this, &QWidget::close);
    }
    connect(cmdPrint, &QPushButton::clicked, this, &frmView::cmdPrint_Click);
    connect(cmdMore, &QPushButton::clicked, this, &frmView::cmdMore_Click);

    // Maximised from its first showing; the screen's whole work area also where no window
    // manager maximises it.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    kit::loadOnFirstShow(*this, kit::Placement::AsIs, [this] { Form_Load(); });
}

frmView::~frmView() = default;

frmView::State& frmView::state() {
    static State s;
    return s;
}

void frmView::resetState() {
    state() = State();
}

bool frmView::hasReport() const {
    return report_ != nullptr && CRViewer1->hasReport();
}

void frmView::Form_Load() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        loadReport();
        QApplication::restoreOverrideCursor();
    } catch (const platform::AppError& e) {
        // The viewer stays empty; what the load did before (the caption) stays done.
        report_.reset();
        CRViewer1->clear();
        QApplication::restoreOverrideCursor();
        platform::MsgBox(e.description(), platform::vbOKOnly);
    }
    CRViewer1->setFocus();
}

void frmView::loadReport() {
    const State& in = state();
    const reports::ReportRow* row = reports::reportRow(in.WhatReport);
    if (row && !row->caption.isEmpty())
        setWindowTitle(row->caption);
    if (!row)
        throw platform::AppError(91,
                                 QStringLiteral("There is no report number %1.").arg(in.WhatReport),
                                 QStringLiteral("frmView.Form_Load"));

    auto report = std::make_unique<platform::report::Report>(
        SlipPrinting::reportPath(QStringLiteral("\\") + row->file));
    if (row->code == 25)
        report->setTitle(in.ItemName);

    // Only the drug profile reads the patient's categories; a patient without a row prints
    // none, never those of the patient asked before.
    PatientsCategory category;
    if (row->code == 16)
        category = GetPatientsCategory(in.AdmNum).value_or(PatientsCategory());
    const reports::ParameterValues values = reports::reportParameters(row->code, in, category);
    for (platform::report::ParameterField& field : report->parameterFields()) {
        const QString name = field.name().trimmed().toUpper();
        if (row->code == 26) {
            field.setCurrentValue(0);
            continue;
        }
        bool matched = false;
        for (const auto& [wanted, value] : values) {
            if (name == wanted) {
                field.setCurrentValue(value);
                matched = true;
                break;
            }
        }
        if (matched || !row->hospitalFields)
            continue;
        if (name == QLatin1String("HOSPITALNAME"))
            field.setCurrentValue(mdlMain::gstrHospitalName);
        else if (name == QLatin1String("HOSPITALADDRESS"))
            field.setCurrentValue(mdlMain::gstrHospitalAddress);
    }
    CRViewer1->setDisplayGroupTree(row->groupTree);
    SlipPrinting::RepointReportTables(*report, row->database);
    if (!report->fill(mdlMain::sessionConnection()))
        return; // the user cancelled a parameter prompt: nothing to show
    // The pages are prepared on a thread of their own, behind a progress dialog once that takes
    // a while; a cancel closes the viewer. Each page is laid out when it is shown; a long report
    // goes on finding its pages while the first is shown, and its page count and group tree
    // follow.
    std::shared_ptr<const platform::report::Report> filled = std::move(report);
    auto pages = std::make_shared<std::shared_ptr<platform::report::PageSource>>();
    if (!kit::waitWithProgress(this, QStringLiteral("Laying out the report..."),
                               [filled, pages] { *pages = filled->pages(); })) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    CRViewer1->setReport(std::move(*pages));
    report_ = std::move(filled);
}

void frmView::printReport() {
    if (!hasReport())
        return;
    kit::runGuarded([this] {
        platform::printing::print(CRViewer1->pages(), platform::printing::currentPrinter(), true);
    });
}

void frmView::cmdPrint_Click() {
    printReport();
    close();
}

void frmView::imgPrint_Click() {
    printReport();
}

void frmView::cmdMore_Click() {
    pctMore->setVisible(!pctMore->isVisible());
}

QString frmView::exportFilter(platform::report::ExportFormat format) {
    return format == platform::report::ExportFormat::Excel
               ? QStringLiteral("Microsof Excel (*.xls)|*.xls")
               : QStringLiteral("Rich Text Format (*.rtf)|*.rtf");
}

void frmView::exportReport(platform::report::ExportFormat format) {
    if (!hasReport())
        return;
    // The system's filter "Description|pattern" as the dialog's name filter.
    const QStringList filter = exportFilter(format).split(QLatin1Char('|'));
    QFileDialog dlgOpen(this);
    dlgOpen.setObjectName(QStringLiteral("dlgOpen"));
    dlgOpen.setAcceptMode(QFileDialog::AcceptSave);
    dlgOpen.setFileMode(QFileDialog::AnyFile);
    dlgOpen.setOption(QFileDialog::DontUseNativeDialog);
    dlgOpen.setNameFilter(filter.value(0));
    dlgOpen.setDirectory(QDir::homePath());
    if (platform::showModal(dlgOpen) != QDialog::Accepted)
        return;
    const QString file = dlgOpen.selectedFiles().value(0);
    if (file.isEmpty())
        return;
    // The name as chosen: no extension is added.
    kit::runGuarded([&] {
        if (format == platform::report::ExportFormat::Excel)
            platform::report::streamXls(CRViewer1->pages(), file);
        else
            platform::report::streamRtf(CRViewer1->pages(), file);
    });
}

void frmView::imgExcel_Click() {
    exportReport(platform::report::ExportFormat::Excel);
}

void frmView::imgRTF_Click() {
    exportReport(platform::report::ExportFormat::RichText);
}

bool frmView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const QString name = watched->objectName();
        if (name == QLatin1String("imgPrint"))
            imgPrint_Click();
        else if (name == QLatin1String("imgExcel"))
            imgExcel_Click();
        else if (name == QLatin1String("imgRTF"))
            imgRTF_Click();
    }
    return QDialog::eventFilter(watched, event);
}

// Enter closes the window at once (its shortcut comes before any control); Esc does nothing.
void frmView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmView::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    CRViewer1->setGeometry(0, 0, width(), height());
}

void door::ShowReport(qint16 whatReport, const ReportInputs& inputs, QWidget* parent) {
    frmView::State& state = frmView::state();
    static_cast<ReportInputs&>(state) = inputs;
    state.WhatReport = whatReport;
    if (!isModeless(whatReport)) {
        frmView window(parent);
        platform::showModal(window);
        return;
    }
    // One viewer beside the main window: a new request closes the one open and shows its own
    // report.
    if (QPointer<frmView>& open = modelessViewer(); open) {
        open->close();
        delete open.data();
    }
    auto* window = new frmView(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    modelessViewer() = window;
    window->show();
    // It comes forward and takes the keys (Enter closes it), as a modal one would.
    window->raise();
    window->activateWindow();
}
