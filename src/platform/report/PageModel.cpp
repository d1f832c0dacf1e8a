#include "platform/report/PageModel.h"

#include <QHash>

namespace platform::report {

size_t qHash(const ReportFont& font, size_t seed) {
    return qHashMulti(seed, font.family, font.size, font.bold, font.italic);
}

} // namespace platform::report
