#include "core/mdlMain.h"
#include "hospitaldb/HospitalDb.h"
#include "platform/AppFont.h"
#include "platform/SaveWait.h"
#include "platform/WriteLockGuard.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PharmacyDispensing"));
    platform::useApplicationFont();
    // A save kept waiting by another workstation's says so and may be cancelled.
    platform::useSaveWaitDialog();
    // A modal window that shows while a posting holds the write lock is refused as a message box
    // or print then is: the posting rolls back and says so (and the refusal is logged).
    platform::watchModalWindows();
    // The hospital database's procedures and server functions must be known before the session
    // opens its connection.
    hospitaldb::registerStandIns();

    mdlMain::Main();
    int rc = 0;
    if (!mdlMain::gfrmPharma.isNull())
        rc = QApplication::exec();
    mdlMain::releaseAll();
    return rc;
}
