// Whether a workstation's transaction whose commit was cut was kept: the server's own commit
// status of the transaction's id, held to the caller's log-in.

#include "hospitaldb/KeptTransactionsModule.h"

namespace hospitaldb {
namespace {

// A promoted standby that never received the transaction gives its id again to other sessions:
// a committed id is the caller's only when its log-in took a number or wrote a row under it (the
// record of who wrote each row is kept by the same transaction that wrote it). An id this server
// has not given yet (the server refuses to tell the status of one) never reached it.
const char* const kTransactionKept = R"sql(
CREATE OR REPLACE FUNCTION public.pharma_transactionkept(tx bigint)
RETURNS integer LANGUAGE plpgsql STABLE SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp AS $f$
DECLARE
    status text;
BEGIN
    IF tx IS NULL OR tx <= 0 THEN
        RETURN NULL;
    END IF;
    BEGIN
        status := pg_catalog.txid_status(tx);
    EXCEPTION WHEN invalid_parameter_value THEN
        -- An id this server has not given yet: the transaction never reached it.
        RETURN 0;
    END;
    IF status IS NULL THEN
        RETURN NULL;
    ELSIF status = 'in progress' THEN
        RETURN 2;
    ELSIF status <> 'committed' THEN
        RETURN 0;
    ELSIF EXISTS (SELECT 1 FROM inventory.tbpharmanumberstaken t
                  WHERE t.TransactionID = tx AND t.LogIn = session_user::text)
          OR EXISTS (SELECT 1 FROM inventory.tblinewriters w
                     WHERE w.TransactionID = tx AND w.LogIn = session_user::text) THEN
        RETURN 1;
    END IF;
    RETURN 0;
END $f$)sql";

} // namespace

Module keptTransactionsModule() {
    Module module;
    module.name = QStringLiteral("kept transactions");
    module.serverFunctions = {QString::fromLatin1(kTransactionKept)};
    return module;
}

} // namespace hospitaldb
