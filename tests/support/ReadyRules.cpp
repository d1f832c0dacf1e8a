/*
 * Decides whether a manual, unit-dose or request line is complete enough to post, from what its
 * cells show, calling none of the windows' own tests. The unit-dose rule reuses the manual rule
 * with the amount ignored. The request rule reads its cells from the grid by column.
 */
#include "support/ReadyRules.h"

#include "core/entrygrid/EntryGrid.h"
#include "support/EntryWindowDriver.h"
#include "support/Figures.h"

namespace support::readiness {

bool manualLine(const ShownLine& line, Amount amount) {
    return figures::number(line.quantity) > 0 &&
           (amount == Amount::Ignored || figures::number(line.amount) > 0) &&
           !line.dosage.trimmed().isEmpty() && !line.code.trimmed().isEmpty();
}

bool unitDoseLine(const ShownLine& line) {
    // A discontinued order is ready before any other test, so it needs no quantity, code or
    // dosage.
    if (line.dosage == QLatin1String("DISCONTINUED"))
        return true;
    return manualLine(line, Amount::Ignored) && line.dosage != QLatin1String("XXX") &&
           line.dosage != QLatin1String("BYPASSED");
}

bool requestLine(const EntryGrid& grid, int row, const RequestCells& cells) {
    // A negative column reads as empty. With the default finished cell of -1, a request line is
    // never ready, since "" is not "1".
    const auto text = [&](int col) { return col < 0 ? QString() : grid.Text(row, col); };
    if (text(cells.finished) != QLatin1String("1"))
        return false;
    if (text(cells.issued).trimmed() == QLatin1String("XXX"))
        return true;
    return figures::number(text(cells.issued)) > 0 && figures::number(text(cells.amount)) > 0 &&
           figures::number(text(cells.scanned)) == 1 && !text(cells.dosage).trimmed().isEmpty() &&
           !text(cells.code).trimmed().isEmpty() &&
           text(cells.genericPending) != QLatin1String("*");
}

} // namespace support::readiness
