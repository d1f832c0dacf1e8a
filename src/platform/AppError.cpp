/*
 * Builds an error and converts its description once, so what() returns a pointer that lives as
 * long as the error; withSource keeps everything but the source.
 */
#include "platform/AppError.h"

namespace platform {

AppError::AppError(long number, QString description, QString source, QString sqlState)
    : number_(number), description_(std::move(description)), source_(std::move(source)),
      sqlState_(std::move(sqlState)), what_(description_.toStdString()) {}

AppError AppError::withSource(const QString& source) const {
    return AppError(number_, description_, source, sqlState_);
}

} // namespace platform
