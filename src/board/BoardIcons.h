#pragma once

#include <QIcon>
#include <QString>

// The board's pictures, drawn in code: the toolbar's image list and the category tree's.
namespace board::icons {

// A toolbar picture by button index (1 to 18); a null icon for separators.
QIcon toolbarIcon(int index);
// A tree picture by its key: "CommOn", "AllPatients", "Patient", "AllStations", "Station",
// "Peso", "PesoCancelled", "TrashEmpty".
QIcon treeIcon(const QString& key);
// The speech control: speaking on (waves) or off (crossed).
QIcon speechIcon(bool on);

} // namespace board::icons
