#include "hospitaldb/AssessmentModule.h"
#include "hospitaldb/BoardModule.h"
#include "hospitaldb/CashBoardModule.h"
#include "hospitaldb/CashSalesModule.h"
#include "hospitaldb/DialogsModule.h"
#include "hospitaldb/DischargeModule.h"
#include "hospitaldb/EmployeeModule.h"
#include "hospitaldb/HospitalNumbersModule.h"
#include "hospitaldb/KeptTransactionsModule.h"
#include "hospitaldb/LookupsModule.h"
#include "hospitaldb/ManualPostingModule.h"
#include "hospitaldb/Module.h"
#include "hospitaldb/OutPatientModule.h"
#include "hospitaldb/OutPatientRegistrationModule.h"
#include "hospitaldb/OutsideMedsModule.h"
#include "hospitaldb/PasswordGuardModule.h"
#include "hospitaldb/PdeaReportModule.h"
#include "hospitaldb/PostedModule.h"
#include "hospitaldb/ReportsModule.h"
#include "hospitaldb/SharedRulesModule.h"
#include "hospitaldb/TranscriptionModule.h"
#include "hospitaldb/WardOrdersModule.h"
#include "hospitaldb/WorkstationSessionsModule.h"
#include "hospitaldb/WorkstationWritesModule.h"

#include "platform/AppError.h"

#include <cmath>
#include <limits>

namespace hospitaldb {

QVariant argValue(const QVariantList& args, int index) {
    // An index below zero or past the end reads as NULL, just as a stored NULL does: index 2 of a
    // call with two values gives an empty QVariant.
    return index >= 0 && index < args.size() && !args.at(index).isNull() ? args.at(index)
                                                                         : QVariant();
}

QString argText(const QVariantList& args, int index) {
    return argValue(args, index).toString();
}

QString argKey(const QVariantList& args, int index) {
    return argText(args, index).trimmed();
}

QVariant argNumber(const QVariantList& args, int index) {
    const QVariant value = argValue(args, index);
    if (value.isNull())
        return QVariant();
    bool ok = false;
    double number = 0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return QVariant();
        number = text.toDouble(&ok);
    } else {
        number = value.toDouble(&ok);
    }
    if (!ok || !std::isfinite(number))
        throw platform::AppError(platform::AppError::kDatabaseError,
                                 QStringLiteral("Error converting data type varchar to float."));
    return number;
}

QVariant argInteger(const QVariantList& args, int index) {
    const QVariant number = argNumber(args, index);
    if (number.isNull())
        return QVariant();
    // trunc cuts toward zero, so 3.9 gives 3 and -2.7 gives -2. A whole number outside int's
    // range, such as 3e9, throws the server's overflow error instead of wrapping.
    const double whole = std::trunc(number.toDouble());
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        throw platform::AppError(
            platform::AppError::kDatabaseError,
            QStringLiteral("Arithmetic overflow error converting expression to data type int."));
    return int(whole);
}

// Every module of the hospital database. A new module adds one line here, after the modules
// whose tables or demo rows it builds on.
const std::vector<Module>& modules() {
    // A function-local static is built once, on the first call, with the modules in this order;
    // later calls return the same list.
    static const std::vector<Module> list = {
        // One module per line, so that new ones merge cleanly.
        // clang-format off
        baseModule(),
        sharedRulesModule(),
        dialogsModule(),
        passwordGuardModule(),
        boardModule(),
        manualPostingModule(),
        cashBoardModule(),
        assessmentModule(),
        reportsModule(),
        lookupsModule(),
        cashSalesModule(),
        hospitalNumbersModule(),
        outsideMedsModule(),
        outPatientModule(),
        postedModule(),
        dischargeModule(),
        pdeaReportModule(),
        transcriptionModule(),
        outPatientRegistrationModule(),
        employeeModule(),
        wardOrdersModule(),
        workstationWritesModule(),
        workstationSessionsModule(),
        keptTransactionsModule(),
        // clang-format on
    };
    return list;
}

} // namespace hospitaldb
