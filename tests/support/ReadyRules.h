#pragma once

// When a line of an entry window is complete enough to post, written once for the tests from what
// a pharmacist sees of the line and calling none of the windows' own tests. The walks decide with
// these which lines a save must post, and hold each window's own test of a line against them.
// A cell's number is its leading number, as the grids read it ("3 TABS" is 3, "abc" is 0).

#include <QString>

class EntryGrid;

namespace support {

struct ShownLine;

namespace readiness {

// What a manual posting line needs besides its item, its dosage and a quantity above 0.
enum class Amount {
    AboveZero, // the line's amount too (manual in-patient and out-patient posting)
    Ignored,   // an item of price 0 still makes a complete line (employee, outside medicines)
};
bool manualLine(const ShownLine& line, Amount amount);

// A unit-dose line: a discontinued order always; otherwise a manual line whose dosage is neither
// "XXX" nor "BYPASSED" (a by-passed or blocked order is not posted).
bool unitDoseLine(const ShownLine& line);

// A request line (ward or out-patient request): confirmed (its finished cell "1"), and either
// cancelled or delayed ("XXX" issued), or issued a quantity above 0 at an amount above 0, its
// label scanned and accepted (its scan cell 1), a dosage and a code, and not a generic request
// still waiting for its product ("*").
struct RequestCells {
    int code = 1;
    int dosage = 3;
    int issued = 5;
    int amount = 7;
    int genericPending = 17;
    int scanned = -1;
    int finished = -1;
};
bool requestLine(const EntryGrid& grid, int row, const RequestCells& cells);

} // namespace readiness
} // namespace support
