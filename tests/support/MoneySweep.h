#pragma once

namespace db {
class Connection;
}

namespace support {

// Fails the test for every value of a money column of the hospital that holds a fraction of a
// centavo, naming the table, the column and how many rows.
void expectWholeCentavos(db::Connection& connection);

} // namespace support
