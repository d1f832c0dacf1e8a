#include "platform/AppError.h"

namespace platform {

AppError::AppError(long number, QString description, QString source)
    : number_(number), description_(std::move(description)), source_(std::move(source)),
      what_(description_.toStdString()) {}

AppError AppError::withSource(const QString& source) const {
    return AppError(number_, description_, source);
}

} // namespace platform
