#pragma once

#include "core/entrygrid/EntryGridConfig.h"

// The entry grid's configuration in each entry window: its three column tables and the points
// where the window's grid differs from the others. A window passes its own to EntryGrid when it
// loads.
namespace EntryGridLayouts {

EntryGridConfig frmEntry();       // manual in-patient posting
EntryGridConfig frmCommEntry();   // in-patient ward requests
EntryGridConfig frmCommEntryOP(); // out-patient requests
EntryGridConfig frmEntryOP();     // manual out-patient posting
EntryGridConfig frmEmployee();    // employee's medicines
EntryGridConfig frmCashEntry();   // cash assessment
EntryGridConfig frmEntryCash();   // cash sales
EntryGridConfig frmCashReplace(); // replacement of items on a paid receipt
EntryGridConfig frmReturn();      // in-patient returns and corrections (grid without fixed column)
EntryGridConfig frmReturnOP();    // out-patient returns and corrections
EntryGridConfig frmUDEntry();     // unit-dose dispensing
EntryGridConfig frmOutsideMeds(); // outside medicines

} // namespace EntryGridLayouts
