#include "core/mdlMain.h"
#include "hospitaldb/HospitalDb.h"
#include "platform/AppFont.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PharmacyDispensing"));
    platform::useApplicationFont();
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
