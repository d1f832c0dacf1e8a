#pragma once

#include "platform/AppError.h"

#include <QString>
#include <exception>

namespace db {
class Connection;
}

namespace mdlMain {

// The session component's one open connection, on which every shared routine runs. Throws
// AppError when nobody has logged on.
db::Connection& sessionConnection();

// Runs `work` and passes any failure on from `source` ("mdlMain.OkeyCharge"), keeping the
// error's number and description.
template <typename Work>
auto passOnFailure(const QString& source, Work&& work) -> decltype(work()) {
    try {
        return work();
    } catch (const platform::AppError& e) {
        throw e.withSource(source);
    } catch (const std::exception& e) {
        throw platform::AppError(platform::AppError::kDatabaseError,
                                 QString::fromLocal8Bit(e.what()), source);
    }
}

} // namespace mdlMain
