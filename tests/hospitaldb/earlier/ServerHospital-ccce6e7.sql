-- The hospital on a server as the release of commit ccce6e7 made it: a hospital of version 3, the
-- one the release before the last made (without the hospital's clock). That release's "pharmacy-db
-- init --server", run in Asia/Manila (its first employee, 2001, password SUPER26, enciphered with
-- the key it wrote into hospital-ccce6e7.ini beside this file) and "pharmacy-db grant --role
-- earlier_ws_group", its schema, rights and rows as pg_dump 15 gave them (--no-owner --inserts),
-- without pg_dump's comment lines, its blank lines outside the functions' bodies and its \restrict
-- lines. Left out, being the test server's own: the seven schemas and the citext extension (the
-- test's bare database has them) and the rights on the server's advisory-lock and large-object
-- functions. The tests read it as the database's owner, naming their own group in place of
-- earlier_ws_group and the owner in place of earlier_owner (which was the owner's name); the first
-- rows the hospital's IT person adds follow at the end, as in ServerHospital.sql.
SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;
CREATE FUNCTION public.fn_inv_pdeasql(locations text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    inner_text text := btrim(coalesce(locations, ''));
    codes text[];
    literals text;
BEGIN
    IF left(inner_text, 1) = '(' AND right(inner_text, 1) = ')' THEN
        inner_text := substr(inner_text, 2, length(inner_text) - 2);
    END IF;
    SELECT array_agg(replace(m[1], '''''', '''')) INTO codes
        FROM regexp_matches(inner_text, '''((?:[^'']|'''')*)''', 'g') AS m;
    IF codes IS NULL AND btrim(inner_text) <> '' THEN
        codes := ARRAY[btrim(inner_text)];
    END IF;
    SELECT string_agg('''' || replace(c, '''', '''''') || '''', ',') INTO literals
        FROM unnest(codes) AS c;
    RETURN 'SELECT b.ItemID, b.ItemName, b.ItemDesc FROM Inventory.tbInvMaster b '
        || 'WHERE b.PDEA = 1 AND EXISTS (SELECT 1 FROM Inventory.tbinvent c '
        || 'WHERE c.ItemID = b.ItemID AND c.LocationID IN (' || coalesce(literals, '''''') || '))';
END
$$;
COMMENT ON FUNCTION public.fn_inv_pdeasql(locations text) IS 'pharmacy f6f69a3d6adaa7a2cd0e119e983bc20fa95d0d124dc48b29cdcd43d818eae767';
CREATE FUNCTION public.getdate() RETURNS text
    LANGUAGE sql STABLE
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$ SELECT coalesce(nullif(current_setting('pharmacy.getdate', true), ''), to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS')) $$;
COMMENT ON FUNCTION public.getdate() IS 'pharmacy 18843cfb2ff35edef1c09133843542a7d9249fac2da709e9cc2eafcc513ab14a';
CREATE FUNCTION public.host_id() RETURNS text
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$ SELECT coalesce((SELECT h.HostID FROM inventory.tbworkstationhosts h JOIN pg_catalog.pg_roles r ON r.oid = h.RoleID OR (h.RoleID IS NULL AND r.rolname = h.LogIn) WHERE r.rolname = session_user), nullif(current_setting('pharmacy.host_id', true), '')) $$;
COMMENT ON FUNCTION public.host_id() IS 'pharmacy 6a8b7fd294ab12c86c2a297b52986b44d0dd98697e5d3f4d22dde5cca4786051';
CREATE FUNCTION public.pharma_checkpassword(given_challenge text) RETURNS integer
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    SET lock_timeout TO '500'
    AS $$
DECLARE
    c record;
BEGIN
    SELECT x.Challenge, x.EmployeeID, x.LogIn, x.Verdict, x.RefusedUntil, x.RefusalID INTO c
    FROM password.tbpasswordchallenges x
    WHERE x.Challenge = given_challenge AND x.Answer IS NOT NULL
      AND x.AnsweredIn IS DISTINCT FROM pg_current_xact_id_if_assigned()::text
    FOR UPDATE NOWAIT;
    IF NOT FOUND THEN
        RETURN 0;
    END IF;
    IF c.Verdict = 'right' THEN
        PERFORM 1 FROM password.tbpasswordfailures f
        WHERE f.EmployeeID = c.EmployeeID AND f.LogIn = c.LogIn FOR UPDATE NOWAIT;
        UPDATE password.tbpasswordfailures SET Failures = 0
        WHERE EmployeeID = c.EmployeeID AND LogIn = c.LogIn;
        DELETE FROM password.tbpasswordrefusals r WHERE r.RefusalID = c.RefusalID;
    END IF;
    DELETE FROM password.tbpasswordchallenges x WHERE x.Challenge = given_challenge;
    RETURN CASE c.Verdict
        WHEN 'right' THEN 1
        WHEN 'refused' THEN -greatest(1, ceil(extract(epoch FROM
                                 c.RefusedUntil::timestamp - date_trunc('second', clock_timestamp() AT TIME ZONE 'UTC')))::bigint)
        ELSE 0 END;
END $$;
COMMENT ON FUNCTION public.pharma_checkpassword(given_challenge text) IS 'pharmacy d4d0c3e6704554bcc398de086051e5eb2accbbd7269cf8eaa7c7a77e6ab5729a';
CREATE FUNCTION public.pharma_clearpatient(admission text, revenue text, employee text, clearance_remarks text) RETURNS integer
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    id text := btrim(coalesce(admission, ''));
    dept text := coalesce(nullif(btrim(revenue), ''), 'PH');
BEGIN
    IF dept <> 'PH' THEN
        RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege', MESSAGE = format('A pharmacy workstation clears patients for the pharmacy (PH) alone, not for %s.', dept);
    END IF;
    PERFORM public.pharma_writelock();
    INSERT INTO billing.tbclearance (IDNum, RevenueID, UserID, ClearDate, ClearRemarks)
    SELECT n.IDNum, dept, btrim(coalesce(employee, '')), public.getdate(),
           coalesce(clearance_remarks, '')
    FROM station.tbdischargenotice n
    WHERE n.IDNum = id AND NOT EXISTS (SELECT 1 FROM station.tbnursecommunicationfile r
                                       WHERE r.IdNum = id AND r.RevenueID = dept
                                       AND r.RecordStatus = 'P')
    ON CONFLICT DO NOTHING;
    IF FOUND THEN
        RETURN 0;
    END IF;
    IF EXISTS (SELECT 1 FROM billing.tbclearance k WHERE k.IDNum = id AND k.RevenueID = dept) THEN
        RETURN 2;
    END IF;
    IF EXISTS (SELECT 1 FROM station.tbnursecommunicationfile r WHERE r.IdNum = id
               AND r.RevenueID = dept AND r.RecordStatus = 'P') THEN
        RETURN 1;
    END IF;
    RETURN 3;
END $$;
COMMENT ON FUNCTION public.pharma_clearpatient(admission text, revenue text, employee text, clearance_remarks text) IS 'pharmacy 79a53ae4c77dbfdab9d94125117ad43eb8554be0ab138bb4ea68f88045c6b564';
CREATE FUNCTION public.pharma_deletelines(kind text, key1 text, key2 text, key3 text) RETURNS bigint
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    gone bigint;
BEGIN
    CASE kind
    WHEN 'ChargePrint' THEN
        DELETE FROM inventory.tbpharmachargeprint WHERE UserID = key1 AND IdNum = key2 AND RefNum = key3 AND login IN (public.pharma_login(), current_user);
    WHEN 'CMPrint' THEN
        DELETE FROM inventory.tbpharmacmprint WHERE UserID = key1 AND IdNum = key2 AND RefNum = key3 AND login IN (public.pharma_login(), current_user);
    WHEN 'ChargePreview' THEN
        DELETE FROM inventory.tbpharmachargepreview WHERE RefNum = key1 AND IdNum = key2 AND HostID = key3 AND login IN (public.pharma_login(), current_user);
    WHEN 'CashPrint' THEN
        DELETE FROM inventory.tbpharmacashprint WHERE UserID = key1 AND login IN (public.pharma_login(), current_user);
    WHEN 'IncomeSummary' THEN
        DELETE FROM inventory.tbpharmaincomesummary WHERE HostID = key1 AND (key2 IS NULL OR (SummaryDate >= key2 AND SummaryDate < key3)) AND login IN (public.pharma_login(), current_user);
    WHEN 'OutsideMeds' THEN
        PERFORM 1 FROM inventory.tbinvoutsidemedsstockcard WHERE Refnum = key1 AND Idnum = key2 FOR UPDATE;
        IF EXISTS (SELECT 1 FROM inventory.tbinvoutsidemedsstockcard WHERE Refnum = key1 AND Idnum = key2 AND Status IS NOT NULL) THEN
            RAISE EXCEPTION USING MESSAGE = 'Item already administered. Can''t cancel transaction.', ERRCODE = 'check_violation';
        END IF;
        DELETE FROM inventory.tbinvoutsidemedsstockcard WHERE Refnum = key1 AND Idnum = key2;
    ELSE RAISE EXCEPTION 'No work lines of the kind %.', kind;
    END CASE;
    GET DIAGNOSTICS gone = ROW_COUNT;
    RETURN gone;
END $$;
COMMENT ON FUNCTION public.pharma_deletelines(kind text, key1 text, key2 text, key3 text) IS 'pharmacy 0544888c8bc58c5de14232f5293452510115c169d4918143696e4b1caa70f02a';
CREATE FUNCTION public.pharma_givebacknumber(series text, taken text) RETURNS integer
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $_$
DECLARE
    kind text COLLATE "C" := lower(trim(coalesce(series, '')));
    v_number text COLLATE "C" := trim(coalesce(taken, ''));
    v_id text COLLATE "C";
    v_prefix text COLLATE "C";
    v_suffix text COLLATE "C";
    v_digits integer;
    v_middle text COLLATE "C";
    v_value bigint;
    v_held boolean;
BEGIN
    IF kind = 'dispensingchargeslip' THEN
        v_id := 'DispensingChargeSlip';
        v_prefix := ''; v_digits := 8; v_suffix := '';
        SELECT s.Prefix INTO v_prefix FROM Inventory.tbPharmaSeries s WHERE lower(CAST(s.SeriesID AS text)) COLLATE "C" = kind;
        v_held := EXISTS (SELECT 1 FROM Inventory.tbInvStockCard h WHERE h.RefNum = v_number);
    ELSIF kind = 'creditmemo' THEN
        v_id := 'CreditMemo';
        v_prefix := 'CM'; v_digits := 6; v_suffix := '';
        SELECT s.Prefix INTO v_prefix FROM Inventory.tbPharmaSeries s WHERE lower(CAST(s.SeriesID AS text)) COLLATE "C" = kind;
        v_held := EXISTS (SELECT 1 FROM Inventory.tbInvStockCard h WHERE h.CreditMemoNum = v_number);
    ELSIF kind = 'adjustmentslip' THEN
        v_id := 'AdjustmentSlip';
        v_prefix := 'AS'; v_digits := 6; v_suffix := '';
        SELECT s.Prefix INTO v_prefix FROM Inventory.tbPharmaSeries s WHERE lower(CAST(s.SeriesID AS text)) COLLATE "C" = kind;
        v_held := EXISTS (SELECT 1 FROM Inventory.tbInvStockCard h WHERE h.CreditMemoNum = v_number);
    ELSIF kind = 'cashinvoice' THEN
        v_id := 'CashInvoice';
        v_prefix := 'PH'; v_digits := 8; v_suffix := '';
        v_held := EXISTS (SELECT 1 FROM Inventory.tbPharmaCashStockCard h WHERE h.CISlip = v_number) OR EXISTS (SELECT 1 FROM Inventory.tbInvStockCard h WHERE h.RefNum = v_number);
    ELSIF kind = 'assessment' THEN
        v_id := 'Assessment';
        v_prefix := 'PH'; v_digits := 0; v_suffix := '';
        v_held := EXISTS (SELECT 1 FROM Billing.tbCashCommunication h WHERE h.Refnum = v_number);
    ELSIF kind = 'outsidemedicine' THEN
        v_id := 'OutsideMedicine';
        v_prefix := 'OM'; v_digits := 0; v_suffix := '';
        v_held := EXISTS (SELECT 1 FROM Inventory.tbinvOutSideMedsStockCard h WHERE h.Refnum = v_number);
    ELSIF kind = 'outpatient' THEN
        v_id := 'OutPatient';
        v_prefix := ''; v_digits := 0; v_suffix := 'B';
        v_held := EXISTS (SELECT 1 FROM Patient_Data.tbOutPatient h WHERE h.IDNum = v_number);
    ELSIF kind = 'receipt' THEN
        v_id := 'Receipt';
        v_prefix := ''; v_digits := 0; v_suffix := '';
        v_held := EXISTS (SELECT 1 FROM Inventory.tbInvStockCard h WHERE h.RefNum = v_number);
    ELSE
        RAISE EXCEPTION USING ERRCODE = 'invalid_parameter_value', MESSAGE = format('%s is no number series of the hospital.', series);
    END IF;
    v_prefix := coalesce(v_prefix, '');
    v_middle := substr(v_number, length(v_prefix) + 1, greatest(0, length(v_number) -
                       length(v_prefix) - length(v_suffix)));
    -- Only a number this transaction took and wrote nothing under.
    IF v_held THEN
        RETURN 0;
    END IF;
    DELETE FROM Inventory.tbPharmaNumbersTaken t WHERE t.SeriesID = v_id AND t.Number = v_number
        AND t.LogIn = CAST(session_user AS text) COLLATE "C" AND t.TransactionID = txid_current();
    IF NOT FOUND THEN
        RETURN 0;
    END IF;
    IF left(v_number, length(v_prefix)) = v_prefix AND right(v_number, length(v_suffix)) =
       v_suffix AND v_middle ~ '^[0-9]{1,18}$' THEN
        v_value := CAST(v_middle AS bigint);
        IF v_id = 'DispensingChargeSlip' THEN
        UPDATE Inventory.tbPharmaSeries s SET NextNumber = v_value WHERE lower(CAST(s.SeriesID AS text)) COLLATE "C" = kind AND s.NextNumber = v_value + 1;
        ELSIF v_id = 'CreditMemo' THEN
        UPDATE Inventory.tbPharmaSeries s SET NextNumber = v_value WHERE lower(CAST(s.SeriesID AS text)) COLLATE "C" = kind AND s.NextNumber = v_value + 1;
        ELSIF v_id = 'AdjustmentSlip' THEN
        UPDATE Inventory.tbPharmaSeries s SET NextNumber = v_value WHERE lower(CAST(s.SeriesID AS text)) COLLATE "C" = kind AND s.NextNumber = v_value + 1;
        ELSIF v_id = 'CashInvoice' THEN
        UPDATE Inventory.tbPharmaCashNumbers x SET CashNumber = v_value WHERE x.NumbersID = 1 AND x.CashNumber = v_value + 1;
        ELSIF v_id = 'Assessment' THEN
        UPDATE Billing.tbAssessmentNum a SET AssessmentNum = v_value WHERE a.AssessmentNum = v_value + 1;
        ELSIF v_id = 'OutsideMedicine' THEN
        UPDATE Inventory.tbInvOutsideMedsChargeSlip o SET ChargeslipNumber = v_value - 1 WHERE o.ChargeslipNumber = v_value;
        ELSIF v_id = 'OutPatient' THEN
        UPDATE Patient_Data.tbOPDNumber o SET LastNumber = v_value - 1 WHERE o.LastNumber = v_value;
        END IF;
    END IF;
    RETURN 1;
END $_$;
COMMENT ON FUNCTION public.pharma_givebacknumber(series text, taken text) IS 'pharmacy da6cb5e8c86a877cd643d714192a86a72f41d2083789b0a5ed414d321234a97e';
CREATE FUNCTION public.pharma_lockholders(waiter integer) RETURNS TABLE(login text, host text, sinceutc text)
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
    SELECT a.usename::text, coalesce((SELECT h.HostID || ' at ' || CASE WHEN a.client_port = -1 THEN 'this server''s own machine' ELSE coalesce(a.client_hostname, host(a.client_addr)) END FROM inventory.tbworkstationhosts h WHERE h.LogIn = a.usename), CASE WHEN a.client_port = -1 THEN 'this server''s own machine' ELSE coalesce(a.client_hostname, host(a.client_addr)) END), to_char(coalesce(a.xact_start, a.state_change) AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS')
    FROM pg_stat_activity a
    WHERE a.pid IN (SELECT l.pid FROM pg_locks l
                    WHERE waiter IS NULL AND l.granted AND l.locktype = 'advisory' AND l.classid = '1346912594'::oid AND l.objid = '1145176065'::oid AND l.objsubid = 1 AND l.database = (SELECT d.oid FROM pg_database d WHERE d.datname = current_database())
                    UNION ALL
                    SELECT b.pid FROM unnest(pg_blocking_pids(waiter)) AS b(pid))
    ORDER BY a.pid
$$;
COMMENT ON FUNCTION public.pharma_lockholders(waiter integer) IS 'pharmacy d4a499a3eeaa2b5127f3719a1500c618aca54cd4697520eafc91355e74a54762';
CREATE FUNCTION public.pharma_login() RETURNS text
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$ SELECT coalesce((SELECT h.LogIn FROM inventory.tbworkstationhosts h JOIN pg_catalog.pg_roles r ON r.oid = h.RoleID OR (h.RoleID IS NULL AND r.rolname = h.LogIn) WHERE r.rolname = session_user), CASE WHEN EXISTS (SELECT 1 FROM inventory.tbworkstationhosts h WHERE h.LogIn = session_user) THEN session_user || '#' ELSE session_user END) $$;
COMMENT ON FUNCTION public.pharma_login() IS 'pharmacy d5bc7c7fa7bb883371763db218e6630897379f03d6fcef7d6bf383535ffb7cf0';
CREATE FUNCTION public.pharma_passwordanswer(given_challenge text, given_department text, given_answer text) RETURNS integer
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    SET lock_timeout TO '500'
    AS $$
DECLARE
    c record;
    decided text;
    reason text;
    refusal bigint;
BEGIN
    IF coalesce(given_answer, '') = '' THEN
        RETURN 0;
    END IF;
    SELECT x.Challenge, x.EmployeeID, x.Failures, x.RefusedUntil INTO c
    FROM password.tbpasswordchallenges x
    WHERE x.Challenge = given_challenge AND x.Answer IS NULL
      AND x.IssuedAt >= to_char(date_trunc('second', clock_timestamp() AT TIME ZONE 'UTC') - interval '2 minutes', 'YYYY-MM-DD HH24:MI:SS')
      AND x.IssuedIn IS DISTINCT FROM pg_current_xact_id_if_assigned()::text
    FOR UPDATE NOWAIT;
    IF NOT FOUND THEN
        RETURN 0;
    END IF;
    IF c.RefusedUntil IS NOT NULL THEN
        decided := 'refused';
        reason := 'too many failures';
    ELSIF EXISTS (
        SELECT 1 FROM password.tbpasswordmain p
        WHERE p.EmployeeID = c.EmployeeID::public.citext AND p.DepartmentID = given_department
          AND coalesce(p.Password, '') <> ''
          AND encode(sha256(convert_to(c.Challenge || p.Password, 'UTF8')), 'hex')
              = lower(given_answer)) THEN
        decided := 'right';
        reason := 'right password, not checked';
    ELSE
        decided := 'wrong';
        reason := 'wrong password';
    END IF;
    IF decided = 'refused' THEN

    SELECT x.RefusalID INTO refusal FROM password.tbpasswordrefusals x
    WHERE x.EmployeeID = c.EmployeeID AND x.LogIn = session_user AND x.Reason = 'too many failures'
      AND x.HostID IS NOT DISTINCT FROM nullif(public.host_id(), '')
      AND coalesce(x.LastRefusedAt, x.RefusedAt) >= to_char(date_trunc('second', clock_timestamp() AT TIME ZONE 'UTC') - interval '15 minutes', 'YYYY-MM-DD HH24:MI:SS')
    ORDER BY x.RefusalID DESC LIMIT 1 FOR UPDATE SKIP LOCKED;
    IF refusal IS NOT NULL THEN
        UPDATE password.tbpasswordrefusals SET Times = Times + 1,
                                               LastRefusedAt = to_char(date_trunc('second', clock_timestamp() AT TIME ZONE 'UTC'), 'YYYY-MM-DD HH24:MI:SS'), Failures = coalesce(c.Failures, 0)
        WHERE RefusalID = refusal;
    ELSE
        INSERT INTO password.tbpasswordrefusals (EmployeeID, RefusedAt, Reason, Failures, LogIn,
                                                 HostID)
        VALUES (c.EmployeeID, to_char(date_trunc('second', clock_timestamp() AT TIME ZONE 'UTC'), 'YYYY-MM-DD HH24:MI:SS'), 'too many failures', coalesce(c.Failures, 0), session_user, nullif(public.host_id(), ''))
        RETURNING RefusalID INTO refusal;
    END IF;
    ELSE
        INSERT INTO password.tbpasswordrefusals (EmployeeID, RefusedAt, Reason, Failures, LogIn,
                                                 HostID)
        VALUES (c.EmployeeID, to_char(date_trunc('second', clock_timestamp() AT TIME ZONE 'UTC'), 'YYYY-MM-DD HH24:MI:SS'), reason, coalesce(c.Failures, 0), session_user,
                nullif(public.host_id(), ''))
        RETURNING RefusalID INTO refusal;
    END IF;
    UPDATE password.tbpasswordchallenges x
    SET DepartmentID = given_department, Answer = lower(given_answer),
        AnsweredIn = pg_current_xact_id()::text, Verdict = decided, RefusalID = refusal
    WHERE x.Challenge = given_challenge;
    RETURN 1;
END $$;
COMMENT ON FUNCTION public.pharma_passwordanswer(given_challenge text, given_department text, given_answer text) IS 'pharmacy 20d0c1eab205499ec13050954274f5c37ffb4ac35354daeddc7e0e24174ed63f';
CREATE FUNCTION public.pharma_passwordchallenge(employee text) RETURNS text
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    SET lock_timeout TO '500'
    AS $$
DECLARE
    moment timestamp := date_trunc('second', clock_timestamp() AT TIME ZONE 'UTC');
    who text;
    refusal bigint;
    counted bigint;
    last_at timestamp;
    until_at timestamp;
    issued text := replace(gen_random_uuid()::text || gen_random_uuid()::text, '-', '');
BEGIN
    -- Stale challenges go; one that counted a failure and was never answered stays a refusal of
    -- the log-in that asked. One a transaction still holds is left for a later purge.
    WITH stale AS (
        SELECT c.Challenge FROM password.tbpasswordchallenges c
        WHERE c.IssuedAt < to_char(moment - interval '2 minutes', 'YYYY-MM-DD HH24:MI:SS')
        FOR UPDATE SKIP LOCKED),
    gone AS (
        DELETE FROM password.tbpasswordchallenges c USING stale s
        WHERE c.Challenge = s.Challenge
        RETURNING c.EmployeeID, c.IssuedAt, c.Failures, c.LogIn, c.HostID, c.Answer,
                  c.RefusedUntil)
    INSERT INTO password.tbpasswordrefusals (EmployeeID, RefusedAt, Reason, Failures, LogIn,
                                             HostID)
    SELECT g.EmployeeID, g.IssuedAt, 'not answered', coalesce(g.Failures, 0), g.LogIn, g.HostID
    FROM gone g WHERE g.Answer IS NULL AND g.RefusedUntil IS NULL;

    SELECT p.EmployeeID INTO who FROM password.tbpasswordmain p
    WHERE p.EmployeeID = employee::public.citext ORDER BY p.EmployeeID LIMIT 1;
    IF who IS NULL THEN
        RETURN 'C:' || issued;
    END IF;
    BEGIN
        -- Made only when it is not there: an insert meeting the count another check holds
        -- changed would wait for that check to end.
        IF NOT EXISTS (SELECT 1 FROM password.tbpasswordfailures f
                       WHERE f.EmployeeID = who AND f.LogIn = session_user) THEN
            INSERT INTO password.tbpasswordfailures (EmployeeID, LogIn, Failures)
            VALUES (who, session_user, 0) ON CONFLICT DO NOTHING;
        END IF;
        SELECT f.Failures, f.LastFailure::timestamp INTO counted, last_at
        FROM password.tbpasswordfailures f
        WHERE f.EmployeeID = who AND f.LogIn = session_user FOR UPDATE NOWAIT;
    EXCEPTION WHEN lock_not_available THEN
        -- Another check of the same employee at this log-in holds the count: refused, and kept.
        SELECT f.Failures INTO counted FROM password.tbpasswordfailures f
        WHERE f.EmployeeID = who AND f.LogIn = session_user;

    SELECT x.RefusalID INTO refusal FROM password.tbpasswordrefusals x
    WHERE x.EmployeeID = who AND x.LogIn = session_user AND x.Reason = 'being checked elsewhere'
      AND x.HostID IS NOT DISTINCT FROM nullif(public.host_id(), '')
      AND coalesce(x.LastRefusedAt, x.RefusedAt) >= to_char(moment - interval '15 minutes', 'YYYY-MM-DD HH24:MI:SS')
    ORDER BY x.RefusalID DESC LIMIT 1 FOR UPDATE SKIP LOCKED;
    IF refusal IS NOT NULL THEN
        UPDATE password.tbpasswordrefusals SET Times = Times + 1,
                                               LastRefusedAt = to_char(moment, 'YYYY-MM-DD HH24:MI:SS'), Failures = coalesce(counted, 0)
        WHERE RefusalID = refusal;
    ELSE
        INSERT INTO password.tbpasswordrefusals (EmployeeID, RefusedAt, Reason, Failures, LogIn,
                                                 HostID)
        VALUES (who, to_char(moment, 'YYYY-MM-DD HH24:MI:SS'), 'being checked elsewhere', coalesce(counted, 0), session_user, nullif(public.host_id(), ''))
        RETURNING RefusalID INTO refusal;
    END IF;
        RETURN 'B:';
    END;
    until_at := CASE WHEN counted >= 10 THEN last_at + interval '15 minutes'
                     WHEN counted >= 5 THEN last_at + interval '30 seconds' END;
    IF until_at > moment THEN
        -- Refused: the challenge counts nothing, and its guardAnswer gets the refusal for its verdict.
        INSERT INTO password.tbpasswordchallenges (Challenge, EmployeeID, IssuedAt, IssuedIn,
                                                   LogIn, HostID, Failures, RefusedUntil)
        VALUES (issued, who, to_char(moment, 'YYYY-MM-DD HH24:MI:SS'), pg_current_xact_id()::text, session_user, nullif(public.host_id(), ''),
                counted, to_char(until_at, 'YYYY-MM-DD HH24:MI:SS'));
        RETURN 'C:' || issued;
    END IF;
    UPDATE password.tbpasswordfailures SET Failures = counted + 1,
                                           LastFailure = to_char(moment, 'YYYY-MM-DD HH24:MI:SS')
    WHERE EmployeeID = who AND LogIn = session_user;
    INSERT INTO password.tbpasswordchallenges (Challenge, EmployeeID, IssuedAt, IssuedIn, LogIn,
                                               HostID, Failures)
    VALUES (issued, who, to_char(moment, 'YYYY-MM-DD HH24:MI:SS'), pg_current_xact_id()::text, session_user, nullif(public.host_id(), ''),
            counted + 1);
    RETURN 'C:' || issued;
END $$;
COMMENT ON FUNCTION public.pharma_passwordchallenge(employee text) IS 'pharmacy 27457333d4f35c5188f06de3bad29f8bf351779750671d67b6a5f8c7cac1595c';
CREATE FUNCTION public.pharma_recordcashgroup(slip text, reportdate text) RETURNS integer
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $_$
DECLARE
    v_slip text COLLATE "C" := trim(coalesce(slip, ''));
    v_date text COLLATE "C" := trim(coalesce(reportdate, ''));
    v_latest text COLLATE "C";
    drug bigint;
    nondrug bigint;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM inventory.tbpharmanumberstaken t WHERE t.SeriesID IN ('CashInvoice') AND t.Number = v_slip AND t.TransactionID = txid_current() AND t.LogIn = CAST(session_user AS text) COLLATE "C") THEN
        RAISE EXCEPTION USING ERRCODE = 'check_violation', MESSAGE = format(
            'The cash slip %s was not taken for this sale: a sale''s number group is recorded on '
            'the slip it takes.', v_slip);
    END IF;
    IF v_date !~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' THEN
        RAISE EXCEPTION USING ERRCODE = 'check_violation', MESSAGE = format(
            'The cash report date %s is not a day written yyyy-mm-dd.', reportdate);
    END IF;
    v_latest := greatest(to_char(localtimestamp, 'YYYY-MM-DD'),
                         (SELECT max(r.ReportDate) FROM inventory.tbpharmacashreportdate r));
    IF v_date > v_latest THEN
        RAISE EXCEPTION USING ERRCODE = 'check_violation', MESSAGE = format(
            'The cash report date %s is past the current one, %s.', v_date, v_latest);
    END IF;
    UPDATE inventory.tbpharmacashnumbers x SET DrugNumber = x.DrugNumber + 1,
        NonDrugNumber = x.NonDrugNumber + 1, GroupDate = v_date
    WHERE x.NumbersID = 1 AND x.GroupDate IS NOT NULL AND x.GroupDate < v_date;
    UPDATE inventory.tbpharmacashnumbers x SET GroupDate = v_date
    WHERE x.NumbersID = 1 AND x.GroupDate IS NULL;
    SELECT x.DrugNumber, x.NonDrugNumber INTO drug, nondrug
    FROM inventory.tbpharmacashnumbers x WHERE x.NumbersID = 1;
    INSERT INTO inventory.tbpharmacashnumbergroup AS g (CISlip, DrugGroup, NonDrugGroup,
                                                         ReportDate, HostID, TransDate)
    VALUES (v_slip, 'PH' || drug, 'SC' || nondrug, v_date, public.host_id(), public.getdate())
    ON CONFLICT (CISlip) DO UPDATE SET DrugGroup = excluded.DrugGroup,
        NonDrugGroup = excluded.NonDrugGroup, ReportDate = excluded.ReportDate,
        HostID = excluded.HostID, TransDate = excluded.TransDate
    WHERE NOT EXISTS (SELECT 1 FROM inventory.tbpharmacashstockcard s WHERE s.CISlip = g.CISlip);
    RETURN 1;
END $_$;
COMMENT ON FUNCTION public.pharma_recordcashgroup(slip text, reportdate text) IS 'pharmacy 48b8f2c174b50b4b7d91687b5e634782fded7f6c589572c2317a2bf05694d783';
CREATE FUNCTION public.pharma_rules_billing_tbcashcommunication() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    own text;
BEGIN
    IF session_user = current_user THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'INSERT' THEN
        IF (length(NEW.completionstatus) > 50) OR (length(NEW.description) > 32767) OR (length(NEW.doctorid) > 50) OR (length(NEW.doctorname) > 32767) OR (length(NEW.hospnum) > 50) OR (length(NEW.idnum) > 50) OR (length(NEW.itemid) > 50) OR (length(NEW.lotnumber) > 32767) OR (length(NEW.patientname) > 32767) OR (length(NEW.requestnum) > 50) OR (length(NEW.revenueid) > 50) OR (length(NEW.refnum) > 50) OR (length(NEW.roomid) > 50) OR (length(NEW.rxnumber) > 32767) OR (length(NEW.s2number) > 32767) OR (length(NEW.stationid) > 50) OR (length(NEW.transdate) > 19) OR (length(NEW.userid) > 50) THEN
            IF length(NEW.completionstatus) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('CompletionStatus of Billing.tbCashCommunication holds at most 50 characters, not %s.', length(NEW.completionstatus));
            END IF;
            IF length(NEW.description) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Description of Billing.tbCashCommunication holds at most 32767 characters, not %s.', length(NEW.description));
            END IF;
            IF length(NEW.doctorid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('DoctorID of Billing.tbCashCommunication holds at most 50 characters, not %s.', length(NEW.doctorid));
            END IF;
            IF length(NEW.doctorname) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('DoctorName of Billing.tbCashCommunication holds at most 32767 characters, not %s.', length(NEW.doctorname));
            END IF;
            IF length(NEW.hospnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('HospNum of Billing.tbCashCommunication holds at most 50 characters, not %s.', length(NEW.hospnum));
            END IF;
            IF length(NEW.idnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('IdNum of Billing.tbCashCommunication holds at most 50 characters, not %s.', length(NEW.idnum));
            END IF;
            IF length(NEW.itemid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('ItemID of Billing.tbCashCommunication holds at most 50 characters, not %s.', length(NEW.itemid));
            END IF;
            IF length(NEW.lotnumber) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('LotNumber of Billing.tbCashCommunication holds at most 32767 characters, not %s.', length(NEW.lotnumber));
            END IF;
            IF length(NEW.patientname) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('PatientName of Billing.tbCashCommunication holds at most 32767 characters, not %s.', length(NEW.patientname));
            END IF;
            IF length(NEW.requestnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('RequestNum of Billing.tbCashCommunication holds at most 50 characters, not %s.', length(NEW.requestnum));
            END IF;
            IF length(NEW.revenueid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('RevenueID of Billing.tbCashCommunication holds at most 50 characters, not %s.', length(NEW.revenueid));
            END IF;
            IF length(NEW.refnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Refnum of Billing.tbCashCommunication holds at most 50 characters, not %s.', length(NEW.refnum));
            END IF;
            IF length(NEW.roomid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('RoomID of Billing.tbCashCommunication holds at most 50 characters, not %s.', length(NEW.roomid));
            END IF;
            IF length(NEW.rxnumber) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('RxNumber of Billing.tbCashCommunication holds at most 32767 characters, not %s.', length(NEW.rxnumber));
            END IF;
            IF length(NEW.s2number) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('S2Number of Billing.tbCashCommunication holds at most 32767 characters, not %s.', length(NEW.s2number));
            END IF;
            IF length(NEW.stationid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('StationID of Billing.tbCashCommunication holds at most 50 characters, not %s.', length(NEW.stationid));
            END IF;
            IF length(NEW.transdate) > 19 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('TransDate of Billing.tbCashCommunication holds at most 19 characters, not %s.', length(NEW.transdate));
            END IF;
            IF length(NEW.userid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('UserID of Billing.tbCashCommunication holds at most 50 characters, not %s.', length(NEW.userid));
            END IF;
        END IF;
        IF NEW.amount IS NOT NULL AND NOT (NEW.amount BETWEEN -9999999999.99 AND 9999999999.99) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('Amount of Billing.tbCashCommunication holds a number from -9999999999.99 to 9999999999.99, not %s.', NEW.amount);
        END IF;
        IF NEW.quantity IS NOT NULL AND NOT (NEW.quantity BETWEEN -32767 AND 32767) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('Quantity of Billing.tbCashCommunication holds a number from -32767 to 32767, not %s.', NEW.quantity);
        END IF;
        IF NEW.unitprice IS NOT NULL AND NOT (NEW.unitprice BETWEEN -9999999999.99 AND 9999999999.99) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('UnitPrice of Billing.tbCashCommunication holds a number from -9999999999.99 to 9999999999.99, not %s.', NEW.unitprice);
        END IF;
        IF (NOT EXISTS (SELECT 1 FROM inventory.tbpharmanumberstaken t WHERE t.SeriesID IN ('Assessment') AND t.Number = NEW.refnum AND t.TransactionID = txid_current() AND t.LogIn = CAST(session_user AS text) COLLATE "C") AND NOT (coalesce(NEW.idnum, 'CASH') <> 'CASH' AND EXISTS (SELECT 1 FROM billing.tbcashcommunication x WHERE x.refnum = NEW.refnum AND x.idnum = NEW.idnum))) THEN
            RAISE EXCEPTION USING ERRCODE = 'check_violation', MESSAGE = format('The assessment number %s was not taken by this workstation for this assessment, nor does it hold this patient''s lines: an assessment''s lines stand under the number it took.', NEW.refnum);
        END IF;
    ELSE
        IF (length(NEW.recordstatus) > 50 AND NEW.recordstatus IS DISTINCT FROM OLD.recordstatus) THEN
            IF length(NEW.recordstatus) > 50 AND NEW.recordstatus IS DISTINCT FROM OLD.recordstatus THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('RecordStatus of Billing.tbCashCommunication holds at most 50 characters, not %s.', length(NEW.recordstatus));
            END IF;
        END IF;
    END IF;
    RETURN NEW;
END $$;
COMMENT ON FUNCTION public.pharma_rules_billing_tbcashcommunication() IS 'pharmacy 04d67488d6737519770a697f02b0f9c398c50cb28c678facb4f11bd509839e1c';
CREATE FUNCTION public.pharma_rules_billing_tbclearance() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    own text;
BEGIN
    IF session_user = current_user THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'INSERT' THEN
        IF (length(NEW.cleardate) > 19) OR (length(NEW.clearremarks) > 32767) OR (length(NEW.idnum) > 50) OR (length(NEW.revenueid) > 50) OR (length(NEW.userid) > 50) THEN
            IF length(NEW.cleardate) > 19 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('ClearDate of Billing.tbClearance holds at most 19 characters, not %s.', length(NEW.cleardate));
            END IF;
            IF length(NEW.clearremarks) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('ClearRemarks of Billing.tbClearance holds at most 32767 characters, not %s.', length(NEW.clearremarks));
            END IF;
            IF length(NEW.idnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('IDNum of Billing.tbClearance holds at most 50 characters, not %s.', length(NEW.idnum));
            END IF;
            IF length(NEW.revenueid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('RevenueID of Billing.tbClearance holds at most 50 characters, not %s.', length(NEW.revenueid));
            END IF;
            IF length(NEW.userid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('UserID of Billing.tbClearance holds at most 50 characters, not %s.', length(NEW.userid));
            END IF;
        END IF;
    ELSE
        NULL;
    END IF;
    RETURN NEW;
END $$;
COMMENT ON FUNCTION public.pharma_rules_billing_tbclearance() IS 'pharmacy 911d46e72140f8ec74cf6d58d97dd371513e902694ff47bd184b4a9d8da9895c';
CREATE FUNCTION public.pharma_rules_inventory_tbinvent() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    own text;
BEGIN
    IF session_user = current_user THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'INSERT' THEN
        NULL;
    ELSE
        IF NEW.stockonhand IS NOT NULL AND NOT (NEW.stockonhand BETWEEN -999999999999999 AND 999999999999999) AND NEW.stockonhand IS DISTINCT FROM OLD.stockonhand AND (OLD.stockonhand IS NULL OR NOT (NOT (OLD.stockonhand BETWEEN -999999999999999 AND 999999999999999))) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('StockOnHand of Inventory.tbinvent holds a number from -999999999999999 to 999999999999999, not %s.', NEW.stockonhand);
        END IF;
    END IF;
    RETURN NEW;
END $$;
COMMENT ON FUNCTION public.pharma_rules_inventory_tbinvent() IS 'pharmacy c1d38671579fc1cd738acb835bbdf714667ecc8b7982265e806d3c272593ea64';
CREATE FUNCTION public.pharma_rules_inventory_tbinvoutsidemedsstockcard() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    own text;
BEGIN
    IF session_user = current_user THEN
        RETURN NEW;
    END IF;
    SELECT h.HostID INTO own FROM inventory.tbworkstationhosts h JOIN pg_catalog.pg_roles r ON r.oid = h.RoleID OR (h.RoleID IS NULL AND r.rolname = h.LogIn) WHERE r.rolname = session_user;
    IF TG_OP = 'INSERT' THEN
        IF (length(NEW.dosageid) > 50) OR (length(NEW.hostname) > 10) OR (length(NEW.hospnum) > 50) OR (length(NEW.idnum) > 50) OR (length(NEW.itemid) > 50) OR (length(NEW.locationid) > 50) OR (length(NEW.quantity) > 32767) OR (length(NEW.refnum) > 50) OR (length(NEW.revenueid) > 50) OR (length(NEW.roomid) > 50) OR (length(NEW.shift) > 50) OR (length(NEW.summarycode) > 50) OR (length(NEW.transdate) > 19) OR (length(NEW.userid) > 50) THEN
            IF length(NEW.dosageid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('DosageID of Inventory.tbinvOutSideMedsStockCard holds at most 50 characters, not %s.', length(NEW.dosageid));
            END IF;
            IF length(NEW.hostname) > 10 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('HostName of Inventory.tbinvOutSideMedsStockCard holds at most 10 characters, not %s.', length(NEW.hostname));
            END IF;
            IF length(NEW.hospnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Hospnum of Inventory.tbinvOutSideMedsStockCard holds at most 50 characters, not %s.', length(NEW.hospnum));
            END IF;
            IF length(NEW.idnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Idnum of Inventory.tbinvOutSideMedsStockCard holds at most 50 characters, not %s.', length(NEW.idnum));
            END IF;
            IF length(NEW.itemid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Itemid of Inventory.tbinvOutSideMedsStockCard holds at most 50 characters, not %s.', length(NEW.itemid));
            END IF;
            IF length(NEW.locationid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('LocationID of Inventory.tbinvOutSideMedsStockCard holds at most 50 characters, not %s.', length(NEW.locationid));
            END IF;
            IF length(NEW.quantity) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Quantity of Inventory.tbinvOutSideMedsStockCard holds at most 32767 characters, not %s.', length(NEW.quantity));
            END IF;
            IF length(NEW.refnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Refnum of Inventory.tbinvOutSideMedsStockCard holds at most 50 characters, not %s.', length(NEW.refnum));
            END IF;
            IF length(NEW.revenueid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Revenueid of Inventory.tbinvOutSideMedsStockCard holds at most 50 characters, not %s.', length(NEW.revenueid));
            END IF;
            IF length(NEW.roomid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('RoomID of Inventory.tbinvOutSideMedsStockCard holds at most 50 characters, not %s.', length(NEW.roomid));
            END IF;
            IF length(NEW.shift) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Shift of Inventory.tbinvOutSideMedsStockCard holds at most 50 characters, not %s.', length(NEW.shift));
            END IF;
            IF length(NEW.summarycode) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('SummaryCode of Inventory.tbinvOutSideMedsStockCard holds at most 50 characters, not %s.', length(NEW.summarycode));
            END IF;
            IF length(NEW.transdate) > 19 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Transdate of Inventory.tbinvOutSideMedsStockCard holds at most 19 characters, not %s.', length(NEW.transdate));
            END IF;
            IF length(NEW.userid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('UserID of Inventory.tbinvOutSideMedsStockCard holds at most 50 characters, not %s.', length(NEW.userid));
            END IF;
        END IF;
        IF own IS NOT NULL AND true THEN
            IF NEW.hostname IS NULL THEN
                NEW.hostname := own;
            ELSIF NEW.hostname IS DISTINCT FROM own THEN
                RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege', MESSAGE = format('This workstation is %s: it writes no row of the workstation %s.', own, NEW.hostname);
            END IF;
        END IF;
        IF NEW.hostname IS NOT NULL AND true AND EXISTS (SELECT 1 FROM inventory.tbworkstationhosts h WHERE upper(h.HostID) = upper(trim(NEW.hostname)) AND h.HostID IS DISTINCT FROM own) THEN
            RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege', MESSAGE = format('%s is another workstation''s host: this log-in writes no row under it.', NEW.hostname);
        END IF;
        IF (NOT EXISTS (SELECT 1 FROM inventory.tbpharmanumberstaken t WHERE t.SeriesID IN ('OutsideMedicine') AND t.Number = NEW.refnum AND t.TransactionID = txid_current() AND t.LogIn = CAST(session_user AS text) COLLATE "C")) THEN
            RAISE EXCEPTION USING ERRCODE = 'check_violation', MESSAGE = format('The outside medicines'' number %s was not taken by this workstation for this save: a save''s lines stand under the number it took.', coalesce(NEW.refnum, '(none)'));
        END IF;
    ELSE
        NULL;
    END IF;
    RETURN NEW;
END $$;
COMMENT ON FUNCTION public.pharma_rules_inventory_tbinvoutsidemedsstockcard() IS 'pharmacy 5a3820da9a5c774241676a2c74354e916a7b59f3cd9713d7b81e4f97b336429c';
CREATE FUNCTION public.pharma_rules_inventory_tbinvprescription() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    own text;
BEGIN
    IF session_user = current_user THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'INSERT' THEN
        NULL;
    ELSE
        IF (length(NEW.recordstatus) > 50 AND NEW.recordstatus IS DISTINCT FROM OLD.recordstatus) THEN
            IF length(NEW.recordstatus) > 50 AND NEW.recordstatus IS DISTINCT FROM OLD.recordstatus THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('RecordStatus of Inventory.tbInvPrescription holds at most 50 characters, not %s.', length(NEW.recordstatus));
            END IF;
        END IF;
    END IF;
    RETURN NEW;
END $$;
COMMENT ON FUNCTION public.pharma_rules_inventory_tbinvprescription() IS 'pharmacy e685977fc8a796528d9e6fdb5487828e2fd022620a87f14cda95d4dd10374730';
CREATE FUNCTION public.pharma_rules_inventory_tbinvstockcard() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    own text;
BEGIN
    IF session_user = current_user THEN
        RETURN NEW;
    END IF;
    SELECT h.HostID INTO own FROM inventory.tbworkstationhosts h JOIN pg_catalog.pg_roles r ON r.oid = h.RoleID OR (h.RoleID IS NULL AND r.rolname = h.LogIn) WHERE r.rolname = session_user;
    IF TG_OP = 'INSERT' THEN
        IF (length(NEW.accountnum) > 50) OR (length(NEW.cashidnum) > 50) OR (length(NEW.creditflag) > 50) OR (length(NEW.creditmemonum) > 50) OR (length(NEW.doctorid) > 50) OR (length(NEW.dosageid) > 50) OR (length(NEW.hospnum) > 50) OR (length(NEW.hostid) > 10) OR (length(NEW.idnum) > 50) OR (length(NEW.itemid) > 50) OR (length(NEW.linecode) > 50) OR (length(NEW.locationid) > 50) OR (length(NEW.patienttype) > 50) OR (length(NEW.refnum) > 50) OR (length(NEW.remarks) > 32767) OR (length(NEW.reportdate) > 19) OR (length(NEW.requestitemid) > 50) OR (length(NEW.requestnum) > 50) OR (length(NEW.revenueid) > 50) OR (length(NEW.roomid) > 50) OR (length(NEW.summarycode) > 50) OR (length(NEW.transdate) > 19) OR (length(NEW.transmark) > 50) OR (length(NEW.userid) > 50) OR (length(NEW.verifyid) > 50) OR (length(NEW.lotnumber) > 32767) OR (length(NEW.rxnumber) > 32767) OR (length(NEW.s2number) > 32767) THEN
            IF length(NEW.accountnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('AccountNum of Inventory.tbInvStockCard holds at most 50 characters, not %s.', length(NEW.accountnum));
            END IF;
            IF length(NEW.cashidnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('CashIDnum of Inventory.tbInvStockCard holds at most 50 characters, not %s.', length(NEW.cashidnum));
            END IF;
            IF length(NEW.creditflag) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('CreditFlag of Inventory.tbInvStockCard holds at most 50 characters, not %s.', length(NEW.creditflag));
            END IF;
            IF length(NEW.creditmemonum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('CreditMemoNum of Inventory.tbInvStockCard holds at most 50 characters, not %s.', length(NEW.creditmemonum));
            END IF;
            IF length(NEW.doctorid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('DoctorID of Inventory.tbInvStockCard holds at most 50 characters, not %s.', length(NEW.doctorid));
            END IF;
            IF length(NEW.dosageid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('DosageID of Inventory.tbInvStockCard holds at most 50 characters, not %s.', length(NEW.dosageid));
            END IF;
            IF length(NEW.hospnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('HospNum of Inventory.tbInvStockCard holds at most 50 characters, not %s.', length(NEW.hospnum));
            END IF;
            IF length(NEW.hostid) > 10 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('HostID of Inventory.tbInvStockCard holds at most 10 characters, not %s.', length(NEW.hostid));
            END IF;
            IF length(NEW.idnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('IdNum of Inventory.tbInvStockCard holds at most 50 characters, not %s.', length(NEW.idnum));
            END IF;
            IF length(NEW.itemid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('ItemID of Inventory.tbInvStockCard holds at most 50 characters, not %s.', length(NEW.itemid));
            END IF;
            IF length(NEW.linecode) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('LineCode of Inventory.tbInvStockCard holds at most 50 characters, not %s.', length(NEW.linecode));
            END IF;
            IF length(NEW.locationid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('LocationID of Inventory.tbInvStockCard holds at most 50 characters, not %s.', length(NEW.locationid));
            END IF;
            IF length(NEW.patienttype) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('PatientType of Inventory.tbInvStockCard holds at most 50 characters, not %s.', length(NEW.patienttype));
            END IF;
            IF length(NEW.refnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('RefNum of Inventory.tbInvStockCard holds at most 50 characters, not %s.', length(NEW.refnum));
            END IF;
            IF length(NEW.remarks) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Remarks of Inventory.tbInvStockCard holds at most 32767 characters, not %s.', length(NEW.remarks));
            END IF;
            IF length(NEW.reportdate) > 19 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('ReportDate of Inventory.tbInvStockCard holds at most 19 characters, not %s.', length(NEW.reportdate));
            END IF;
            IF length(NEW.requestitemid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('RequestItemID of Inventory.tbInvStockCard holds at most 50 characters, not %s.', length(NEW.requestitemid));
            END IF;
            IF length(NEW.requestnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('RequestNum of Inventory.tbInvStockCard holds at most 50 characters, not %s.', length(NEW.requestnum));
            END IF;
            IF length(NEW.revenueid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('RevenueID of Inventory.tbInvStockCard holds at most 50 characters, not %s.', length(NEW.revenueid));
            END IF;
            IF length(NEW.roomid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('RoomID of Inventory.tbInvStockCard holds at most 50 characters, not %s.', length(NEW.roomid));
            END IF;
            IF length(NEW.summarycode) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('SummaryCode of Inventory.tbInvStockCard holds at most 50 characters, not %s.', length(NEW.summarycode));
            END IF;
            IF length(NEW.transdate) > 19 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('TransDate of Inventory.tbInvStockCard holds at most 19 characters, not %s.', length(NEW.transdate));
            END IF;
            IF length(NEW.transmark) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('TransMark of Inventory.tbInvStockCard holds at most 50 characters, not %s.', length(NEW.transmark));
            END IF;
            IF length(NEW.userid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('UserID of Inventory.tbInvStockCard holds at most 50 characters, not %s.', length(NEW.userid));
            END IF;
            IF length(NEW.verifyid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('VerifyID of Inventory.tbInvStockCard holds at most 50 characters, not %s.', length(NEW.verifyid));
            END IF;
            IF length(NEW.lotnumber) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('LotNumber of Inventory.tbInvStockCard holds at most 32767 characters, not %s.', length(NEW.lotnumber));
            END IF;
            IF length(NEW.rxnumber) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('RxNumber of Inventory.tbInvStockCard holds at most 32767 characters, not %s.', length(NEW.rxnumber));
            END IF;
            IF length(NEW.s2number) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('S2Number of Inventory.tbInvStockCard holds at most 32767 characters, not %s.', length(NEW.s2number));
            END IF;
        END IF;
        IF NEW.amount IS NOT NULL AND NOT (NEW.amount BETWEEN -9999999999.99 AND 9999999999.99) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('Amount of Inventory.tbInvStockCard holds a number from -9999999999.99 to 9999999999.99, not %s.', NEW.amount);
        END IF;
        IF NEW.discount IS NOT NULL AND NOT (NEW.discount BETWEEN -9999999999.99 AND 9999999999.99) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('Discount of Inventory.tbInvStockCard holds a number from -9999999999.99 to 9999999999.99, not %s.', NEW.discount);
        END IF;
        IF NEW.qtyissued IS NOT NULL AND NOT (NEW.qtyissued BETWEEN -32767 AND 32767) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('QtyIssued of Inventory.tbInvStockCard holds a number from -32767 to 32767, not %s.', NEW.qtyissued);
        END IF;
        IF NEW.quantity IS NOT NULL AND NOT (NEW.quantity BETWEEN -32767 AND 32767) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('Quantity of Inventory.tbInvStockCard holds a number from -32767 to 32767, not %s.', NEW.quantity);
        END IF;
        IF NEW.unitcost IS NOT NULL AND NOT (NEW.unitcost BETWEEN -9999999999.99 AND 9999999999.99) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('UnitCost of Inventory.tbInvStockCard holds a number from -9999999999.99 to 9999999999.99, not %s.', NEW.unitcost);
        END IF;
        IF own IS NOT NULL AND true THEN
            IF NEW.hostid IS NULL THEN
                NEW.hostid := own;
            ELSIF NEW.hostid IS DISTINCT FROM own THEN
                RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege', MESSAGE = format('This workstation is %s: it writes no row of the workstation %s.', own, NEW.hostid);
            END IF;
        END IF;
        IF NEW.hostid IS NOT NULL AND true AND EXISTS (SELECT 1 FROM inventory.tbworkstationhosts h WHERE upper(h.HostID) = upper(trim(NEW.hostid)) AND h.HostID IS DISTINCT FROM own) THEN
            RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege', MESSAGE = format('%s is another workstation''s host: this log-in writes no row under it.', NEW.hostid);
        END IF;
        IF ((coalesce(NEW.transactionkind, 0) IN (2, 3) OR coalesce(NEW.creditflag, '') = 'C' OR coalesce(NEW.creditmemonum, '') <> '') AND NOT EXISTS (SELECT 1 FROM inventory.tbpharmanumberstaken t WHERE t.SeriesID IN ('CreditMemo', 'AdjustmentSlip') AND t.Number = NEW.creditmemonum AND t.TransactionID = txid_current() AND t.LogIn = CAST(session_user AS text) COLLATE "C")) THEN
            RAISE EXCEPTION USING ERRCODE = 'check_violation', MESSAGE = format('The credit-memo or adjustment number %s was not taken by this workstation for this posting: a return or correction stands under the number the hospital''s numbering gave it.', coalesce(NEW.creditmemonum, '(none)'));
        END IF;
        IF ((coalesce(NEW.transactionkind, 0) IN (2, 3) OR coalesce(NEW.creditflag, '') = 'C' OR coalesce(NEW.creditmemonum, '') <> '') AND coalesce(NEW.refnum, '') <> '' AND NOT EXISTS (SELECT 1 FROM inventory.tbinvstockcard x WHERE x.refnum = NEW.refnum)) THEN
            RAISE EXCEPTION USING ERRCODE = 'check_violation', MESSAGE = format('A return or correction is written on a slip the stock card holds, not on %s.', NEW.refnum);
        END IF;
        IF (NOT (coalesce(NEW.transactionkind, 0) IN (2, 3) OR coalesce(NEW.creditflag, '') = 'C' OR coalesce(NEW.creditmemonum, '') <> '') AND NOT EXISTS (SELECT 1 FROM inventory.tbpharmanumberstaken t WHERE t.SeriesID IN ('DispensingChargeSlip', 'CashInvoice', 'Receipt') AND t.Number = NEW.refnum AND t.TransactionID = txid_current() AND t.LogIn = CAST(session_user AS text) COLLATE "C")) THEN
            RAISE EXCEPTION USING ERRCODE = 'check_violation', MESSAGE = format('The slip number %s was not taken by this workstation for this posting: a line stands under the number the hospital''s numbering gave its posting.', coalesce(NEW.refnum, '(none)'));
        END IF;
    ELSE
        NULL;
    END IF;
    RETURN NEW;
END $$;
COMMENT ON FUNCTION public.pharma_rules_inventory_tbinvstockcard() IS 'pharmacy 1ac68ebd4328a77be90d27815506472bf92363670ef57a2f2d4b9ce29471f9b9';
CREATE FUNCTION public.pharma_rules_inventory_tbinvsupplier() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $_$
DECLARE
    own text;
BEGIN
    IF session_user = current_user THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'INSERT' THEN
        IF (length(NEW.address1) > 32767) OR (length(NEW.address2) > 32767) OR (length(NEW.address3) > 32767) OR (length(NEW.contactperson) > 32767) OR (length(NEW.dohsuppliercode) > 32767) OR (length(NEW.status) > 50) OR (length(NEW.supplierid) > 50) OR (length(NEW.suppliername) > 32767) OR (length(NEW.suppliertype) > 32767) OR (length(NEW.telnum) > 32767) OR (length(NEW.tin) > 32767) THEN
            IF length(NEW.address1) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Address1 of Inventory.tbInvSupplier holds at most 32767 characters, not %s.', length(NEW.address1));
            END IF;
            IF length(NEW.address2) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Address2 of Inventory.tbInvSupplier holds at most 32767 characters, not %s.', length(NEW.address2));
            END IF;
            IF length(NEW.address3) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Address3 of Inventory.tbInvSupplier holds at most 32767 characters, not %s.', length(NEW.address3));
            END IF;
            IF length(NEW.contactperson) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('ContactPerson of Inventory.tbInvSupplier holds at most 32767 characters, not %s.', length(NEW.contactperson));
            END IF;
            IF length(NEW.dohsuppliercode) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('DOHSupplierCode of Inventory.tbInvSupplier holds at most 32767 characters, not %s.', length(NEW.dohsuppliercode));
            END IF;
            IF length(NEW.status) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Status of Inventory.tbInvSupplier holds at most 50 characters, not %s.', length(NEW.status));
            END IF;
            IF length(NEW.supplierid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('SupplierID of Inventory.tbInvSupplier holds at most 50 characters, not %s.', length(NEW.supplierid));
            END IF;
            IF length(NEW.suppliername) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('SupplierName of Inventory.tbInvSupplier holds at most 32767 characters, not %s.', length(NEW.suppliername));
            END IF;
            IF length(NEW.suppliertype) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('SupplierType of Inventory.tbInvSupplier holds at most 32767 characters, not %s.', length(NEW.suppliertype));
            END IF;
            IF length(NEW.telnum) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('TelNum of Inventory.tbInvSupplier holds at most 32767 characters, not %s.', length(NEW.telnum));
            END IF;
            IF length(NEW.tin) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('TIN of Inventory.tbInvSupplier holds at most 32767 characters, not %s.', length(NEW.tin));
            END IF;
        END IF;
        IF NEW.pomonthstodeliver IS NOT NULL AND NEW.pomonthstodeliver::text IN ('NaN', 'Infinity', '-Infinity') THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('POMonthsToDeliver of Inventory.tbInvSupplier holds a finite number, not %s.', NEW.pomonthstodeliver);
        END IF;
        IF NEW.ssl IS NOT NULL AND NEW.ssl::text IN ('NaN', 'Infinity', '-Infinity') THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('SSL of Inventory.tbInvSupplier holds a finite number, not %s.', NEW.ssl);
        END IF;
        IF (NEW.supplierid IS DISTINCT FROM (SELECT (coalesce(max(trim(s.supplierid)::numeric), 0) + 1)::text FROM inventory.tbinvsupplier s WHERE trim(s.supplierid) ~ '^[0-9]{1,18}$')) THEN
            RAISE EXCEPTION USING ERRCODE = 'check_violation', MESSAGE = format('A new supplier takes the next supplier id, not %s.', NEW.supplierid);
        END IF;
    ELSE
        IF (length(NEW.address1) > 32767 AND NEW.address1 IS DISTINCT FROM OLD.address1) OR (length(NEW.address2) > 32767 AND NEW.address2 IS DISTINCT FROM OLD.address2) OR (length(NEW.address3) > 32767 AND NEW.address3 IS DISTINCT FROM OLD.address3) OR (length(NEW.contactperson) > 32767 AND NEW.contactperson IS DISTINCT FROM OLD.contactperson) OR (length(NEW.dohsuppliercode) > 32767 AND NEW.dohsuppliercode IS DISTINCT FROM OLD.dohsuppliercode) OR (length(NEW.pdeanum) > 32767 AND NEW.pdeanum IS DISTINCT FROM OLD.pdeanum) OR (length(NEW.status) > 50 AND NEW.status IS DISTINCT FROM OLD.status) OR (length(NEW.suppliername) > 32767 AND NEW.suppliername IS DISTINCT FROM OLD.suppliername) OR (length(NEW.suppliertype) > 32767 AND NEW.suppliertype IS DISTINCT FROM OLD.suppliertype) OR (length(NEW.telnum) > 32767 AND NEW.telnum IS DISTINCT FROM OLD.telnum) OR (length(NEW.tin) > 32767 AND NEW.tin IS DISTINCT FROM OLD.tin) THEN
            IF length(NEW.address1) > 32767 AND NEW.address1 IS DISTINCT FROM OLD.address1 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Address1 of Inventory.tbInvSupplier holds at most 32767 characters, not %s.', length(NEW.address1));
            END IF;
            IF length(NEW.address2) > 32767 AND NEW.address2 IS DISTINCT FROM OLD.address2 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Address2 of Inventory.tbInvSupplier holds at most 32767 characters, not %s.', length(NEW.address2));
            END IF;
            IF length(NEW.address3) > 32767 AND NEW.address3 IS DISTINCT FROM OLD.address3 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Address3 of Inventory.tbInvSupplier holds at most 32767 characters, not %s.', length(NEW.address3));
            END IF;
            IF length(NEW.contactperson) > 32767 AND NEW.contactperson IS DISTINCT FROM OLD.contactperson THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('ContactPerson of Inventory.tbInvSupplier holds at most 32767 characters, not %s.', length(NEW.contactperson));
            END IF;
            IF length(NEW.dohsuppliercode) > 32767 AND NEW.dohsuppliercode IS DISTINCT FROM OLD.dohsuppliercode THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('DOHSupplierCode of Inventory.tbInvSupplier holds at most 32767 characters, not %s.', length(NEW.dohsuppliercode));
            END IF;
            IF length(NEW.pdeanum) > 32767 AND NEW.pdeanum IS DISTINCT FROM OLD.pdeanum THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('PDEANum of Inventory.tbInvSupplier holds at most 32767 characters, not %s.', length(NEW.pdeanum));
            END IF;
            IF length(NEW.status) > 50 AND NEW.status IS DISTINCT FROM OLD.status THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Status of Inventory.tbInvSupplier holds at most 50 characters, not %s.', length(NEW.status));
            END IF;
            IF length(NEW.suppliername) > 32767 AND NEW.suppliername IS DISTINCT FROM OLD.suppliername THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('SupplierName of Inventory.tbInvSupplier holds at most 32767 characters, not %s.', length(NEW.suppliername));
            END IF;
            IF length(NEW.suppliertype) > 32767 AND NEW.suppliertype IS DISTINCT FROM OLD.suppliertype THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('SupplierType of Inventory.tbInvSupplier holds at most 32767 characters, not %s.', length(NEW.suppliertype));
            END IF;
            IF length(NEW.telnum) > 32767 AND NEW.telnum IS DISTINCT FROM OLD.telnum THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('TelNum of Inventory.tbInvSupplier holds at most 32767 characters, not %s.', length(NEW.telnum));
            END IF;
            IF length(NEW.tin) > 32767 AND NEW.tin IS DISTINCT FROM OLD.tin THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('TIN of Inventory.tbInvSupplier holds at most 32767 characters, not %s.', length(NEW.tin));
            END IF;
        END IF;
        IF NEW.pomonthstodeliver IS NOT NULL AND NEW.pomonthstodeliver::text IN ('NaN', 'Infinity', '-Infinity') AND NEW.pomonthstodeliver IS DISTINCT FROM OLD.pomonthstodeliver AND (OLD.pomonthstodeliver IS NULL OR NOT (OLD.pomonthstodeliver::text IN ('NaN', 'Infinity', '-Infinity'))) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('POMonthsToDeliver of Inventory.tbInvSupplier holds a finite number, not %s.', NEW.pomonthstodeliver);
        END IF;
        IF NEW.ssl IS NOT NULL AND NEW.ssl::text IN ('NaN', 'Infinity', '-Infinity') AND NEW.ssl IS DISTINCT FROM OLD.ssl AND (OLD.ssl IS NULL OR NOT (OLD.ssl::text IN ('NaN', 'Infinity', '-Infinity'))) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('SSL of Inventory.tbInvSupplier holds a finite number, not %s.', NEW.ssl);
        END IF;
    END IF;
    RETURN NEW;
END $_$;
COMMENT ON FUNCTION public.pharma_rules_inventory_tbinvsupplier() IS 'pharmacy f583878f2b2fe11acb78a589c7fd754c0b17c780a1caebb7f836b0be7b378c9f';
CREATE FUNCTION public.pharma_rules_inventory_tbinvterms() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    own text;
BEGIN
    IF session_user = current_user THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'INSERT' THEN
        IF (length(NEW.status) > 50) OR (length(NEW.terms) > 32767) THEN
            IF length(NEW.status) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Status of Inventory.tbInvTerms holds at most 50 characters, not %s.', length(NEW.status));
            END IF;
            IF length(NEW.terms) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Terms of Inventory.tbInvTerms holds at most 32767 characters, not %s.', length(NEW.terms));
            END IF;
        END IF;
    ELSE
        IF (length(NEW.status) > 50 AND NEW.status IS DISTINCT FROM OLD.status) OR (length(NEW.terms) > 32767 AND NEW.terms IS DISTINCT FROM OLD.terms) THEN
            IF length(NEW.status) > 50 AND NEW.status IS DISTINCT FROM OLD.status THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Status of Inventory.tbInvTerms holds at most 50 characters, not %s.', length(NEW.status));
            END IF;
            IF length(NEW.terms) > 32767 AND NEW.terms IS DISTINCT FROM OLD.terms THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Terms of Inventory.tbInvTerms holds at most 32767 characters, not %s.', length(NEW.terms));
            END IF;
        END IF;
    END IF;
    RETURN NEW;
END $$;
COMMENT ON FUNCTION public.pharma_rules_inventory_tbinvterms() IS 'pharmacy 241881567a5226ed67b78fa32efdf2ff552035c75ab9bf2711347e36c9975aff';
CREATE FUNCTION public.pharma_rules_inventory_tbpharmacashnumbergroup() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    own text;
BEGIN
    IF session_user = current_user THEN
        RETURN NEW;
    END IF;
    SELECT h.HostID INTO own FROM inventory.tbworkstationhosts h JOIN pg_catalog.pg_roles r ON r.oid = h.RoleID OR (h.RoleID IS NULL AND r.rolname = h.LogIn) WHERE r.rolname = session_user;
    IF TG_OP = 'INSERT' THEN
        IF own IS NOT NULL AND true THEN
            IF NEW.hostid IS NULL THEN
                NEW.hostid := own;
            ELSIF NEW.hostid IS DISTINCT FROM own THEN
                RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege', MESSAGE = format('This workstation is %s: it writes no row of the workstation %s.', own, NEW.hostid);
            END IF;
        END IF;
        IF NEW.hostid IS NOT NULL AND true AND EXISTS (SELECT 1 FROM inventory.tbworkstationhosts h WHERE upper(h.HostID) = upper(trim(NEW.hostid)) AND h.HostID IS DISTINCT FROM own) THEN
            RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege', MESSAGE = format('%s is another workstation''s host: this log-in writes no row under it.', NEW.hostid);
        END IF;
    ELSE
        NULL;
    END IF;
    RETURN NEW;
END $$;
COMMENT ON FUNCTION public.pharma_rules_inventory_tbpharmacashnumbergroup() IS 'pharmacy 74909112280554adc19588c2d32a6ec817d9c22e465c40152037e044499a3371';
CREATE FUNCTION public.pharma_rules_inventory_tbpharmacashprint() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    own text;
BEGIN
    IF session_user = current_user THEN
        RETURN NEW;
    END IF;
    SELECT h.HostID INTO own FROM inventory.tbworkstationhosts h JOIN pg_catalog.pg_roles r ON r.oid = h.RoleID OR (h.RoleID IS NULL AND r.rolname = h.LogIn) WHERE r.rolname = session_user;
    IF TG_OP = 'INSERT' THEN
        IF (length(NEW.cislip) > 50) OR (length(NEW.description) > 32767) OR (length(NEW.doctor) > 32767) OR (length(NEW.idnum) > 50) OR (length(NEW.itemid) > 50) OR (length(NEW.patientname) > 32767) OR (length(NEW.userid) > 50) THEN
            IF length(NEW.cislip) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('CISlip of Inventory.tbPharmaCashPrint holds at most 50 characters, not %s.', length(NEW.cislip));
            END IF;
            IF length(NEW.description) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Description of Inventory.tbPharmaCashPrint holds at most 32767 characters, not %s.', length(NEW.description));
            END IF;
            IF length(NEW.doctor) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Doctor of Inventory.tbPharmaCashPrint holds at most 32767 characters, not %s.', length(NEW.doctor));
            END IF;
            IF length(NEW.idnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('IdNum of Inventory.tbPharmaCashPrint holds at most 50 characters, not %s.', length(NEW.idnum));
            END IF;
            IF length(NEW.itemid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('ItemID of Inventory.tbPharmaCashPrint holds at most 50 characters, not %s.', length(NEW.itemid));
            END IF;
            IF length(NEW.patientname) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('PatientName of Inventory.tbPharmaCashPrint holds at most 32767 characters, not %s.', length(NEW.patientname));
            END IF;
            IF length(NEW.userid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('UserID of Inventory.tbPharmaCashPrint holds at most 50 characters, not %s.', length(NEW.userid));
            END IF;
        END IF;
        IF NEW.discount IS NOT NULL AND NOT (NEW.discount BETWEEN -9999999999.99 AND 9999999999.99) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('Discount of Inventory.tbPharmaCashPrint holds a number from -9999999999.99 to 9999999999.99, not %s.', NEW.discount);
        END IF;
        IF NEW.quantity IS NOT NULL AND NOT (NEW.quantity BETWEEN -32767 AND 32767) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('Quantity of Inventory.tbPharmaCashPrint holds a number from -32767 to 32767, not %s.', NEW.quantity);
        END IF;
        IF NEW.amount IS NOT NULL AND NOT (NEW.amount BETWEEN -9999999999.99 AND 9999999999.99) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('Amount of Inventory.tbPharmaCashPrint holds a number from -9999999999.99 to 9999999999.99, not %s.', NEW.amount);
        END IF;
        IF NEW.unitprice IS NOT NULL AND NOT (NEW.unitprice BETWEEN -9999999999.99 AND 9999999999.99) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('UnitPrice of Inventory.tbPharmaCashPrint holds a number from -9999999999.99 to 9999999999.99, not %s.', NEW.unitprice);
        END IF;
        IF NEW.userid IS NOT NULL AND true AND EXISTS (SELECT 1 FROM inventory.tbworkstationhosts h WHERE upper(h.HostID) = upper(trim(NEW.userid)) AND h.HostID IS DISTINCT FROM own) THEN
            RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege', MESSAGE = format('%s is another workstation''s host: this log-in writes no row under it.', NEW.userid);
        END IF;
    ELSE
        NULL;
    END IF;
    RETURN NEW;
END $$;
COMMENT ON FUNCTION public.pharma_rules_inventory_tbpharmacashprint() IS 'pharmacy c02e4a2f139bcedccfb644fb78f3afed4135c477d9173744031c398b638ddfe7';
CREATE FUNCTION public.pharma_rules_inventory_tbpharmacashstockcard() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    own text;
BEGIN
    IF session_user = current_user THEN
        RETURN NEW;
    END IF;
    SELECT h.HostID INTO own FROM inventory.tbworkstationhosts h JOIN pg_catalog.pg_roles r ON r.oid = h.RoleID OR (h.RoleID IS NULL AND r.rolname = h.LogIn) WHERE r.rolname = session_user;
    IF TG_OP = 'INSERT' THEN
        IF (length(NEW.assessrefnum) > 50) OR (length(NEW.cashidnum) > 50) OR (length(NEW.cislip) > 50) OR (length(NEW.doctorid) > 50) OR (length(NEW.dosageid) > 50) OR (length(NEW.hospnum) > 50) OR (length(NEW.hostid) > 10) OR (length(NEW.idnum) > 50) OR (length(NEW.itemid) > 50) OR (length(NEW.linecode) > 50) OR (length(NEW.locationid) > 50) OR (length(NEW.ornumber) > 50) OR (length(NEW.patienttype) > 50) OR (length(NEW.reportdate) > 19) OR (length(NEW.transdate) > 19) OR (length(NEW.userid) > 50) THEN
            IF length(NEW.assessrefnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('AssessRefNum of Inventory.tbPharmaCashStockCard holds at most 50 characters, not %s.', length(NEW.assessrefnum));
            END IF;
            IF length(NEW.cashidnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('CashIDnum of Inventory.tbPharmaCashStockCard holds at most 50 characters, not %s.', length(NEW.cashidnum));
            END IF;
            IF length(NEW.cislip) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('CISlip of Inventory.tbPharmaCashStockCard holds at most 50 characters, not %s.', length(NEW.cislip));
            END IF;
            IF length(NEW.doctorid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('DoctorID of Inventory.tbPharmaCashStockCard holds at most 50 characters, not %s.', length(NEW.doctorid));
            END IF;
            IF length(NEW.dosageid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('DosageID of Inventory.tbPharmaCashStockCard holds at most 50 characters, not %s.', length(NEW.dosageid));
            END IF;
            IF length(NEW.hospnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('HospNum of Inventory.tbPharmaCashStockCard holds at most 50 characters, not %s.', length(NEW.hospnum));
            END IF;
            IF length(NEW.hostid) > 10 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('HostID of Inventory.tbPharmaCashStockCard holds at most 10 characters, not %s.', length(NEW.hostid));
            END IF;
            IF length(NEW.idnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('IdNum of Inventory.tbPharmaCashStockCard holds at most 50 characters, not %s.', length(NEW.idnum));
            END IF;
            IF length(NEW.itemid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('ItemID of Inventory.tbPharmaCashStockCard holds at most 50 characters, not %s.', length(NEW.itemid));
            END IF;
            IF length(NEW.linecode) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('LineCode of Inventory.tbPharmaCashStockCard holds at most 50 characters, not %s.', length(NEW.linecode));
            END IF;
            IF length(NEW.locationid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('LocationID of Inventory.tbPharmaCashStockCard holds at most 50 characters, not %s.', length(NEW.locationid));
            END IF;
            IF length(NEW.ornumber) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('ORNumber of Inventory.tbPharmaCashStockCard holds at most 50 characters, not %s.', length(NEW.ornumber));
            END IF;
            IF length(NEW.patienttype) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('PatientType of Inventory.tbPharmaCashStockCard holds at most 50 characters, not %s.', length(NEW.patienttype));
            END IF;
            IF length(NEW.reportdate) > 19 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('ReportDate of Inventory.tbPharmaCashStockCard holds at most 19 characters, not %s.', length(NEW.reportdate));
            END IF;
            IF length(NEW.transdate) > 19 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('TransDate of Inventory.tbPharmaCashStockCard holds at most 19 characters, not %s.', length(NEW.transdate));
            END IF;
            IF length(NEW.userid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('UserID of Inventory.tbPharmaCashStockCard holds at most 50 characters, not %s.', length(NEW.userid));
            END IF;
        END IF;
        IF NEW.amount IS NOT NULL AND NOT (NEW.amount BETWEEN -9999999999.99 AND 9999999999.99) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('Amount of Inventory.tbPharmaCashStockCard holds a number from -9999999999.99 to 9999999999.99, not %s.', NEW.amount);
        END IF;
        IF NEW.discount IS NOT NULL AND NOT (NEW.discount BETWEEN -9999999999.99 AND 9999999999.99) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('Discount of Inventory.tbPharmaCashStockCard holds a number from -9999999999.99 to 9999999999.99, not %s.', NEW.discount);
        END IF;
        IF NEW.quantity IS NOT NULL AND NOT (NEW.quantity BETWEEN -32767 AND 32767) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('Quantity of Inventory.tbPharmaCashStockCard holds a number from -32767 to 32767, not %s.', NEW.quantity);
        END IF;
        IF NEW.unitprice IS NOT NULL AND NOT (NEW.unitprice BETWEEN -9999999999.99 AND 9999999999.99) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('UnitPrice of Inventory.tbPharmaCashStockCard holds a number from -9999999999.99 to 9999999999.99, not %s.', NEW.unitprice);
        END IF;
        IF own IS NOT NULL AND true THEN
            IF NEW.hostid IS NULL THEN
                NEW.hostid := own;
            ELSIF NEW.hostid IS DISTINCT FROM own THEN
                RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege', MESSAGE = format('This workstation is %s: it writes no row of the workstation %s.', own, NEW.hostid);
            END IF;
        END IF;
        IF NEW.hostid IS NOT NULL AND true AND EXISTS (SELECT 1 FROM inventory.tbworkstationhosts h WHERE upper(h.HostID) = upper(trim(NEW.hostid)) AND h.HostID IS DISTINCT FROM own) THEN
            RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege', MESSAGE = format('%s is another workstation''s host: this log-in writes no row under it.', NEW.hostid);
        END IF;
        IF (NOT EXISTS (SELECT 1 FROM inventory.tbpharmanumberstaken t WHERE t.SeriesID IN ('CashInvoice') AND t.Number = NEW.cislip AND t.TransactionID = txid_current() AND t.LogIn = CAST(session_user AS text) COLLATE "C")) THEN
            RAISE EXCEPTION USING ERRCODE = 'check_violation', MESSAGE = format('The cash slip %s was not taken by this workstation for this sale: a sale''s lines stand under the cash slip it took.', coalesce(NEW.cislip, '(none)'));
        END IF;
    ELSE
        NULL;
    END IF;
    RETURN NEW;
END $$;
COMMENT ON FUNCTION public.pharma_rules_inventory_tbpharmacashstockcard() IS 'pharmacy b9abb8e5c2cbe6301f23fbb44da9f4e481b2b2d63d5f37f469524766b93b7461';
CREATE FUNCTION public.pharma_rules_inventory_tbpharmachargepreview() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    own text;
BEGIN
    IF session_user = current_user THEN
        RETURN NEW;
    END IF;
    SELECT h.HostID INTO own FROM inventory.tbworkstationhosts h JOIN pg_catalog.pg_roles r ON r.oid = h.RoleID OR (h.RoleID IS NULL AND r.rolname = h.LogIn) WHERE r.rolname = session_user;
    IF TG_OP = 'INSERT' THEN
        IF (length(NEW.amounttext) > 32767) OR (length(NEW.doctorid) > 50) OR (length(NEW.dosageid) > 50) OR (length(NEW.field17) > 32767) OR (length(NEW.field18) > 32767) OR (length(NEW.field19) > 32767) OR (length(NEW.field20) > 32767) OR (length(NEW.field22) > 32767) OR (length(NEW.field23) > 32767) OR (length(NEW.field24) > 32767) OR (length(NEW.field25) > 32767) OR (length(NEW.field26) > 32767) OR (length(NEW.hospnum) > 50) OR (length(NEW.hostid) > 10) OR (length(NEW.idnum) > 50) OR (length(NEW.itemid) > 50) OR (length(NEW.locationid) > 50) OR (length(NEW.refnum) > 50) OR (length(NEW.revenueid) > 50) OR (length(NEW.roomid) > 50) OR (length(NEW.shift) > 50) OR (length(NEW.summarycode) > 50) OR (length(NEW.transdate) > 19) OR (length(NEW.userid) > 50) THEN
            IF length(NEW.amounttext) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('AmountText of Inventory.tbPharmaChargePreview holds at most 32767 characters, not %s.', length(NEW.amounttext));
            END IF;
            IF length(NEW.doctorid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('DoctorID of Inventory.tbPharmaChargePreview holds at most 50 characters, not %s.', length(NEW.doctorid));
            END IF;
            IF length(NEW.dosageid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('DosageID of Inventory.tbPharmaChargePreview holds at most 50 characters, not %s.', length(NEW.dosageid));
            END IF;
            IF length(NEW.field17) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Field17 of Inventory.tbPharmaChargePreview holds at most 32767 characters, not %s.', length(NEW.field17));
            END IF;
            IF length(NEW.field18) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Field18 of Inventory.tbPharmaChargePreview holds at most 32767 characters, not %s.', length(NEW.field18));
            END IF;
            IF length(NEW.field19) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Field19 of Inventory.tbPharmaChargePreview holds at most 32767 characters, not %s.', length(NEW.field19));
            END IF;
            IF length(NEW.field20) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Field20 of Inventory.tbPharmaChargePreview holds at most 32767 characters, not %s.', length(NEW.field20));
            END IF;
            IF length(NEW.field22) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Field22 of Inventory.tbPharmaChargePreview holds at most 32767 characters, not %s.', length(NEW.field22));
            END IF;
            IF length(NEW.field23) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Field23 of Inventory.tbPharmaChargePreview holds at most 32767 characters, not %s.', length(NEW.field23));
            END IF;
            IF length(NEW.field24) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Field24 of Inventory.tbPharmaChargePreview holds at most 32767 characters, not %s.', length(NEW.field24));
            END IF;
            IF length(NEW.field25) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Field25 of Inventory.tbPharmaChargePreview holds at most 32767 characters, not %s.', length(NEW.field25));
            END IF;
            IF length(NEW.field26) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Field26 of Inventory.tbPharmaChargePreview holds at most 32767 characters, not %s.', length(NEW.field26));
            END IF;
            IF length(NEW.hospnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('HospNum of Inventory.tbPharmaChargePreview holds at most 50 characters, not %s.', length(NEW.hospnum));
            END IF;
            IF length(NEW.hostid) > 10 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('HostID of Inventory.tbPharmaChargePreview holds at most 10 characters, not %s.', length(NEW.hostid));
            END IF;
            IF length(NEW.idnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('IdNum of Inventory.tbPharmaChargePreview holds at most 50 characters, not %s.', length(NEW.idnum));
            END IF;
            IF length(NEW.itemid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('ItemID of Inventory.tbPharmaChargePreview holds at most 50 characters, not %s.', length(NEW.itemid));
            END IF;
            IF length(NEW.locationid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('LocationID of Inventory.tbPharmaChargePreview holds at most 50 characters, not %s.', length(NEW.locationid));
            END IF;
            IF length(NEW.refnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('RefNum of Inventory.tbPharmaChargePreview holds at most 50 characters, not %s.', length(NEW.refnum));
            END IF;
            IF length(NEW.revenueid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('RevenueID of Inventory.tbPharmaChargePreview holds at most 50 characters, not %s.', length(NEW.revenueid));
            END IF;
            IF length(NEW.roomid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('RoomID of Inventory.tbPharmaChargePreview holds at most 50 characters, not %s.', length(NEW.roomid));
            END IF;
            IF length(NEW.shift) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Shift of Inventory.tbPharmaChargePreview holds at most 50 characters, not %s.', length(NEW.shift));
            END IF;
            IF length(NEW.summarycode) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('SummaryCode of Inventory.tbPharmaChargePreview holds at most 50 characters, not %s.', length(NEW.summarycode));
            END IF;
            IF length(NEW.transdate) > 19 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('TransDate of Inventory.tbPharmaChargePreview holds at most 19 characters, not %s.', length(NEW.transdate));
            END IF;
            IF length(NEW.userid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('UserID of Inventory.tbPharmaChargePreview holds at most 50 characters, not %s.', length(NEW.userid));
            END IF;
        END IF;
        IF NEW.amount IS NOT NULL AND NOT (NEW.amount BETWEEN -9999999999.99 AND 9999999999.99) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('Amount of Inventory.tbPharmaChargePreview holds a number from -9999999999.99 to 9999999999.99, not %s.', NEW.amount);
        END IF;
        IF NEW.qtyissued IS NOT NULL AND NOT (NEW.qtyissued BETWEEN -32767 AND 32767) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('QtyIssued of Inventory.tbPharmaChargePreview holds a number from -32767 to 32767, not %s.', NEW.qtyissued);
        END IF;
        IF NEW.quantity IS NOT NULL AND NOT (NEW.quantity BETWEEN -32767 AND 32767) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('Quantity of Inventory.tbPharmaChargePreview holds a number from -32767 to 32767, not %s.', NEW.quantity);
        END IF;
        IF own IS NOT NULL AND true THEN
            IF NEW.hostid IS NULL THEN
                NEW.hostid := own;
            ELSIF NEW.hostid IS DISTINCT FROM own THEN
                RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege', MESSAGE = format('This workstation is %s: it writes no row of the workstation %s.', own, NEW.hostid);
            END IF;
        END IF;
        IF NEW.hostid IS NOT NULL AND true AND EXISTS (SELECT 1 FROM inventory.tbworkstationhosts h WHERE upper(h.HostID) = upper(trim(NEW.hostid)) AND h.HostID IS DISTINCT FROM own) THEN
            RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege', MESSAGE = format('%s is another workstation''s host: this log-in writes no row under it.', NEW.hostid);
        END IF;
    ELSE
        NULL;
    END IF;
    RETURN NEW;
END $$;
COMMENT ON FUNCTION public.pharma_rules_inventory_tbpharmachargepreview() IS 'pharmacy f00ecb0fbf652dde694528c69e13dad3092ed78d47be2f371fee8083d3187148';
CREATE FUNCTION public.pharma_rules_inventory_tbpharmachargeprint() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    own text;
BEGIN
    IF session_user = current_user THEN
        RETURN NEW;
    END IF;
    SELECT h.HostID INTO own FROM inventory.tbworkstationhosts h JOIN pg_catalog.pg_roles r ON r.oid = h.RoleID OR (h.RoleID IS NULL AND r.rolname = h.LogIn) WHERE r.rolname = session_user;
    IF TG_OP = 'INSERT' THEN
        IF (length(NEW.description) > 32767) OR (length(NEW.dosage) > 32767) OR (length(NEW.idnum) > 50) OR (length(NEW.itemid) > 50) OR (length(NEW.refnum) > 50) OR (length(NEW.userid) > 50) THEN
            IF length(NEW.description) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Description of Inventory.tbPharmaChargePrint holds at most 32767 characters, not %s.', length(NEW.description));
            END IF;
            IF length(NEW.dosage) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Dosage of Inventory.tbPharmaChargePrint holds at most 32767 characters, not %s.', length(NEW.dosage));
            END IF;
            IF length(NEW.idnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('IdNum of Inventory.tbPharmaChargePrint holds at most 50 characters, not %s.', length(NEW.idnum));
            END IF;
            IF length(NEW.itemid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('ItemID of Inventory.tbPharmaChargePrint holds at most 50 characters, not %s.', length(NEW.itemid));
            END IF;
            IF length(NEW.refnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('RefNum of Inventory.tbPharmaChargePrint holds at most 50 characters, not %s.', length(NEW.refnum));
            END IF;
            IF length(NEW.userid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('UserID of Inventory.tbPharmaChargePrint holds at most 50 characters, not %s.', length(NEW.userid));
            END IF;
        END IF;
        IF NEW.amount IS NOT NULL AND NOT (NEW.amount BETWEEN -9999999999.99 AND 9999999999.99) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('Amount of Inventory.tbPharmaChargePrint holds a number from -9999999999.99 to 9999999999.99, not %s.', NEW.amount);
        END IF;
        IF NEW.quantity IS NOT NULL AND NOT (NEW.quantity BETWEEN -32767 AND 32767) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('Quantity of Inventory.tbPharmaChargePrint holds a number from -32767 to 32767, not %s.', NEW.quantity);
        END IF;
        IF NEW.userid IS NOT NULL AND true AND EXISTS (SELECT 1 FROM inventory.tbworkstationhosts h WHERE upper(h.HostID) = upper(trim(NEW.userid)) AND h.HostID IS DISTINCT FROM own) THEN
            RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege', MESSAGE = format('%s is another workstation''s host: this log-in writes no row under it.', NEW.userid);
        END IF;
    ELSE
        NULL;
    END IF;
    RETURN NEW;
END $$;
COMMENT ON FUNCTION public.pharma_rules_inventory_tbpharmachargeprint() IS 'pharmacy c8d9a0eb07ada69ad39e339bba1451a4ca520e06dcdf1e6391c60eb5bd0a8ac2';
CREATE FUNCTION public.pharma_rules_inventory_tbpharmacmprint() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    own text;
BEGIN
    IF session_user = current_user THEN
        RETURN NEW;
    END IF;
    SELECT h.HostID INTO own FROM inventory.tbworkstationhosts h JOIN pg_catalog.pg_roles r ON r.oid = h.RoleID OR (h.RoleID IS NULL AND r.rolname = h.LogIn) WHERE r.rolname = session_user;
    IF TG_OP = 'INSERT' THEN
        IF (length(NEW.chargeslip) > 50) OR (length(NEW.description) > 32767) OR (length(NEW.idnum) > 50) OR (length(NEW.refnum) > 50) OR (length(NEW.userid) > 50) THEN
            IF length(NEW.chargeslip) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('ChargeSlip of Inventory.tbPharmaCMPrint holds at most 50 characters, not %s.', length(NEW.chargeslip));
            END IF;
            IF length(NEW.description) > 32767 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Description of Inventory.tbPharmaCMPrint holds at most 32767 characters, not %s.', length(NEW.description));
            END IF;
            IF length(NEW.idnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('IdNum of Inventory.tbPharmaCMPrint holds at most 50 characters, not %s.', length(NEW.idnum));
            END IF;
            IF length(NEW.refnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('RefNum of Inventory.tbPharmaCMPrint holds at most 50 characters, not %s.', length(NEW.refnum));
            END IF;
            IF length(NEW.userid) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('UserID of Inventory.tbPharmaCMPrint holds at most 50 characters, not %s.', length(NEW.userid));
            END IF;
        END IF;
        IF NEW.amount IS NOT NULL AND NOT (NEW.amount BETWEEN -9999999999.99 AND 9999999999.99) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('Amount of Inventory.tbPharmaCMPrint holds a number from -9999999999.99 to 9999999999.99, not %s.', NEW.amount);
        END IF;
        IF NEW.qtyissued IS NOT NULL AND NOT (NEW.qtyissued BETWEEN -32767 AND 32767) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('QtyIssued of Inventory.tbPharmaCMPrint holds a number from -32767 to 32767, not %s.', NEW.qtyissued);
        END IF;
        IF NEW.quantity IS NOT NULL AND NOT (NEW.quantity BETWEEN -32767 AND 32767) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('Quantity of Inventory.tbPharmaCMPrint holds a number from -32767 to 32767, not %s.', NEW.quantity);
        END IF;
        IF NEW.userid IS NOT NULL AND true AND EXISTS (SELECT 1 FROM inventory.tbworkstationhosts h WHERE upper(h.HostID) = upper(trim(NEW.userid)) AND h.HostID IS DISTINCT FROM own) THEN
            RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege', MESSAGE = format('%s is another workstation''s host: this log-in writes no row under it.', NEW.userid);
        END IF;
    ELSE
        NULL;
    END IF;
    RETURN NEW;
END $$;
COMMENT ON FUNCTION public.pharma_rules_inventory_tbpharmacmprint() IS 'pharmacy a0d5b2e6f879be8537d5c94735cfccbb4245b46ee8d511dbf38b7ffedafedca2';
CREATE FUNCTION public.pharma_rules_inventory_tbpharmaincomesummary() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    own text;
BEGIN
    IF session_user = current_user THEN
        RETURN NEW;
    END IF;
    SELECT h.HostID INTO own FROM inventory.tbworkstationhosts h JOIN pg_catalog.pg_roles r ON r.oid = h.RoleID OR (h.RoleID IS NULL AND r.rolname = h.LogIn) WHERE r.rolname = session_user;
    IF TG_OP = 'INSERT' THEN
        IF (length(NEW.hostid) > 10) OR (length(NEW.summarydate) > 19) THEN
            IF length(NEW.hostid) > 10 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('HostID of Inventory.tbPharmaIncomeSummary holds at most 10 characters, not %s.', length(NEW.hostid));
            END IF;
            IF length(NEW.summarydate) > 19 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('SummaryDate of Inventory.tbPharmaIncomeSummary holds at most 19 characters, not %s.', length(NEW.summarydate));
            END IF;
        END IF;
        IF NEW.cashsales IS NOT NULL AND NEW.cashsales::text IN ('NaN', 'Infinity', '-Infinity') THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('CashSales of Inventory.tbPharmaIncomeSummary holds a finite number, not %s.', NEW.cashsales);
        END IF;
        IF NEW.chargereturns IS NOT NULL AND NEW.chargereturns::text IN ('NaN', 'Infinity', '-Infinity') THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('ChargeReturns of Inventory.tbPharmaIncomeSummary holds a finite number, not %s.', NEW.chargereturns);
        END IF;
        IF NEW.inpatientcharges IS NOT NULL AND NEW.inpatientcharges::text IN ('NaN', 'Infinity', '-Infinity') THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('InPatientCharges of Inventory.tbPharmaIncomeSummary holds a finite number, not %s.', NEW.inpatientcharges);
        END IF;
        IF NEW.opdcharges IS NOT NULL AND NEW.opdcharges::text IN ('NaN', 'Infinity', '-Infinity') THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('OPDCharges of Inventory.tbPharmaIncomeSummary holds a finite number, not %s.', NEW.opdcharges);
        END IF;
        IF own IS NOT NULL AND true THEN
            IF NEW.hostid IS NULL THEN
                NEW.hostid := own;
            ELSIF NEW.hostid IS DISTINCT FROM own THEN
                RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege', MESSAGE = format('This workstation is %s: it writes no row of the workstation %s.', own, NEW.hostid);
            END IF;
        END IF;
        IF NEW.hostid IS NOT NULL AND true AND EXISTS (SELECT 1 FROM inventory.tbworkstationhosts h WHERE upper(h.HostID) = upper(trim(NEW.hostid)) AND h.HostID IS DISTINCT FROM own) THEN
            RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege', MESSAGE = format('%s is another workstation''s host: this log-in writes no row under it.', NEW.hostid);
        END IF;
    ELSE
        IF NEW.cashsales IS NOT NULL AND NEW.cashsales::text IN ('NaN', 'Infinity', '-Infinity') AND NEW.cashsales IS DISTINCT FROM OLD.cashsales AND (OLD.cashsales IS NULL OR NOT (OLD.cashsales::text IN ('NaN', 'Infinity', '-Infinity'))) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('CashSales of Inventory.tbPharmaIncomeSummary holds a finite number, not %s.', NEW.cashsales);
        END IF;
        IF own IS NOT NULL AND NEW.hostid IS DISTINCT FROM OLD.hostid THEN
            IF NEW.hostid IS NULL THEN
                NEW.hostid := own;
            ELSIF NEW.hostid IS DISTINCT FROM own THEN
                RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege', MESSAGE = format('This workstation is %s: it writes no row of the workstation %s.', own, NEW.hostid);
            END IF;
        END IF;
        IF NEW.hostid IS NOT NULL AND NEW.hostid IS DISTINCT FROM OLD.hostid AND EXISTS (SELECT 1 FROM inventory.tbworkstationhosts h WHERE upper(h.HostID) = upper(trim(NEW.hostid)) AND h.HostID IS DISTINCT FROM own) THEN
            RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege', MESSAGE = format('%s is another workstation''s host: this log-in writes no row under it.', NEW.hostid);
        END IF;
    END IF;
    RETURN NEW;
END $$;
COMMENT ON FUNCTION public.pharma_rules_inventory_tbpharmaincomesummary() IS 'pharmacy c2ec625bee114fb263082371e2d5b43e0f759f8d49de9d47abdec0b492a164b9';
CREATE FUNCTION public.pharma_rules_inventory_tbpharmaoptions() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    own text;
BEGIN
    IF session_user = current_user THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'INSERT' THEN
        IF NEW.communicationtimer IS NOT NULL AND NOT (NEW.communicationtimer BETWEEN -32768 AND 32767) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('CommunicationTimer of Inventory.tbPharmaOptions holds a number from -32768 to 32767, not %s.', NEW.communicationtimer);
        END IF;
        IF NEW.seniorcitizendiscount IS NOT NULL AND NOT (NEW.seniorcitizendiscount BETWEEN -32768 AND 32767) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('SeniorCitizenDiscount of Inventory.tbPharmaOptions holds a number from -32768 to 32767, not %s.', NEW.seniorcitizendiscount);
        END IF;
    ELSE
        IF NEW.communicationtimer IS NOT NULL AND NOT (NEW.communicationtimer BETWEEN -32768 AND 32767) AND NEW.communicationtimer IS DISTINCT FROM OLD.communicationtimer AND (OLD.communicationtimer IS NULL OR NOT (NOT (OLD.communicationtimer BETWEEN -32768 AND 32767))) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('CommunicationTimer of Inventory.tbPharmaOptions holds a number from -32768 to 32767, not %s.', NEW.communicationtimer);
        END IF;
        IF NEW.seniorcitizendiscount IS NOT NULL AND NOT (NEW.seniorcitizendiscount BETWEEN -32768 AND 32767) AND NEW.seniorcitizendiscount IS DISTINCT FROM OLD.seniorcitizendiscount AND (OLD.seniorcitizendiscount IS NULL OR NOT (NOT (OLD.seniorcitizendiscount BETWEEN -32768 AND 32767))) THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE = format('SeniorCitizenDiscount of Inventory.tbPharmaOptions holds a number from -32768 to 32767, not %s.', NEW.seniorcitizendiscount);
        END IF;
    END IF;
    RETURN NEW;
END $$;
COMMENT ON FUNCTION public.pharma_rules_inventory_tbpharmaoptions() IS 'pharmacy 9fce8b2b59694cbc0e00436bed33b80c4002c902ea9eec6066c60214fb3265fc';
CREATE FUNCTION public.pharma_rules_patient_data_tbmaster() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    own text;
BEGIN
    IF session_user = current_user THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'INSERT' THEN
        NULL;
    ELSE
        IF (length(NEW.scbookletnumber) > 32767 AND NEW.scbookletnumber IS DISTINCT FROM OLD.scbookletnumber) OR (length(NEW.seniorcitizenid) > 32767 AND NEW.seniorcitizenid IS DISTINCT FROM OLD.seniorcitizenid) THEN
            IF length(NEW.scbookletnumber) > 32767 AND NEW.scbookletnumber IS DISTINCT FROM OLD.scbookletnumber THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('SCBookletNumber of Patient_Data.tbMaster holds at most 32767 characters, not %s.', length(NEW.scbookletnumber));
            END IF;
            IF length(NEW.seniorcitizenid) > 32767 AND NEW.seniorcitizenid IS DISTINCT FROM OLD.seniorcitizenid THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('SeniorCitizenID of Patient_Data.tbMaster holds at most 32767 characters, not %s.', length(NEW.seniorcitizenid));
            END IF;
        END IF;
    END IF;
    RETURN NEW;
END $$;
COMMENT ON FUNCTION public.pharma_rules_patient_data_tbmaster() IS 'pharmacy e3a839b7c80c5f9c2699c72038a220d14f2e6a641dbaa02fc9226cbf4e445de2';
CREATE FUNCTION public.pharma_rules_patient_data_tboutpatient() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    own text;
BEGIN
    IF session_user = current_user THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'INSERT' THEN
        IF (length(NEW.accountnum) > 50) OR (length(NEW.admdate) > 19) OR (length(NEW.age) > 50) OR (length(NEW.hospnum) > 50) OR (length(NEW.idnum) > 50) OR (length(NEW.patienttype) > 50) THEN
            IF length(NEW.accountnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('AccountNum of Patient_Data.tbOutPatient holds at most 50 characters, not %s.', length(NEW.accountnum));
            END IF;
            IF length(NEW.admdate) > 19 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('AdmDate of Patient_Data.tbOutPatient holds at most 19 characters, not %s.', length(NEW.admdate));
            END IF;
            IF length(NEW.age) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('Age of Patient_Data.tbOutPatient holds at most 50 characters, not %s.', length(NEW.age));
            END IF;
            IF length(NEW.hospnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('HospNum of Patient_Data.tbOutPatient holds at most 50 characters, not %s.', length(NEW.hospnum));
            END IF;
            IF length(NEW.idnum) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('IDNum of Patient_Data.tbOutPatient holds at most 50 characters, not %s.', length(NEW.idnum));
            END IF;
            IF length(NEW.patienttype) > 50 THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('PatientType of Patient_Data.tbOutPatient holds at most 50 characters, not %s.', length(NEW.patienttype));
            END IF;
        END IF;
        IF (NOT EXISTS (SELECT 1 FROM inventory.tbpharmanumberstaken t WHERE t.SeriesID IN ('OutPatient') AND t.Number = NEW.idnum AND t.TransactionID = txid_current() AND t.LogIn = CAST(session_user AS text) COLLATE "C")) THEN
            RAISE EXCEPTION USING ERRCODE = 'check_violation', MESSAGE = format('The out-patient number %s was not given by the hospital''s out-patient numbering to this workstation for this visit: a visit is registered under the number sp_aopd_GetNewOPDID gives it.', coalesce(NEW.idnum, '(none)'));
        END IF;
    ELSE
        NULL;
    END IF;
    RETURN NEW;
END $$;
COMMENT ON FUNCTION public.pharma_rules_patient_data_tboutpatient() IS 'pharmacy a3153bff9e9557ce24bc692c4104377d24ab1d7f62cbe872e235bda4c29b3375';
CREATE FUNCTION public.pharma_rules_station_tbnursecommunicationfile() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    own text;
BEGIN
    IF session_user = current_user THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'INSERT' THEN
        NULL;
    ELSE
        IF (length(NEW.issuedby) > 50 AND NEW.issuedby IS DISTINCT FROM OLD.issuedby) OR (length(NEW.issueddate) > 19 AND NEW.issueddate IS DISTINCT FROM OLD.issueddate) OR (length(NEW.recordstatus) > 50 AND NEW.recordstatus IS DISTINCT FROM OLD.recordstatus) OR (length(NEW.referencenum) > 50 AND NEW.referencenum IS DISTINCT FROM OLD.referencenum) THEN
            IF length(NEW.issuedby) > 50 AND NEW.issuedby IS DISTINCT FROM OLD.issuedby THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('IssuedBy of Station.tbnursecommunicationfile holds at most 50 characters, not %s.', length(NEW.issuedby));
            END IF;
            IF length(NEW.issueddate) > 19 AND NEW.issueddate IS DISTINCT FROM OLD.issueddate THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('IssuedDate of Station.tbnursecommunicationfile holds at most 19 characters, not %s.', length(NEW.issueddate));
            END IF;
            IF length(NEW.recordstatus) > 50 AND NEW.recordstatus IS DISTINCT FROM OLD.recordstatus THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('RecordStatus of Station.tbnursecommunicationfile holds at most 50 characters, not %s.', length(NEW.recordstatus));
            END IF;
            IF length(NEW.referencenum) > 50 AND NEW.referencenum IS DISTINCT FROM OLD.referencenum THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('ReferenceNum of Station.tbnursecommunicationfile holds at most 50 characters, not %s.', length(NEW.referencenum));
            END IF;
        END IF;
    END IF;
    RETURN NEW;
END $$;
COMMENT ON FUNCTION public.pharma_rules_station_tbnursecommunicationfile() IS 'pharmacy 1300079a1dfcbaf8f6708af581dfa0b5620ce173f20aa307107cf6ae4d6002bf';
CREATE FUNCTION public.pharma_rules_station_tbnurseunitdose() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    own text;
BEGIN
    IF session_user = current_user THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'INSERT' THEN
        NULL;
    ELSE
        IF (length(NEW.dateissued) > 19 AND NEW.dateissued IS DISTINCT FROM OLD.dateissued) OR (length(NEW.discontinuedby) > 50 AND NEW.discontinuedby IS DISTINCT FROM OLD.discontinuedby) OR (length(NEW.discontinueddate) > 19 AND NEW.discontinueddate IS DISTINCT FROM OLD.discontinueddate) OR (length(NEW.issuedby) > 50 AND NEW.issuedby IS DISTINCT FROM OLD.issuedby) OR (length(NEW.pharmadiscontinuedby) > 50 AND NEW.pharmadiscontinuedby IS DISTINCT FROM OLD.pharmadiscontinuedby) OR (length(NEW.pharmadiscontinueddate) > 19 AND NEW.pharmadiscontinueddate IS DISTINCT FROM OLD.pharmadiscontinueddate) OR (length(NEW.recordstatus) > 50 AND NEW.recordstatus IS DISTINCT FROM OLD.recordstatus) THEN
            IF length(NEW.dateissued) > 19 AND NEW.dateissued IS DISTINCT FROM OLD.dateissued THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('DateIssued of Station.tbNurseUnitDose holds at most 19 characters, not %s.', length(NEW.dateissued));
            END IF;
            IF length(NEW.discontinuedby) > 50 AND NEW.discontinuedby IS DISTINCT FROM OLD.discontinuedby THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('DiscontinuedBy of Station.tbNurseUnitDose holds at most 50 characters, not %s.', length(NEW.discontinuedby));
            END IF;
            IF length(NEW.discontinueddate) > 19 AND NEW.discontinueddate IS DISTINCT FROM OLD.discontinueddate THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('DiscontinuedDate of Station.tbNurseUnitDose holds at most 19 characters, not %s.', length(NEW.discontinueddate));
            END IF;
            IF length(NEW.issuedby) > 50 AND NEW.issuedby IS DISTINCT FROM OLD.issuedby THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('IssuedBy of Station.tbNurseUnitDose holds at most 50 characters, not %s.', length(NEW.issuedby));
            END IF;
            IF length(NEW.pharmadiscontinuedby) > 50 AND NEW.pharmadiscontinuedby IS DISTINCT FROM OLD.pharmadiscontinuedby THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('PharmaDiscontinuedBy of Station.tbNurseUnitDose holds at most 50 characters, not %s.', length(NEW.pharmadiscontinuedby));
            END IF;
            IF length(NEW.pharmadiscontinueddate) > 19 AND NEW.pharmadiscontinueddate IS DISTINCT FROM OLD.pharmadiscontinueddate THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('PharmaDiscontinuedDate of Station.tbNurseUnitDose holds at most 19 characters, not %s.', length(NEW.pharmadiscontinueddate));
            END IF;
            IF length(NEW.recordstatus) > 50 AND NEW.recordstatus IS DISTINCT FROM OLD.recordstatus THEN
                RAISE EXCEPTION USING ERRCODE = 'string_data_right_truncation', MESSAGE = format('RecordStatus of Station.tbNurseUnitDose holds at most 50 characters, not %s.', length(NEW.recordstatus));
            END IF;
        END IF;
    END IF;
    RETURN NEW;
END $$;
COMMENT ON FUNCTION public.pharma_rules_station_tbnurseunitdose() IS 'pharmacy 6399a116deb4bdb8757b53eb37ba138545cceca6abcd6f89f0b7a9806d554046';
CREATE FUNCTION public.pharma_takenumber(series text, shown text) RETURNS text
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $_$
DECLARE
    kind text COLLATE "C" := lower(trim(coalesce(series, '')));
    given text COLLATE "C" := trim(coalesce(shown, ''));
    v_id text COLLATE "C";
    v_prefix text COLLATE "C";
    v_suffix text COLLATE "C";
    v_digits integer;
    v_next bigint;
    v_start bigint;
    v_width integer;
    v_free bigint;
    v_middle text COLLATE "C";
    v_taken text COLLATE "C";
BEGIN
    IF kind = 'dispensingchargeslip' THEN
        v_id := 'DispensingChargeSlip';
        v_prefix := ''; v_digits := 8; v_suffix := '';
        FOR i IN 1..2 LOOP
            UPDATE Inventory.tbPharmaSeries s SET NextNumber = s.NextNumber WHERE lower(CAST(s.SeriesID AS text)) COLLATE "C" = kind
            RETURNING s.Prefix, s.NextNumber, s.Digits INTO v_prefix, v_next, v_digits;
            EXIT WHEN FOUND;
            INSERT INTO Inventory.tbPharmaSeries (SeriesID, Prefix, NextNumber, Digits) VALUES (v_id, '', 1, 8) ON CONFLICT DO NOTHING;
        END LOOP;
    ELSIF kind = 'creditmemo' THEN
        v_id := 'CreditMemo';
        v_prefix := 'CM'; v_digits := 6; v_suffix := '';
        FOR i IN 1..2 LOOP
            UPDATE Inventory.tbPharmaSeries s SET NextNumber = s.NextNumber WHERE lower(CAST(s.SeriesID AS text)) COLLATE "C" = kind
            RETURNING s.Prefix, s.NextNumber, s.Digits INTO v_prefix, v_next, v_digits;
            EXIT WHEN FOUND;
            INSERT INTO Inventory.tbPharmaSeries (SeriesID, Prefix, NextNumber, Digits) VALUES (v_id, 'CM', 1, 6) ON CONFLICT DO NOTHING;
        END LOOP;
    ELSIF kind = 'adjustmentslip' THEN
        v_id := 'AdjustmentSlip';
        v_prefix := 'AS'; v_digits := 6; v_suffix := '';
        FOR i IN 1..2 LOOP
            UPDATE Inventory.tbPharmaSeries s SET NextNumber = s.NextNumber WHERE lower(CAST(s.SeriesID AS text)) COLLATE "C" = kind
            RETURNING s.Prefix, s.NextNumber, s.Digits INTO v_prefix, v_next, v_digits;
            EXIT WHEN FOUND;
            INSERT INTO Inventory.tbPharmaSeries (SeriesID, Prefix, NextNumber, Digits) VALUES (v_id, 'AS', 1, 6) ON CONFLICT DO NOTHING;
        END LOOP;
    ELSIF kind = 'cashinvoice' THEN
        v_id := 'CashInvoice';
        v_prefix := 'PH'; v_digits := 8; v_suffix := '';
        FOR i IN 1..2 LOOP
            UPDATE Inventory.tbPharmaCashNumbers x SET CashNumber = x.CashNumber WHERE x.NumbersID = 1 RETURNING x.CashNumber INTO v_next;
            EXIT WHEN FOUND;
            INSERT INTO Inventory.tbPharmaCashNumbers (NumbersID, CashNumber, DrugNumber, NonDrugNumber) VALUES (1, 1, 1, 1) ON CONFLICT DO NOTHING;
        END LOOP;
    ELSIF kind = 'assessment' THEN
        v_id := 'Assessment';
        v_prefix := 'PH'; v_digits := 0; v_suffix := '';
        UPDATE Billing.tbAssessmentNum a SET AssessmentNum = a.AssessmentNum;
        SELECT max(a.AssessmentNum) INTO v_next FROM Billing.tbAssessmentNum a;
        IF v_next IS NULL THEN
            RAISE EXCEPTION USING ERRCODE = 'no_data_found', MESSAGE = 'The assessment numbers are not set up: Billing.tbAssessmentNum has no row.';
        END IF;
    ELSIF kind = 'outsidemedicine' THEN
        v_id := 'OutsideMedicine';
        v_prefix := 'OM'; v_digits := 0; v_suffix := '';
        FOR i IN 1..2 LOOP
            UPDATE Inventory.tbInvOutsideMedsChargeSlip o SET ChargeslipNumber = coalesce(o.ChargeslipNumber, 0) RETURNING o.ChargeslipNumber + 1 INTO v_next;
            EXIT WHEN FOUND;
            INSERT INTO Inventory.tbInvOutsideMedsChargeSlip (ChargeslipNumber) VALUES (0) ON CONFLICT DO NOTHING;
        END LOOP;
    ELSIF kind = 'outpatient' THEN
        v_id := 'OutPatient';
        v_prefix := ''; v_digits := 0; v_suffix := 'B';
        FOR i IN 1..2 LOOP
            UPDATE Patient_Data.tbOPDNumber o SET LastNumber = o.LastNumber RETURNING o.LastNumber + 1 INTO v_next;
            EXIT WHEN FOUND;
            INSERT INTO Patient_Data.tbOPDNumber (LastNumber, Suffix) VALUES (0, 'B') ON CONFLICT DO NOTHING;
        END LOOP;
    ELSIF kind = 'receipt' THEN
        v_id := 'Receipt';
        v_prefix := ''; v_digits := 0; v_suffix := '';
    ELSE
        RAISE EXCEPTION USING ERRCODE = 'invalid_parameter_value', MESSAGE = format('%s is no number series of the hospital.', series);
    END IF;
    IF v_id = 'Receipt' THEN
        -- A replacement takes the number of the receipt it takes back, once.
        IF NOT EXISTS (SELECT 1 FROM Billing.tbCashCommunication c WHERE c.ORNumber = given AND
                       c.RevenueID = 'PH') THEN
            RAISE EXCEPTION USING ERRCODE = 'check_violation', MESSAGE = format('%s is no paid '
                'receipt of the pharmacy: a replacement is posted under the receipt it takes back.',
                given);
        END IF;
        IF EXISTS (SELECT 1 FROM Inventory.tbInvStockCard s WHERE s.RefNum = given) THEN
            RAISE EXCEPTION USING ERRCODE = 'unique_violation', MESSAGE = format('Receipt %s was '
                'already replaced by another workstation. Nothing was saved.', given);
        END IF;
        v_taken := given;
    ELSE
        v_prefix := coalesce(v_prefix, '');
        v_digits := coalesce(v_digits, 0);
        -- The number the window shows, when it is one of the series and not past its counter.
        IF v_next IS NULL THEN
            RAISE EXCEPTION USING ERRCODE = 'no_data_found', MESSAGE = format('The counter of the '
                'series %s could not be read.', v_id);
        END IF;
        v_start := v_next;
        v_middle := substr(given, length(v_prefix) + 1, greatest(0, length(given) -
                           length(v_prefix) - length(v_suffix)));
        IF left(given, length(v_prefix)) = v_prefix AND right(given, length(v_suffix)) = v_suffix
           AND v_middle ~ '^[0-9]{1,18}$' THEN
            IF CAST(v_middle AS bigint) BETWEEN 1 AND v_next THEN
                v_start := CAST(v_middle AS bigint);
            END IF;
        END IF;
        v_width := greatest(v_digits, length(CAST(v_start AS text)));
        LOOP
            IF v_width > 18 THEN
                RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range', MESSAGE =
                    format('The numbers of the series %s are used up.', v_id);
            END IF;
            IF v_id = 'DispensingChargeSlip' THEN
            WITH RECURSIVE run(v, t) AS (SELECT v_start, v_prefix || lpad(CAST(v_start AS text), v_width, '0') || v_suffix UNION ALL SELECT r.v + 1, v_prefix || lpad(CAST(r.v + 1 AS text), v_width, '0') || v_suffix FROM run r WHERE r.v <= CAST(repeat('9', v_width) AS bigint) AND (EXISTS (SELECT 1 FROM Inventory.tbInvStockCard h WHERE h.RefNum = r.t) OR EXISTS (SELECT 1 FROM Inventory.tbPharmaNumbersTaken k WHERE k.SeriesID = v_id AND k.Number = r.t))) SELECT max(r.v) INTO v_free FROM run r;
            ELSIF v_id = 'CreditMemo' THEN
            WITH RECURSIVE run(v, t) AS (SELECT v_start, v_prefix || lpad(CAST(v_start AS text), v_width, '0') || v_suffix UNION ALL SELECT r.v + 1, v_prefix || lpad(CAST(r.v + 1 AS text), v_width, '0') || v_suffix FROM run r WHERE r.v <= CAST(repeat('9', v_width) AS bigint) AND (EXISTS (SELECT 1 FROM Inventory.tbInvStockCard h WHERE h.CreditMemoNum = r.t) OR EXISTS (SELECT 1 FROM Inventory.tbPharmaNumbersTaken k WHERE k.SeriesID = v_id AND k.Number = r.t))) SELECT max(r.v) INTO v_free FROM run r;
            ELSIF v_id = 'AdjustmentSlip' THEN
            WITH RECURSIVE run(v, t) AS (SELECT v_start, v_prefix || lpad(CAST(v_start AS text), v_width, '0') || v_suffix UNION ALL SELECT r.v + 1, v_prefix || lpad(CAST(r.v + 1 AS text), v_width, '0') || v_suffix FROM run r WHERE r.v <= CAST(repeat('9', v_width) AS bigint) AND (EXISTS (SELECT 1 FROM Inventory.tbInvStockCard h WHERE h.CreditMemoNum = r.t) OR EXISTS (SELECT 1 FROM Inventory.tbPharmaNumbersTaken k WHERE k.SeriesID = v_id AND k.Number = r.t))) SELECT max(r.v) INTO v_free FROM run r;
            ELSIF v_id = 'CashInvoice' THEN
            WITH RECURSIVE run(v, t) AS (SELECT v_start, v_prefix || lpad(CAST(v_start AS text), v_width, '0') || v_suffix UNION ALL SELECT r.v + 1, v_prefix || lpad(CAST(r.v + 1 AS text), v_width, '0') || v_suffix FROM run r WHERE r.v <= CAST(repeat('9', v_width) AS bigint) AND (EXISTS (SELECT 1 FROM Inventory.tbPharmaCashStockCard h WHERE h.CISlip = r.t) OR EXISTS (SELECT 1 FROM Inventory.tbInvStockCard h WHERE h.RefNum = r.t) OR EXISTS (SELECT 1 FROM Inventory.tbPharmaNumbersTaken k WHERE k.SeriesID = v_id AND k.Number = r.t))) SELECT max(r.v) INTO v_free FROM run r;
            ELSIF v_id = 'Assessment' THEN
            WITH RECURSIVE run(v, t) AS (SELECT v_start, v_prefix || lpad(CAST(v_start AS text), v_width, '0') || v_suffix UNION ALL SELECT r.v + 1, v_prefix || lpad(CAST(r.v + 1 AS text), v_width, '0') || v_suffix FROM run r WHERE r.v <= CAST(repeat('9', v_width) AS bigint) AND (EXISTS (SELECT 1 FROM Billing.tbCashCommunication h WHERE h.Refnum = r.t) OR EXISTS (SELECT 1 FROM Inventory.tbPharmaNumbersTaken k WHERE k.SeriesID = v_id AND k.Number = r.t))) SELECT max(r.v) INTO v_free FROM run r;
            ELSIF v_id = 'OutsideMedicine' THEN
            WITH RECURSIVE run(v, t) AS (SELECT v_start, v_prefix || lpad(CAST(v_start AS text), v_width, '0') || v_suffix UNION ALL SELECT r.v + 1, v_prefix || lpad(CAST(r.v + 1 AS text), v_width, '0') || v_suffix FROM run r WHERE r.v <= CAST(repeat('9', v_width) AS bigint) AND (EXISTS (SELECT 1 FROM Inventory.tbinvOutSideMedsStockCard h WHERE h.Refnum = r.t) OR EXISTS (SELECT 1 FROM Inventory.tbPharmaNumbersTaken k WHERE k.SeriesID = v_id AND k.Number = r.t))) SELECT max(r.v) INTO v_free FROM run r;
            ELSIF v_id = 'OutPatient' THEN
            WITH RECURSIVE run(v, t) AS (SELECT v_start, v_prefix || lpad(CAST(v_start AS text), v_width, '0') || v_suffix UNION ALL SELECT r.v + 1, v_prefix || lpad(CAST(r.v + 1 AS text), v_width, '0') || v_suffix FROM run r WHERE r.v <= CAST(repeat('9', v_width) AS bigint) AND (EXISTS (SELECT 1 FROM Patient_Data.tbOutPatient h WHERE h.IDNum = r.t) OR EXISTS (SELECT 1 FROM Inventory.tbPharmaNumbersTaken k WHERE k.SeriesID = v_id AND k.Number = r.t))) SELECT max(r.v) INTO v_free FROM run r;
            END IF;
            EXIT WHEN v_free <= CAST(repeat('9', v_width) AS bigint);
            v_start := v_free;
            v_width := v_width + 1;
        END LOOP;
        v_taken := v_prefix || CASE WHEN length(CAST(v_free AS text)) >= v_digits THEN
            CAST(v_free AS text) ELSE lpad(CAST(v_free AS text), v_digits, '0') END || v_suffix;
        IF v_id = 'DispensingChargeSlip' THEN
        UPDATE Inventory.tbPharmaSeries s SET NextNumber = v_free + 1 WHERE lower(CAST(s.SeriesID AS text)) COLLATE "C" = kind AND s.NextNumber < v_free + 1;
        ELSIF v_id = 'CreditMemo' THEN
        UPDATE Inventory.tbPharmaSeries s SET NextNumber = v_free + 1 WHERE lower(CAST(s.SeriesID AS text)) COLLATE "C" = kind AND s.NextNumber < v_free + 1;
        ELSIF v_id = 'AdjustmentSlip' THEN
        UPDATE Inventory.tbPharmaSeries s SET NextNumber = v_free + 1 WHERE lower(CAST(s.SeriesID AS text)) COLLATE "C" = kind AND s.NextNumber < v_free + 1;
        ELSIF v_id = 'CashInvoice' THEN
        UPDATE Inventory.tbPharmaCashNumbers x SET CashNumber = v_free + 1 WHERE x.NumbersID = 1 AND x.CashNumber < v_free + 1;
        ELSIF v_id = 'Assessment' THEN
        UPDATE Billing.tbAssessmentNum a SET AssessmentNum = v_free + 1 WHERE a.AssessmentNum < v_free + 1;
        ELSIF v_id = 'OutsideMedicine' THEN
        UPDATE Inventory.tbInvOutsideMedsChargeSlip o SET ChargeslipNumber = v_free WHERE coalesce(o.ChargeslipNumber, 0) < v_free;
        ELSIF v_id = 'OutPatient' THEN
        UPDATE Patient_Data.tbOPDNumber o SET LastNumber = v_free WHERE o.LastNumber < v_free;
        END IF;
    END IF;
    -- A receipt taken before by a replacement that wrote nothing under it is taken again.
    INSERT INTO Inventory.tbPharmaNumbersTaken AS t (SeriesID, Number, LogIn, HostID,
                                                     TransactionID, TakenAt)
    VALUES (v_id, v_taken, session_user, public.host_id(), txid_current(), public.getdate())
    ON CONFLICT (SeriesID, Number) DO UPDATE SET LogIn = excluded.LogIn, HostID = excluded.HostID,
        TransactionID = excluded.TransactionID, TakenAt = excluded.TakenAt
    WHERE t.SeriesID = 'Receipt';
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'unique_violation', MESSAGE = format('The number %s of '
            'the series %s was taken already.', v_taken, v_id);
    END IF;
    RETURN v_taken;
END $_$;
COMMENT ON FUNCTION public.pharma_takenumber(series text, shown text) IS 'pharmacy a4a7dc3e65664770a530a7ff4d2aebff675a6f62cc3a40b375f4091a84ea7063';
CREATE FUNCTION public.pharma_takeopdnumber() RETURNS bigint
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
BEGIN
    RETURN CAST(rtrim(public.pharma_takenumber('OutPatient', ''), 'B') AS bigint);
END $$;
COMMENT ON FUNCTION public.pharma_takeopdnumber() IS 'pharmacy ee8cac663bf8c43eea2f8a34e9a278b8f1f2fa841619604afd5687d5f6da7a75';
CREATE FUNCTION public.pharma_trywritelock() RETURNS integer
    LANGUAGE sql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$ SELECT CASE WHEN pg_catalog.pg_try_advisory_xact_lock(5784945542945701889) THEN 1 ELSE 0 END $$;
COMMENT ON FUNCTION public.pharma_trywritelock() IS 'pharmacy be816af53ad6ff4a2b4e0258e8f40549327945e845b8383dfc0199c4e9ba7375';
CREATE FUNCTION public.pharma_writelock() RETURNS integer
    LANGUAGE sql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$ SELECT 1 FROM pg_catalog.pg_advisory_xact_lock(5784945542945701889) $$;
COMMENT ON FUNCTION public.pharma_writelock() IS 'pharmacy 51f1f66076c665ee41b58ca734428513c4c2f9087f36482a110404f0342df296';
CREATE FUNCTION public.pharma_writers_billing_tbassessmentnum() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.assessmentnum IS DISTINCT FROM OLD.assessmentnum THEN jsonb_build_object('assessmentnum', OLD.assessmentnum) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.assessmentnum IS DISTINCT FROM OLD.assessmentnum THEN jsonb_build_object('assessmentnum', NEW.assessmentnum) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, NULL, NULL, 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, NULL, NULL, 'INSERT', session_user, moment, txid_current(), to_jsonb(w)
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, NULL, NULL, 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_billing_tbassessmentnum() IS 'pharmacy 269c2b17a405c241e2166b69ec9550478766d2f8fdf329ed8a59c703111f2cb4';
CREATE FUNCTION public.pharma_writers_billing_tbcashcommunication() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.cashcommid IS DISTINCT FROM OLD.cashcommid THEN jsonb_build_object('cashcommid', OLD.cashcommid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.refnum IS DISTINCT FROM OLD.refnum THEN jsonb_build_object('refnum', OLD.refnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', OLD.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hospnum IS DISTINCT FROM OLD.hospnum THEN jsonb_build_object('hospnum', OLD.hospnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.patientname::text COLLATE "C" IS DISTINCT FROM OLD.patientname::text COLLATE "C" THEN jsonb_build_object('patientname', OLD.patientname) ELSE '{}'::jsonb END
            || CASE WHEN NEW.roomid IS DISTINCT FROM OLD.roomid THEN jsonb_build_object('roomid', OLD.roomid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.stationid IS DISTINCT FROM OLD.stationid THEN jsonb_build_object('stationid', OLD.stationid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.itemid IS DISTINCT FROM OLD.itemid THEN jsonb_build_object('itemid', OLD.itemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.description IS DISTINCT FROM OLD.description THEN jsonb_build_object('description', OLD.description) ELSE '{}'::jsonb END
            || CASE WHEN NEW.quantity IS DISTINCT FROM OLD.quantity THEN jsonb_build_object('quantity', OLD.quantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.unitprice IS DISTINCT FROM OLD.unitprice THEN jsonb_build_object('unitprice', OLD.unitprice) ELSE '{}'::jsonb END
            || CASE WHEN NEW.discount IS DISTINCT FROM OLD.discount THEN jsonb_build_object('discount', OLD.discount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.amount IS DISTINCT FROM OLD.amount THEN jsonb_build_object('amount', OLD.amount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dosageid IS DISTINCT FROM OLD.dosageid THEN jsonb_build_object('dosageid', OLD.dosageid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.doctorid IS DISTINCT FROM OLD.doctorid THEN jsonb_build_object('doctorid', OLD.doctorid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.doctorname IS DISTINCT FROM OLD.doctorname THEN jsonb_build_object('doctorname', OLD.doctorname) ELSE '{}'::jsonb END
            || CASE WHEN NEW.rxnumber IS DISTINCT FROM OLD.rxnumber THEN jsonb_build_object('rxnumber', OLD.rxnumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.lotnumber IS DISTINCT FROM OLD.lotnumber THEN jsonb_build_object('lotnumber', OLD.lotnumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.s2number IS DISTINCT FROM OLD.s2number THEN jsonb_build_object('s2number', OLD.s2number) ELSE '{}'::jsonb END
            || CASE WHEN NEW.completionstatus IS DISTINCT FROM OLD.completionstatus THEN jsonb_build_object('completionstatus', OLD.completionstatus) ELSE '{}'::jsonb END
            || CASE WHEN NEW.requestnum IS DISTINCT FROM OLD.requestnum THEN jsonb_build_object('requestnum', OLD.requestnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.revenueid IS DISTINCT FROM OLD.revenueid THEN jsonb_build_object('revenueid', OLD.revenueid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.userid IS DISTINCT FROM OLD.userid THEN jsonb_build_object('userid', OLD.userid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.transdate IS DISTINCT FROM OLD.transdate THEN jsonb_build_object('transdate', OLD.transdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.ornumber IS DISTINCT FROM OLD.ornumber THEN jsonb_build_object('ornumber', OLD.ornumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.paiddate IS DISTINCT FROM OLD.paiddate THEN jsonb_build_object('paiddate', OLD.paiddate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.recordstatus IS DISTINCT FROM OLD.recordstatus THEN jsonb_build_object('recordstatus', OLD.recordstatus) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.cashcommid IS DISTINCT FROM OLD.cashcommid THEN jsonb_build_object('cashcommid', NEW.cashcommid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.refnum IS DISTINCT FROM OLD.refnum THEN jsonb_build_object('refnum', NEW.refnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', NEW.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hospnum IS DISTINCT FROM OLD.hospnum THEN jsonb_build_object('hospnum', NEW.hospnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.patientname::text COLLATE "C" IS DISTINCT FROM OLD.patientname::text COLLATE "C" THEN jsonb_build_object('patientname', NEW.patientname) ELSE '{}'::jsonb END
            || CASE WHEN NEW.roomid IS DISTINCT FROM OLD.roomid THEN jsonb_build_object('roomid', NEW.roomid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.stationid IS DISTINCT FROM OLD.stationid THEN jsonb_build_object('stationid', NEW.stationid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.itemid IS DISTINCT FROM OLD.itemid THEN jsonb_build_object('itemid', NEW.itemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.description IS DISTINCT FROM OLD.description THEN jsonb_build_object('description', NEW.description) ELSE '{}'::jsonb END
            || CASE WHEN NEW.quantity IS DISTINCT FROM OLD.quantity THEN jsonb_build_object('quantity', NEW.quantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.unitprice IS DISTINCT FROM OLD.unitprice THEN jsonb_build_object('unitprice', NEW.unitprice) ELSE '{}'::jsonb END
            || CASE WHEN NEW.discount IS DISTINCT FROM OLD.discount THEN jsonb_build_object('discount', NEW.discount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.amount IS DISTINCT FROM OLD.amount THEN jsonb_build_object('amount', NEW.amount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dosageid IS DISTINCT FROM OLD.dosageid THEN jsonb_build_object('dosageid', NEW.dosageid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.doctorid IS DISTINCT FROM OLD.doctorid THEN jsonb_build_object('doctorid', NEW.doctorid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.doctorname IS DISTINCT FROM OLD.doctorname THEN jsonb_build_object('doctorname', NEW.doctorname) ELSE '{}'::jsonb END
            || CASE WHEN NEW.rxnumber IS DISTINCT FROM OLD.rxnumber THEN jsonb_build_object('rxnumber', NEW.rxnumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.lotnumber IS DISTINCT FROM OLD.lotnumber THEN jsonb_build_object('lotnumber', NEW.lotnumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.s2number IS DISTINCT FROM OLD.s2number THEN jsonb_build_object('s2number', NEW.s2number) ELSE '{}'::jsonb END
            || CASE WHEN NEW.completionstatus IS DISTINCT FROM OLD.completionstatus THEN jsonb_build_object('completionstatus', NEW.completionstatus) ELSE '{}'::jsonb END
            || CASE WHEN NEW.requestnum IS DISTINCT FROM OLD.requestnum THEN jsonb_build_object('requestnum', NEW.requestnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.revenueid IS DISTINCT FROM OLD.revenueid THEN jsonb_build_object('revenueid', NEW.revenueid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.userid IS DISTINCT FROM OLD.userid THEN jsonb_build_object('userid', NEW.userid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.transdate IS DISTINCT FROM OLD.transdate THEN jsonb_build_object('transdate', NEW.transdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.ornumber IS DISTINCT FROM OLD.ornumber THEN jsonb_build_object('ornumber', NEW.ornumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.paiddate IS DISTINCT FROM OLD.paiddate THEN jsonb_build_object('paiddate', NEW.paiddate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.recordstatus IS DISTINCT FROM OLD.recordstatus THEN jsonb_build_object('recordstatus', NEW.recordstatus) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, OLD.cashcommid, NULL, 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, w.cashcommid, NULL, 'INSERT', session_user, moment, txid_current(), NULL
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, e.cashcommid, NULL, 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_billing_tbcashcommunication() IS 'pharmacy 575c97a29c707110778c5c3a07a2fd36dd172977e45577729323abaa41d05bfc';
CREATE FUNCTION public.pharma_writers_billing_tbclearance() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', OLD.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.revenueid IS DISTINCT FROM OLD.revenueid THEN jsonb_build_object('revenueid', OLD.revenueid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.userid IS DISTINCT FROM OLD.userid THEN jsonb_build_object('userid', OLD.userid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.cleardate IS DISTINCT FROM OLD.cleardate THEN jsonb_build_object('cleardate', OLD.cleardate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.clearremarks IS DISTINCT FROM OLD.clearremarks THEN jsonb_build_object('clearremarks', OLD.clearremarks) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', NEW.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.revenueid IS DISTINCT FROM OLD.revenueid THEN jsonb_build_object('revenueid', NEW.revenueid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.userid IS DISTINCT FROM OLD.userid THEN jsonb_build_object('userid', NEW.userid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.cleardate IS DISTINCT FROM OLD.cleardate THEN jsonb_build_object('cleardate', NEW.cleardate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.clearremarks IS DISTINCT FROM OLD.clearremarks THEN jsonb_build_object('clearremarks', NEW.clearremarks) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, NULL, jsonb_build_object('idnum', OLD.idnum, 'revenueid', OLD.revenueid), 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, NULL, jsonb_build_object('idnum', w.idnum, 'revenueid', w.revenueid), 'INSERT', session_user, moment, txid_current(), NULL
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, NULL, jsonb_build_object('idnum', e.idnum, 'revenueid', e.revenueid), 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_billing_tbclearance() IS 'pharmacy dedf4a8e0adc7363fb2dd44e2d87b21571c68550da425f37641af361b98adf3b';
CREATE FUNCTION public.pharma_writers_inventory_tbinvent() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.itemid::text COLLATE "C" IS DISTINCT FROM OLD.itemid::text COLLATE "C" THEN jsonb_build_object('itemid', OLD.itemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.locationid IS DISTINCT FROM OLD.locationid THEN jsonb_build_object('locationid', OLD.locationid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.stockonhand IS DISTINCT FROM OLD.stockonhand THEN jsonb_build_object('stockonhand', OLD.stockonhand) ELSE '{}'::jsonb END
            || CASE WHEN NEW.criticallevel IS DISTINCT FROM OLD.criticallevel THEN jsonb_build_object('criticallevel', OLD.criticallevel) ELSE '{}'::jsonb END
            || CASE WHEN NEW.reorderquantity IS DISTINCT FROM OLD.reorderquantity THEN jsonb_build_object('reorderquantity', OLD.reorderquantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.sellingpricein IS DISTINCT FROM OLD.sellingpricein THEN jsonb_build_object('sellingpricein', OLD.sellingpricein) ELSE '{}'::jsonb END
            || CASE WHEN NEW.sellingpriceout IS DISTINCT FROM OLD.sellingpriceout THEN jsonb_build_object('sellingpriceout', OLD.sellingpriceout) ELSE '{}'::jsonb END
            || CASE WHEN NEW.unitcost IS DISTINCT FROM OLD.unitcost THEN jsonb_build_object('unitcost', OLD.unitcost) ELSE '{}'::jsonb END
            || CASE WHEN NEW.itemstatus IS DISTINCT FROM OLD.itemstatus THEN jsonb_build_object('itemstatus', OLD.itemstatus) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.itemid::text COLLATE "C" IS DISTINCT FROM OLD.itemid::text COLLATE "C" THEN jsonb_build_object('itemid', NEW.itemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.locationid IS DISTINCT FROM OLD.locationid THEN jsonb_build_object('locationid', NEW.locationid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.stockonhand IS DISTINCT FROM OLD.stockonhand THEN jsonb_build_object('stockonhand', NEW.stockonhand) ELSE '{}'::jsonb END
            || CASE WHEN NEW.criticallevel IS DISTINCT FROM OLD.criticallevel THEN jsonb_build_object('criticallevel', NEW.criticallevel) ELSE '{}'::jsonb END
            || CASE WHEN NEW.reorderquantity IS DISTINCT FROM OLD.reorderquantity THEN jsonb_build_object('reorderquantity', NEW.reorderquantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.sellingpricein IS DISTINCT FROM OLD.sellingpricein THEN jsonb_build_object('sellingpricein', NEW.sellingpricein) ELSE '{}'::jsonb END
            || CASE WHEN NEW.sellingpriceout IS DISTINCT FROM OLD.sellingpriceout THEN jsonb_build_object('sellingpriceout', NEW.sellingpriceout) ELSE '{}'::jsonb END
            || CASE WHEN NEW.unitcost IS DISTINCT FROM OLD.unitcost THEN jsonb_build_object('unitcost', NEW.unitcost) ELSE '{}'::jsonb END
            || CASE WHEN NEW.itemstatus IS DISTINCT FROM OLD.itemstatus THEN jsonb_build_object('itemstatus', NEW.itemstatus) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, NULL, jsonb_build_object('itemid', OLD.itemid, 'locationid', OLD.locationid), 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, NULL, jsonb_build_object('itemid', w.itemid, 'locationid', w.locationid), 'INSERT', session_user, moment, txid_current(), NULL
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, NULL, jsonb_build_object('itemid', e.itemid, 'locationid', e.locationid), 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_inventory_tbinvent() IS 'pharmacy 6176cc7535b11020781a7e876ed6c3b37db1ea334d4371f24abf580bfb878634';
CREATE FUNCTION public.pharma_writers_inventory_tbinvoutsidemedschargeslip() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.chargeslipnumber IS DISTINCT FROM OLD.chargeslipnumber THEN jsonb_build_object('chargeslipnumber', OLD.chargeslipnumber) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.chargeslipnumber IS DISTINCT FROM OLD.chargeslipnumber THEN jsonb_build_object('chargeslipnumber', NEW.chargeslipnumber) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, NULL, NULL, 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, NULL, NULL, 'INSERT', session_user, moment, txid_current(), to_jsonb(w)
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, NULL, NULL, 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_inventory_tbinvoutsidemedschargeslip() IS 'pharmacy 8e1390c03fa96ee552980491887d158f299775f3f992ecfc59c9f00e51958e6f';
CREATE FUNCTION public.pharma_writers_inventory_tbinvoutsidemedsstockcard() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.outsidemedsid IS DISTINCT FROM OLD.outsidemedsid THEN jsonb_build_object('outsidemedsid', OLD.outsidemedsid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.summarycode IS DISTINCT FROM OLD.summarycode THEN jsonb_build_object('summarycode', OLD.summarycode) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hospnum IS DISTINCT FROM OLD.hospnum THEN jsonb_build_object('hospnum', OLD.hospnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', OLD.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.itemid::text COLLATE "C" IS DISTINCT FROM OLD.itemid::text COLLATE "C" THEN jsonb_build_object('itemid', OLD.itemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.transdate IS DISTINCT FROM OLD.transdate THEN jsonb_build_object('transdate', OLD.transdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.revenueid IS DISTINCT FROM OLD.revenueid THEN jsonb_build_object('revenueid', OLD.revenueid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.refnum IS DISTINCT FROM OLD.refnum THEN jsonb_build_object('refnum', OLD.refnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.quantity IS DISTINCT FROM OLD.quantity THEN jsonb_build_object('quantity', OLD.quantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.userid IS DISTINCT FROM OLD.userid THEN jsonb_build_object('userid', OLD.userid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dosageid IS DISTINCT FROM OLD.dosageid THEN jsonb_build_object('dosageid', OLD.dosageid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.locationid IS DISTINCT FROM OLD.locationid THEN jsonb_build_object('locationid', OLD.locationid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.roomid IS DISTINCT FROM OLD.roomid THEN jsonb_build_object('roomid', OLD.roomid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.shift IS DISTINCT FROM OLD.shift THEN jsonb_build_object('shift', OLD.shift) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hostname IS DISTINCT FROM OLD.hostname THEN jsonb_build_object('hostname', OLD.hostname) ELSE '{}'::jsonb END
            || CASE WHEN NEW.status IS DISTINCT FROM OLD.status THEN jsonb_build_object('status', OLD.status) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.outsidemedsid IS DISTINCT FROM OLD.outsidemedsid THEN jsonb_build_object('outsidemedsid', NEW.outsidemedsid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.summarycode IS DISTINCT FROM OLD.summarycode THEN jsonb_build_object('summarycode', NEW.summarycode) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hospnum IS DISTINCT FROM OLD.hospnum THEN jsonb_build_object('hospnum', NEW.hospnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', NEW.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.itemid::text COLLATE "C" IS DISTINCT FROM OLD.itemid::text COLLATE "C" THEN jsonb_build_object('itemid', NEW.itemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.transdate IS DISTINCT FROM OLD.transdate THEN jsonb_build_object('transdate', NEW.transdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.revenueid IS DISTINCT FROM OLD.revenueid THEN jsonb_build_object('revenueid', NEW.revenueid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.refnum IS DISTINCT FROM OLD.refnum THEN jsonb_build_object('refnum', NEW.refnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.quantity IS DISTINCT FROM OLD.quantity THEN jsonb_build_object('quantity', NEW.quantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.userid IS DISTINCT FROM OLD.userid THEN jsonb_build_object('userid', NEW.userid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dosageid IS DISTINCT FROM OLD.dosageid THEN jsonb_build_object('dosageid', NEW.dosageid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.locationid IS DISTINCT FROM OLD.locationid THEN jsonb_build_object('locationid', NEW.locationid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.roomid IS DISTINCT FROM OLD.roomid THEN jsonb_build_object('roomid', NEW.roomid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.shift IS DISTINCT FROM OLD.shift THEN jsonb_build_object('shift', NEW.shift) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hostname IS DISTINCT FROM OLD.hostname THEN jsonb_build_object('hostname', NEW.hostname) ELSE '{}'::jsonb END
            || CASE WHEN NEW.status IS DISTINCT FROM OLD.status THEN jsonb_build_object('status', NEW.status) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, OLD.outsidemedsid, NULL, 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, w.outsidemedsid, NULL, 'INSERT', session_user, moment, txid_current(), NULL
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, e.outsidemedsid, NULL, 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_inventory_tbinvoutsidemedsstockcard() IS 'pharmacy 0377b13258faa66ca2f9bcac3436bc9d7fbfc632717d6c246a49497bd5f1aeef';
CREATE FUNCTION public.pharma_writers_inventory_tbinvprescription() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.requestnum IS DISTINCT FROM OLD.requestnum THEN jsonb_build_object('requestnum', OLD.requestnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', OLD.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hospnum IS DISTINCT FROM OLD.hospnum THEN jsonb_build_object('hospnum', OLD.hospnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.itemid IS DISTINCT FROM OLD.itemid THEN jsonb_build_object('itemid', OLD.itemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.quantity IS DISTINCT FROM OLD.quantity THEN jsonb_build_object('quantity', OLD.quantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dosageid IS DISTINCT FROM OLD.dosageid THEN jsonb_build_object('dosageid', OLD.dosageid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.doctorid IS DISTINCT FROM OLD.doctorid THEN jsonb_build_object('doctorid', OLD.doctorid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.stationid IS DISTINCT FROM OLD.stationid THEN jsonb_build_object('stationid', OLD.stationid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.roomid IS DISTINCT FROM OLD.roomid THEN jsonb_build_object('roomid', OLD.roomid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.revenueid IS DISTINCT FROM OLD.revenueid THEN jsonb_build_object('revenueid', OLD.revenueid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.transdate IS DISTINCT FROM OLD.transdate THEN jsonb_build_object('transdate', OLD.transdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.userid IS DISTINCT FROM OLD.userid THEN jsonb_build_object('userid', OLD.userid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.isassessed IS DISTINCT FROM OLD.isassessed THEN jsonb_build_object('isassessed', OLD.isassessed) ELSE '{}'::jsonb END
            || CASE WHEN NEW.recordstatus IS DISTINCT FROM OLD.recordstatus THEN jsonb_build_object('recordstatus', OLD.recordstatus) ELSE '{}'::jsonb END
            || CASE WHEN NEW.remarks IS DISTINCT FROM OLD.remarks THEN jsonb_build_object('remarks', OLD.remarks) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.requestnum IS DISTINCT FROM OLD.requestnum THEN jsonb_build_object('requestnum', NEW.requestnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', NEW.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hospnum IS DISTINCT FROM OLD.hospnum THEN jsonb_build_object('hospnum', NEW.hospnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.itemid IS DISTINCT FROM OLD.itemid THEN jsonb_build_object('itemid', NEW.itemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.quantity IS DISTINCT FROM OLD.quantity THEN jsonb_build_object('quantity', NEW.quantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dosageid IS DISTINCT FROM OLD.dosageid THEN jsonb_build_object('dosageid', NEW.dosageid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.doctorid IS DISTINCT FROM OLD.doctorid THEN jsonb_build_object('doctorid', NEW.doctorid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.stationid IS DISTINCT FROM OLD.stationid THEN jsonb_build_object('stationid', NEW.stationid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.roomid IS DISTINCT FROM OLD.roomid THEN jsonb_build_object('roomid', NEW.roomid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.revenueid IS DISTINCT FROM OLD.revenueid THEN jsonb_build_object('revenueid', NEW.revenueid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.transdate IS DISTINCT FROM OLD.transdate THEN jsonb_build_object('transdate', NEW.transdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.userid IS DISTINCT FROM OLD.userid THEN jsonb_build_object('userid', NEW.userid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.isassessed IS DISTINCT FROM OLD.isassessed THEN jsonb_build_object('isassessed', NEW.isassessed) ELSE '{}'::jsonb END
            || CASE WHEN NEW.recordstatus IS DISTINCT FROM OLD.recordstatus THEN jsonb_build_object('recordstatus', NEW.recordstatus) ELSE '{}'::jsonb END
            || CASE WHEN NEW.remarks IS DISTINCT FROM OLD.remarks THEN jsonb_build_object('remarks', NEW.remarks) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, OLD.requestnum, NULL, 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, w.requestnum, NULL, 'INSERT', session_user, moment, txid_current(), NULL
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, e.requestnum, NULL, 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_inventory_tbinvprescription() IS 'pharmacy cbe00f67ccf5a65f15bb856041487ecd51a82db8cde61258f4923b84ced14ad2';
CREATE FUNCTION public.pharma_writers_inventory_tbinvstockcard() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.stockcardid IS DISTINCT FROM OLD.stockcardid THEN jsonb_build_object('stockcardid', OLD.stockcardid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hospnum IS DISTINCT FROM OLD.hospnum THEN jsonb_build_object('hospnum', OLD.hospnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', OLD.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.itemid::text COLLATE "C" IS DISTINCT FROM OLD.itemid::text COLLATE "C" THEN jsonb_build_object('itemid', OLD.itemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.transdate IS DISTINCT FROM OLD.transdate THEN jsonb_build_object('transdate', OLD.transdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.refnum IS DISTINCT FROM OLD.refnum THEN jsonb_build_object('refnum', OLD.refnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.quantity IS DISTINCT FROM OLD.quantity THEN jsonb_build_object('quantity', OLD.quantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.qtyissued IS DISTINCT FROM OLD.qtyissued THEN jsonb_build_object('qtyissued', OLD.qtyissued) ELSE '{}'::jsonb END
            || CASE WHEN NEW.amount IS DISTINCT FROM OLD.amount THEN jsonb_build_object('amount', OLD.amount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.unitcost IS DISTINCT FROM OLD.unitcost THEN jsonb_build_object('unitcost', OLD.unitcost) ELSE '{}'::jsonb END
            || CASE WHEN NEW.userid IS DISTINCT FROM OLD.userid THEN jsonb_build_object('userid', OLD.userid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dosageid IS DISTINCT FROM OLD.dosageid THEN jsonb_build_object('dosageid', OLD.dosageid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.doctorid IS DISTINCT FROM OLD.doctorid THEN jsonb_build_object('doctorid', OLD.doctorid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.locationid IS DISTINCT FROM OLD.locationid THEN jsonb_build_object('locationid', OLD.locationid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.revenueid IS DISTINCT FROM OLD.revenueid THEN jsonb_build_object('revenueid', OLD.revenueid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.roomid IS DISTINCT FROM OLD.roomid THEN jsonb_build_object('roomid', OLD.roomid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.shift IS DISTINCT FROM OLD.shift THEN jsonb_build_object('shift', OLD.shift) ELSE '{}'::jsonb END
            || CASE WHEN NEW.summarycode IS DISTINCT FROM OLD.summarycode THEN jsonb_build_object('summarycode', OLD.summarycode) ELSE '{}'::jsonb END
            || CASE WHEN NEW.linecode IS DISTINCT FROM OLD.linecode THEN jsonb_build_object('linecode', OLD.linecode) ELSE '{}'::jsonb END
            || CASE WHEN NEW.transmark IS DISTINCT FROM OLD.transmark THEN jsonb_build_object('transmark', OLD.transmark) ELSE '{}'::jsonb END
            || CASE WHEN NEW.creditflag IS DISTINCT FROM OLD.creditflag THEN jsonb_build_object('creditflag', OLD.creditflag) ELSE '{}'::jsonb END
            || CASE WHEN NEW.remarks IS DISTINCT FROM OLD.remarks THEN jsonb_build_object('remarks', OLD.remarks) ELSE '{}'::jsonb END
            || CASE WHEN NEW.requestnum IS DISTINCT FROM OLD.requestnum THEN jsonb_build_object('requestnum', OLD.requestnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.patienttype IS DISTINCT FROM OLD.patienttype THEN jsonb_build_object('patienttype', OLD.patienttype) ELSE '{}'::jsonb END
            || CASE WHEN NEW.requestsource IS DISTINCT FROM OLD.requestsource THEN jsonb_build_object('requestsource', OLD.requestsource) ELSE '{}'::jsonb END
            || CASE WHEN NEW.transactionkind IS DISTINCT FROM OLD.transactionkind THEN jsonb_build_object('transactionkind', OLD.transactionkind) ELSE '{}'::jsonb END
            || CASE WHEN NEW.creditmemonum IS DISTINCT FROM OLD.creditmemonum THEN jsonb_build_object('creditmemonum', OLD.creditmemonum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.requestitemid IS DISTINCT FROM OLD.requestitemid THEN jsonb_build_object('requestitemid', OLD.requestitemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.discount IS DISTINCT FROM OLD.discount THEN jsonb_build_object('discount', OLD.discount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.lotnumber IS DISTINCT FROM OLD.lotnumber THEN jsonb_build_object('lotnumber', OLD.lotnumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.rxnumber IS DISTINCT FROM OLD.rxnumber THEN jsonb_build_object('rxnumber', OLD.rxnumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.s2number IS DISTINCT FROM OLD.s2number THEN jsonb_build_object('s2number', OLD.s2number) ELSE '{}'::jsonb END
            || CASE WHEN NEW.verifyid IS DISTINCT FROM OLD.verifyid THEN jsonb_build_object('verifyid', OLD.verifyid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hostid IS DISTINCT FROM OLD.hostid THEN jsonb_build_object('hostid', OLD.hostid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.accountnum IS DISTINCT FROM OLD.accountnum THEN jsonb_build_object('accountnum', OLD.accountnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.cashidnum IS DISTINCT FROM OLD.cashidnum THEN jsonb_build_object('cashidnum', OLD.cashidnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.reportdate IS DISTINCT FROM OLD.reportdate THEN jsonb_build_object('reportdate', OLD.reportdate) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.stockcardid IS DISTINCT FROM OLD.stockcardid THEN jsonb_build_object('stockcardid', NEW.stockcardid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hospnum IS DISTINCT FROM OLD.hospnum THEN jsonb_build_object('hospnum', NEW.hospnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', NEW.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.itemid::text COLLATE "C" IS DISTINCT FROM OLD.itemid::text COLLATE "C" THEN jsonb_build_object('itemid', NEW.itemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.transdate IS DISTINCT FROM OLD.transdate THEN jsonb_build_object('transdate', NEW.transdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.refnum IS DISTINCT FROM OLD.refnum THEN jsonb_build_object('refnum', NEW.refnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.quantity IS DISTINCT FROM OLD.quantity THEN jsonb_build_object('quantity', NEW.quantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.qtyissued IS DISTINCT FROM OLD.qtyissued THEN jsonb_build_object('qtyissued', NEW.qtyissued) ELSE '{}'::jsonb END
            || CASE WHEN NEW.amount IS DISTINCT FROM OLD.amount THEN jsonb_build_object('amount', NEW.amount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.unitcost IS DISTINCT FROM OLD.unitcost THEN jsonb_build_object('unitcost', NEW.unitcost) ELSE '{}'::jsonb END
            || CASE WHEN NEW.userid IS DISTINCT FROM OLD.userid THEN jsonb_build_object('userid', NEW.userid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dosageid IS DISTINCT FROM OLD.dosageid THEN jsonb_build_object('dosageid', NEW.dosageid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.doctorid IS DISTINCT FROM OLD.doctorid THEN jsonb_build_object('doctorid', NEW.doctorid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.locationid IS DISTINCT FROM OLD.locationid THEN jsonb_build_object('locationid', NEW.locationid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.revenueid IS DISTINCT FROM OLD.revenueid THEN jsonb_build_object('revenueid', NEW.revenueid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.roomid IS DISTINCT FROM OLD.roomid THEN jsonb_build_object('roomid', NEW.roomid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.shift IS DISTINCT FROM OLD.shift THEN jsonb_build_object('shift', NEW.shift) ELSE '{}'::jsonb END
            || CASE WHEN NEW.summarycode IS DISTINCT FROM OLD.summarycode THEN jsonb_build_object('summarycode', NEW.summarycode) ELSE '{}'::jsonb END
            || CASE WHEN NEW.linecode IS DISTINCT FROM OLD.linecode THEN jsonb_build_object('linecode', NEW.linecode) ELSE '{}'::jsonb END
            || CASE WHEN NEW.transmark IS DISTINCT FROM OLD.transmark THEN jsonb_build_object('transmark', NEW.transmark) ELSE '{}'::jsonb END
            || CASE WHEN NEW.creditflag IS DISTINCT FROM OLD.creditflag THEN jsonb_build_object('creditflag', NEW.creditflag) ELSE '{}'::jsonb END
            || CASE WHEN NEW.remarks IS DISTINCT FROM OLD.remarks THEN jsonb_build_object('remarks', NEW.remarks) ELSE '{}'::jsonb END
            || CASE WHEN NEW.requestnum IS DISTINCT FROM OLD.requestnum THEN jsonb_build_object('requestnum', NEW.requestnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.patienttype IS DISTINCT FROM OLD.patienttype THEN jsonb_build_object('patienttype', NEW.patienttype) ELSE '{}'::jsonb END
            || CASE WHEN NEW.requestsource IS DISTINCT FROM OLD.requestsource THEN jsonb_build_object('requestsource', NEW.requestsource) ELSE '{}'::jsonb END
            || CASE WHEN NEW.transactionkind IS DISTINCT FROM OLD.transactionkind THEN jsonb_build_object('transactionkind', NEW.transactionkind) ELSE '{}'::jsonb END
            || CASE WHEN NEW.creditmemonum IS DISTINCT FROM OLD.creditmemonum THEN jsonb_build_object('creditmemonum', NEW.creditmemonum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.requestitemid IS DISTINCT FROM OLD.requestitemid THEN jsonb_build_object('requestitemid', NEW.requestitemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.discount IS DISTINCT FROM OLD.discount THEN jsonb_build_object('discount', NEW.discount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.lotnumber IS DISTINCT FROM OLD.lotnumber THEN jsonb_build_object('lotnumber', NEW.lotnumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.rxnumber IS DISTINCT FROM OLD.rxnumber THEN jsonb_build_object('rxnumber', NEW.rxnumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.s2number IS DISTINCT FROM OLD.s2number THEN jsonb_build_object('s2number', NEW.s2number) ELSE '{}'::jsonb END
            || CASE WHEN NEW.verifyid IS DISTINCT FROM OLD.verifyid THEN jsonb_build_object('verifyid', NEW.verifyid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hostid IS DISTINCT FROM OLD.hostid THEN jsonb_build_object('hostid', NEW.hostid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.accountnum IS DISTINCT FROM OLD.accountnum THEN jsonb_build_object('accountnum', NEW.accountnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.cashidnum IS DISTINCT FROM OLD.cashidnum THEN jsonb_build_object('cashidnum', NEW.cashidnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.reportdate IS DISTINCT FROM OLD.reportdate THEN jsonb_build_object('reportdate', NEW.reportdate) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, OLD.stockcardid, NULL, 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, w.stockcardid, NULL, 'INSERT', session_user, moment, txid_current(), NULL
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, e.stockcardid, NULL, 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_inventory_tbinvstockcard() IS 'pharmacy dafd1385163a4b9a4d11a5c8a7adcc1cd4c9a9893537469a25c0471b83d20051';
CREATE FUNCTION public.pharma_writers_inventory_tbinvsupplier() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.supplierid IS DISTINCT FROM OLD.supplierid THEN jsonb_build_object('supplierid', OLD.supplierid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.suppliername::text COLLATE "C" IS DISTINCT FROM OLD.suppliername::text COLLATE "C" THEN jsonb_build_object('suppliername', OLD.suppliername) ELSE '{}'::jsonb END
            || CASE WHEN NEW.status IS DISTINCT FROM OLD.status THEN jsonb_build_object('status', OLD.status) ELSE '{}'::jsonb END
            || CASE WHEN NEW.suppliertype IS DISTINCT FROM OLD.suppliertype THEN jsonb_build_object('suppliertype', OLD.suppliertype) ELSE '{}'::jsonb END
            || CASE WHEN NEW.address1 IS DISTINCT FROM OLD.address1 THEN jsonb_build_object('address1', OLD.address1) ELSE '{}'::jsonb END
            || CASE WHEN NEW.address2 IS DISTINCT FROM OLD.address2 THEN jsonb_build_object('address2', OLD.address2) ELSE '{}'::jsonb END
            || CASE WHEN NEW.address3 IS DISTINCT FROM OLD.address3 THEN jsonb_build_object('address3', OLD.address3) ELSE '{}'::jsonb END
            || CASE WHEN NEW.termsid IS DISTINCT FROM OLD.termsid THEN jsonb_build_object('termsid', OLD.termsid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.telnum IS DISTINCT FROM OLD.telnum THEN jsonb_build_object('telnum', OLD.telnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.freegoods IS DISTINCT FROM OLD.freegoods THEN jsonb_build_object('freegoods', OLD.freegoods) ELSE '{}'::jsonb END
            || CASE WHEN NEW.isvat IS DISTINCT FROM OLD.isvat THEN jsonb_build_object('isvat', OLD.isvat) ELSE '{}'::jsonb END
            || CASE WHEN NEW.contactperson IS DISTINCT FROM OLD.contactperson THEN jsonb_build_object('contactperson', OLD.contactperson) ELSE '{}'::jsonb END
            || CASE WHEN NEW.ssl IS DISTINCT FROM OLD.ssl THEN jsonb_build_object('ssl', OLD.ssl) ELSE '{}'::jsonb END
            || CASE WHEN NEW.pomonthstodeliver IS DISTINCT FROM OLD.pomonthstodeliver THEN jsonb_build_object('pomonthstodeliver', OLD.pomonthstodeliver) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dohsuppliercode IS DISTINCT FROM OLD.dohsuppliercode THEN jsonb_build_object('dohsuppliercode', OLD.dohsuppliercode) ELSE '{}'::jsonb END
            || CASE WHEN NEW.tin IS DISTINCT FROM OLD.tin THEN jsonb_build_object('tin', OLD.tin) ELSE '{}'::jsonb END
            || CASE WHEN NEW.pdeanum IS DISTINCT FROM OLD.pdeanum THEN jsonb_build_object('pdeanum', OLD.pdeanum) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.supplierid IS DISTINCT FROM OLD.supplierid THEN jsonb_build_object('supplierid', NEW.supplierid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.suppliername::text COLLATE "C" IS DISTINCT FROM OLD.suppliername::text COLLATE "C" THEN jsonb_build_object('suppliername', NEW.suppliername) ELSE '{}'::jsonb END
            || CASE WHEN NEW.status IS DISTINCT FROM OLD.status THEN jsonb_build_object('status', NEW.status) ELSE '{}'::jsonb END
            || CASE WHEN NEW.suppliertype IS DISTINCT FROM OLD.suppliertype THEN jsonb_build_object('suppliertype', NEW.suppliertype) ELSE '{}'::jsonb END
            || CASE WHEN NEW.address1 IS DISTINCT FROM OLD.address1 THEN jsonb_build_object('address1', NEW.address1) ELSE '{}'::jsonb END
            || CASE WHEN NEW.address2 IS DISTINCT FROM OLD.address2 THEN jsonb_build_object('address2', NEW.address2) ELSE '{}'::jsonb END
            || CASE WHEN NEW.address3 IS DISTINCT FROM OLD.address3 THEN jsonb_build_object('address3', NEW.address3) ELSE '{}'::jsonb END
            || CASE WHEN NEW.termsid IS DISTINCT FROM OLD.termsid THEN jsonb_build_object('termsid', NEW.termsid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.telnum IS DISTINCT FROM OLD.telnum THEN jsonb_build_object('telnum', NEW.telnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.freegoods IS DISTINCT FROM OLD.freegoods THEN jsonb_build_object('freegoods', NEW.freegoods) ELSE '{}'::jsonb END
            || CASE WHEN NEW.isvat IS DISTINCT FROM OLD.isvat THEN jsonb_build_object('isvat', NEW.isvat) ELSE '{}'::jsonb END
            || CASE WHEN NEW.contactperson IS DISTINCT FROM OLD.contactperson THEN jsonb_build_object('contactperson', NEW.contactperson) ELSE '{}'::jsonb END
            || CASE WHEN NEW.ssl IS DISTINCT FROM OLD.ssl THEN jsonb_build_object('ssl', NEW.ssl) ELSE '{}'::jsonb END
            || CASE WHEN NEW.pomonthstodeliver IS DISTINCT FROM OLD.pomonthstodeliver THEN jsonb_build_object('pomonthstodeliver', NEW.pomonthstodeliver) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dohsuppliercode IS DISTINCT FROM OLD.dohsuppliercode THEN jsonb_build_object('dohsuppliercode', NEW.dohsuppliercode) ELSE '{}'::jsonb END
            || CASE WHEN NEW.tin IS DISTINCT FROM OLD.tin THEN jsonb_build_object('tin', NEW.tin) ELSE '{}'::jsonb END
            || CASE WHEN NEW.pdeanum IS DISTINCT FROM OLD.pdeanum THEN jsonb_build_object('pdeanum', NEW.pdeanum) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, NULL, jsonb_build_object('supplierid', OLD.supplierid), 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, NULL, jsonb_build_object('supplierid', w.supplierid), 'INSERT', session_user, moment, txid_current(), NULL
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, NULL, jsonb_build_object('supplierid', e.supplierid), 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_inventory_tbinvsupplier() IS 'pharmacy 6bf448c315f4350d7fd8beb325a545d615fb5da94344f70febf4d0157d798adf';
CREATE FUNCTION public.pharma_writers_inventory_tbinvterms() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.termsid IS DISTINCT FROM OLD.termsid THEN jsonb_build_object('termsid', OLD.termsid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.terms::text COLLATE "C" IS DISTINCT FROM OLD.terms::text COLLATE "C" THEN jsonb_build_object('terms', OLD.terms) ELSE '{}'::jsonb END
            || CASE WHEN NEW.nodays IS DISTINCT FROM OLD.nodays THEN jsonb_build_object('nodays', OLD.nodays) ELSE '{}'::jsonb END
            || CASE WHEN NEW.status IS DISTINCT FROM OLD.status THEN jsonb_build_object('status', OLD.status) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.termsid IS DISTINCT FROM OLD.termsid THEN jsonb_build_object('termsid', NEW.termsid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.terms::text COLLATE "C" IS DISTINCT FROM OLD.terms::text COLLATE "C" THEN jsonb_build_object('terms', NEW.terms) ELSE '{}'::jsonb END
            || CASE WHEN NEW.nodays IS DISTINCT FROM OLD.nodays THEN jsonb_build_object('nodays', NEW.nodays) ELSE '{}'::jsonb END
            || CASE WHEN NEW.status IS DISTINCT FROM OLD.status THEN jsonb_build_object('status', NEW.status) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, OLD.termsid, NULL, 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, w.termsid, NULL, 'INSERT', session_user, moment, txid_current(), NULL
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, e.termsid, NULL, 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_inventory_tbinvterms() IS 'pharmacy a077200c54736ed40151ec85ee7b561dd7e3450bda550b6ad438c42ef12a48ce';
CREATE FUNCTION public.pharma_writers_inventory_tbpharmacashnumbergroup() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.cislip IS DISTINCT FROM OLD.cislip THEN jsonb_build_object('cislip', OLD.cislip) ELSE '{}'::jsonb END
            || CASE WHEN NEW.druggroup IS DISTINCT FROM OLD.druggroup THEN jsonb_build_object('druggroup', OLD.druggroup) ELSE '{}'::jsonb END
            || CASE WHEN NEW.nondruggroup IS DISTINCT FROM OLD.nondruggroup THEN jsonb_build_object('nondruggroup', OLD.nondruggroup) ELSE '{}'::jsonb END
            || CASE WHEN NEW.reportdate IS DISTINCT FROM OLD.reportdate THEN jsonb_build_object('reportdate', OLD.reportdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hostid IS DISTINCT FROM OLD.hostid THEN jsonb_build_object('hostid', OLD.hostid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.transdate IS DISTINCT FROM OLD.transdate THEN jsonb_build_object('transdate', OLD.transdate) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.cislip IS DISTINCT FROM OLD.cislip THEN jsonb_build_object('cislip', NEW.cislip) ELSE '{}'::jsonb END
            || CASE WHEN NEW.druggroup IS DISTINCT FROM OLD.druggroup THEN jsonb_build_object('druggroup', NEW.druggroup) ELSE '{}'::jsonb END
            || CASE WHEN NEW.nondruggroup IS DISTINCT FROM OLD.nondruggroup THEN jsonb_build_object('nondruggroup', NEW.nondruggroup) ELSE '{}'::jsonb END
            || CASE WHEN NEW.reportdate IS DISTINCT FROM OLD.reportdate THEN jsonb_build_object('reportdate', NEW.reportdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hostid IS DISTINCT FROM OLD.hostid THEN jsonb_build_object('hostid', NEW.hostid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.transdate IS DISTINCT FROM OLD.transdate THEN jsonb_build_object('transdate', NEW.transdate) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, NULL, jsonb_build_object('cislip', OLD.cislip), 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, NULL, jsonb_build_object('cislip', w.cislip), 'INSERT', session_user, moment, txid_current(), NULL
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, NULL, jsonb_build_object('cislip', e.cislip), 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_inventory_tbpharmacashnumbergroup() IS 'pharmacy f16bf875a71918d8da5b02310d69a85ecf2fc842211cff8d17108d41f21acd2e';
CREATE FUNCTION public.pharma_writers_inventory_tbpharmacashnumbers() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.numbersid IS DISTINCT FROM OLD.numbersid THEN jsonb_build_object('numbersid', OLD.numbersid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.cashnumber IS DISTINCT FROM OLD.cashnumber THEN jsonb_build_object('cashnumber', OLD.cashnumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.drugnumber IS DISTINCT FROM OLD.drugnumber THEN jsonb_build_object('drugnumber', OLD.drugnumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.nondrugnumber IS DISTINCT FROM OLD.nondrugnumber THEN jsonb_build_object('nondrugnumber', OLD.nondrugnumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.groupdate IS DISTINCT FROM OLD.groupdate THEN jsonb_build_object('groupdate', OLD.groupdate) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.numbersid IS DISTINCT FROM OLD.numbersid THEN jsonb_build_object('numbersid', NEW.numbersid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.cashnumber IS DISTINCT FROM OLD.cashnumber THEN jsonb_build_object('cashnumber', NEW.cashnumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.drugnumber IS DISTINCT FROM OLD.drugnumber THEN jsonb_build_object('drugnumber', NEW.drugnumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.nondrugnumber IS DISTINCT FROM OLD.nondrugnumber THEN jsonb_build_object('nondrugnumber', NEW.nondrugnumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.groupdate IS DISTINCT FROM OLD.groupdate THEN jsonb_build_object('groupdate', NEW.groupdate) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, OLD.numbersid, NULL, 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, w.numbersid, NULL, 'INSERT', session_user, moment, txid_current(), NULL
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, e.numbersid, NULL, 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_inventory_tbpharmacashnumbers() IS 'pharmacy 77bfaef3a104b483ed9f00143731826bb9903411c09851b88d94561dcc1a659b';
CREATE FUNCTION public.pharma_writers_inventory_tbpharmacashprint() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.userid IS DISTINCT FROM OLD.userid THEN jsonb_build_object('userid', OLD.userid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.cislip IS DISTINCT FROM OLD.cislip THEN jsonb_build_object('cislip', OLD.cislip) ELSE '{}'::jsonb END
            || CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', OLD.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.itemid IS DISTINCT FROM OLD.itemid THEN jsonb_build_object('itemid', OLD.itemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.description IS DISTINCT FROM OLD.description THEN jsonb_build_object('description', OLD.description) ELSE '{}'::jsonb END
            || CASE WHEN NEW.quantity IS DISTINCT FROM OLD.quantity THEN jsonb_build_object('quantity', OLD.quantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.unitprice IS DISTINCT FROM OLD.unitprice THEN jsonb_build_object('unitprice', OLD.unitprice) ELSE '{}'::jsonb END
            || CASE WHEN NEW.discount IS DISTINCT FROM OLD.discount THEN jsonb_build_object('discount', OLD.discount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.amount IS DISTINCT FROM OLD.amount THEN jsonb_build_object('amount', OLD.amount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.lineid IS DISTINCT FROM OLD.lineid THEN jsonb_build_object('lineid', OLD.lineid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.patientname IS DISTINCT FROM OLD.patientname THEN jsonb_build_object('patientname', OLD.patientname) ELSE '{}'::jsonb END
            || CASE WHEN NEW.doctor IS DISTINCT FROM OLD.doctor THEN jsonb_build_object('doctor', OLD.doctor) ELSE '{}'::jsonb END
            || CASE WHEN NEW.login IS DISTINCT FROM OLD.login THEN jsonb_build_object('login', OLD.login) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.userid IS DISTINCT FROM OLD.userid THEN jsonb_build_object('userid', NEW.userid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.cislip IS DISTINCT FROM OLD.cislip THEN jsonb_build_object('cislip', NEW.cislip) ELSE '{}'::jsonb END
            || CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', NEW.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.itemid IS DISTINCT FROM OLD.itemid THEN jsonb_build_object('itemid', NEW.itemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.description IS DISTINCT FROM OLD.description THEN jsonb_build_object('description', NEW.description) ELSE '{}'::jsonb END
            || CASE WHEN NEW.quantity IS DISTINCT FROM OLD.quantity THEN jsonb_build_object('quantity', NEW.quantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.unitprice IS DISTINCT FROM OLD.unitprice THEN jsonb_build_object('unitprice', NEW.unitprice) ELSE '{}'::jsonb END
            || CASE WHEN NEW.discount IS DISTINCT FROM OLD.discount THEN jsonb_build_object('discount', NEW.discount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.amount IS DISTINCT FROM OLD.amount THEN jsonb_build_object('amount', NEW.amount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.lineid IS DISTINCT FROM OLD.lineid THEN jsonb_build_object('lineid', NEW.lineid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.patientname IS DISTINCT FROM OLD.patientname THEN jsonb_build_object('patientname', NEW.patientname) ELSE '{}'::jsonb END
            || CASE WHEN NEW.doctor IS DISTINCT FROM OLD.doctor THEN jsonb_build_object('doctor', NEW.doctor) ELSE '{}'::jsonb END
            || CASE WHEN NEW.login IS DISTINCT FROM OLD.login THEN jsonb_build_object('login', NEW.login) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, OLD.lineid, NULL, 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, w.lineid, NULL, 'INSERT', session_user, moment, txid_current(), NULL
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, e.lineid, NULL, 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_inventory_tbpharmacashprint() IS 'pharmacy 53800869168bbd35e659daca54f8adaf7cd6c849077df855368875ca2d31e70b';
CREATE FUNCTION public.pharma_writers_inventory_tbpharmacashstockcard() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.cashstockcardid IS DISTINCT FROM OLD.cashstockcardid THEN jsonb_build_object('cashstockcardid', OLD.cashstockcardid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.cislip IS DISTINCT FROM OLD.cislip THEN jsonb_build_object('cislip', OLD.cislip) ELSE '{}'::jsonb END
            || CASE WHEN NEW.ornumber IS DISTINCT FROM OLD.ornumber THEN jsonb_build_object('ornumber', OLD.ornumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.assessrefnum IS DISTINCT FROM OLD.assessrefnum THEN jsonb_build_object('assessrefnum', OLD.assessrefnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hospnum IS DISTINCT FROM OLD.hospnum THEN jsonb_build_object('hospnum', OLD.hospnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', OLD.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.cashidnum IS DISTINCT FROM OLD.cashidnum THEN jsonb_build_object('cashidnum', OLD.cashidnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.itemid IS DISTINCT FROM OLD.itemid THEN jsonb_build_object('itemid', OLD.itemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.transdate IS DISTINCT FROM OLD.transdate THEN jsonb_build_object('transdate', OLD.transdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.quantity IS DISTINCT FROM OLD.quantity THEN jsonb_build_object('quantity', OLD.quantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.unitprice IS DISTINCT FROM OLD.unitprice THEN jsonb_build_object('unitprice', OLD.unitprice) ELSE '{}'::jsonb END
            || CASE WHEN NEW.discount IS DISTINCT FROM OLD.discount THEN jsonb_build_object('discount', OLD.discount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.amount IS DISTINCT FROM OLD.amount THEN jsonb_build_object('amount', OLD.amount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.userid IS DISTINCT FROM OLD.userid THEN jsonb_build_object('userid', OLD.userid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dosageid IS DISTINCT FROM OLD.dosageid THEN jsonb_build_object('dosageid', OLD.dosageid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.doctorid IS DISTINCT FROM OLD.doctorid THEN jsonb_build_object('doctorid', OLD.doctorid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.locationid IS DISTINCT FROM OLD.locationid THEN jsonb_build_object('locationid', OLD.locationid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.shift IS DISTINCT FROM OLD.shift THEN jsonb_build_object('shift', OLD.shift) ELSE '{}'::jsonb END
            || CASE WHEN NEW.linecode IS DISTINCT FROM OLD.linecode THEN jsonb_build_object('linecode', OLD.linecode) ELSE '{}'::jsonb END
            || CASE WHEN NEW.patienttype IS DISTINCT FROM OLD.patienttype THEN jsonb_build_object('patienttype', OLD.patienttype) ELSE '{}'::jsonb END
            || CASE WHEN NEW.reportdate IS DISTINCT FROM OLD.reportdate THEN jsonb_build_object('reportdate', OLD.reportdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hostid IS DISTINCT FROM OLD.hostid THEN jsonb_build_object('hostid', OLD.hostid) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.cashstockcardid IS DISTINCT FROM OLD.cashstockcardid THEN jsonb_build_object('cashstockcardid', NEW.cashstockcardid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.cislip IS DISTINCT FROM OLD.cislip THEN jsonb_build_object('cislip', NEW.cislip) ELSE '{}'::jsonb END
            || CASE WHEN NEW.ornumber IS DISTINCT FROM OLD.ornumber THEN jsonb_build_object('ornumber', NEW.ornumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.assessrefnum IS DISTINCT FROM OLD.assessrefnum THEN jsonb_build_object('assessrefnum', NEW.assessrefnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hospnum IS DISTINCT FROM OLD.hospnum THEN jsonb_build_object('hospnum', NEW.hospnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', NEW.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.cashidnum IS DISTINCT FROM OLD.cashidnum THEN jsonb_build_object('cashidnum', NEW.cashidnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.itemid IS DISTINCT FROM OLD.itemid THEN jsonb_build_object('itemid', NEW.itemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.transdate IS DISTINCT FROM OLD.transdate THEN jsonb_build_object('transdate', NEW.transdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.quantity IS DISTINCT FROM OLD.quantity THEN jsonb_build_object('quantity', NEW.quantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.unitprice IS DISTINCT FROM OLD.unitprice THEN jsonb_build_object('unitprice', NEW.unitprice) ELSE '{}'::jsonb END
            || CASE WHEN NEW.discount IS DISTINCT FROM OLD.discount THEN jsonb_build_object('discount', NEW.discount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.amount IS DISTINCT FROM OLD.amount THEN jsonb_build_object('amount', NEW.amount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.userid IS DISTINCT FROM OLD.userid THEN jsonb_build_object('userid', NEW.userid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dosageid IS DISTINCT FROM OLD.dosageid THEN jsonb_build_object('dosageid', NEW.dosageid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.doctorid IS DISTINCT FROM OLD.doctorid THEN jsonb_build_object('doctorid', NEW.doctorid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.locationid IS DISTINCT FROM OLD.locationid THEN jsonb_build_object('locationid', NEW.locationid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.shift IS DISTINCT FROM OLD.shift THEN jsonb_build_object('shift', NEW.shift) ELSE '{}'::jsonb END
            || CASE WHEN NEW.linecode IS DISTINCT FROM OLD.linecode THEN jsonb_build_object('linecode', NEW.linecode) ELSE '{}'::jsonb END
            || CASE WHEN NEW.patienttype IS DISTINCT FROM OLD.patienttype THEN jsonb_build_object('patienttype', NEW.patienttype) ELSE '{}'::jsonb END
            || CASE WHEN NEW.reportdate IS DISTINCT FROM OLD.reportdate THEN jsonb_build_object('reportdate', NEW.reportdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hostid IS DISTINCT FROM OLD.hostid THEN jsonb_build_object('hostid', NEW.hostid) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, OLD.cashstockcardid, NULL, 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, w.cashstockcardid, NULL, 'INSERT', session_user, moment, txid_current(), NULL
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, e.cashstockcardid, NULL, 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_inventory_tbpharmacashstockcard() IS 'pharmacy 6188918c2ff4906ef87258cd158efe7d74503bd7456779564704d3f794934f87';
CREATE FUNCTION public.pharma_writers_inventory_tbpharmachargepreview() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.hospnum IS DISTINCT FROM OLD.hospnum THEN jsonb_build_object('hospnum', OLD.hospnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', OLD.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.itemid IS DISTINCT FROM OLD.itemid THEN jsonb_build_object('itemid', OLD.itemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.transdate IS DISTINCT FROM OLD.transdate THEN jsonb_build_object('transdate', OLD.transdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.summarycode IS DISTINCT FROM OLD.summarycode THEN jsonb_build_object('summarycode', OLD.summarycode) ELSE '{}'::jsonb END
            || CASE WHEN NEW.refnum IS DISTINCT FROM OLD.refnum THEN jsonb_build_object('refnum', OLD.refnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.quantity IS DISTINCT FROM OLD.quantity THEN jsonb_build_object('quantity', OLD.quantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.qtyissued IS DISTINCT FROM OLD.qtyissued THEN jsonb_build_object('qtyissued', OLD.qtyissued) ELSE '{}'::jsonb END
            || CASE WHEN NEW.amount IS DISTINCT FROM OLD.amount THEN jsonb_build_object('amount', OLD.amount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.userid IS DISTINCT FROM OLD.userid THEN jsonb_build_object('userid', OLD.userid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dosageid IS DISTINCT FROM OLD.dosageid THEN jsonb_build_object('dosageid', OLD.dosageid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.doctorid IS DISTINCT FROM OLD.doctorid THEN jsonb_build_object('doctorid', OLD.doctorid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.locationid IS DISTINCT FROM OLD.locationid THEN jsonb_build_object('locationid', OLD.locationid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.revenueid IS DISTINCT FROM OLD.revenueid THEN jsonb_build_object('revenueid', OLD.revenueid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.roomid IS DISTINCT FROM OLD.roomid THEN jsonb_build_object('roomid', OLD.roomid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.shift IS DISTINCT FROM OLD.shift THEN jsonb_build_object('shift', OLD.shift) ELSE '{}'::jsonb END
            || CASE WHEN NEW.field17 IS DISTINCT FROM OLD.field17 THEN jsonb_build_object('field17', OLD.field17) ELSE '{}'::jsonb END
            || CASE WHEN NEW.field18 IS DISTINCT FROM OLD.field18 THEN jsonb_build_object('field18', OLD.field18) ELSE '{}'::jsonb END
            || CASE WHEN NEW.field19 IS DISTINCT FROM OLD.field19 THEN jsonb_build_object('field19', OLD.field19) ELSE '{}'::jsonb END
            || CASE WHEN NEW.field20 IS DISTINCT FROM OLD.field20 THEN jsonb_build_object('field20', OLD.field20) ELSE '{}'::jsonb END
            || CASE WHEN NEW.amounttext IS DISTINCT FROM OLD.amounttext THEN jsonb_build_object('amounttext', OLD.amounttext) ELSE '{}'::jsonb END
            || CASE WHEN NEW.field22 IS DISTINCT FROM OLD.field22 THEN jsonb_build_object('field22', OLD.field22) ELSE '{}'::jsonb END
            || CASE WHEN NEW.field23 IS DISTINCT FROM OLD.field23 THEN jsonb_build_object('field23', OLD.field23) ELSE '{}'::jsonb END
            || CASE WHEN NEW.field24 IS DISTINCT FROM OLD.field24 THEN jsonb_build_object('field24', OLD.field24) ELSE '{}'::jsonb END
            || CASE WHEN NEW.field25 IS DISTINCT FROM OLD.field25 THEN jsonb_build_object('field25', OLD.field25) ELSE '{}'::jsonb END
            || CASE WHEN NEW.field26 IS DISTINCT FROM OLD.field26 THEN jsonb_build_object('field26', OLD.field26) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hostid IS DISTINCT FROM OLD.hostid THEN jsonb_build_object('hostid', OLD.hostid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.lineid IS DISTINCT FROM OLD.lineid THEN jsonb_build_object('lineid', OLD.lineid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.login IS DISTINCT FROM OLD.login THEN jsonb_build_object('login', OLD.login) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.hospnum IS DISTINCT FROM OLD.hospnum THEN jsonb_build_object('hospnum', NEW.hospnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', NEW.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.itemid IS DISTINCT FROM OLD.itemid THEN jsonb_build_object('itemid', NEW.itemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.transdate IS DISTINCT FROM OLD.transdate THEN jsonb_build_object('transdate', NEW.transdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.summarycode IS DISTINCT FROM OLD.summarycode THEN jsonb_build_object('summarycode', NEW.summarycode) ELSE '{}'::jsonb END
            || CASE WHEN NEW.refnum IS DISTINCT FROM OLD.refnum THEN jsonb_build_object('refnum', NEW.refnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.quantity IS DISTINCT FROM OLD.quantity THEN jsonb_build_object('quantity', NEW.quantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.qtyissued IS DISTINCT FROM OLD.qtyissued THEN jsonb_build_object('qtyissued', NEW.qtyissued) ELSE '{}'::jsonb END
            || CASE WHEN NEW.amount IS DISTINCT FROM OLD.amount THEN jsonb_build_object('amount', NEW.amount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.userid IS DISTINCT FROM OLD.userid THEN jsonb_build_object('userid', NEW.userid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dosageid IS DISTINCT FROM OLD.dosageid THEN jsonb_build_object('dosageid', NEW.dosageid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.doctorid IS DISTINCT FROM OLD.doctorid THEN jsonb_build_object('doctorid', NEW.doctorid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.locationid IS DISTINCT FROM OLD.locationid THEN jsonb_build_object('locationid', NEW.locationid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.revenueid IS DISTINCT FROM OLD.revenueid THEN jsonb_build_object('revenueid', NEW.revenueid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.roomid IS DISTINCT FROM OLD.roomid THEN jsonb_build_object('roomid', NEW.roomid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.shift IS DISTINCT FROM OLD.shift THEN jsonb_build_object('shift', NEW.shift) ELSE '{}'::jsonb END
            || CASE WHEN NEW.field17 IS DISTINCT FROM OLD.field17 THEN jsonb_build_object('field17', NEW.field17) ELSE '{}'::jsonb END
            || CASE WHEN NEW.field18 IS DISTINCT FROM OLD.field18 THEN jsonb_build_object('field18', NEW.field18) ELSE '{}'::jsonb END
            || CASE WHEN NEW.field19 IS DISTINCT FROM OLD.field19 THEN jsonb_build_object('field19', NEW.field19) ELSE '{}'::jsonb END
            || CASE WHEN NEW.field20 IS DISTINCT FROM OLD.field20 THEN jsonb_build_object('field20', NEW.field20) ELSE '{}'::jsonb END
            || CASE WHEN NEW.amounttext IS DISTINCT FROM OLD.amounttext THEN jsonb_build_object('amounttext', NEW.amounttext) ELSE '{}'::jsonb END
            || CASE WHEN NEW.field22 IS DISTINCT FROM OLD.field22 THEN jsonb_build_object('field22', NEW.field22) ELSE '{}'::jsonb END
            || CASE WHEN NEW.field23 IS DISTINCT FROM OLD.field23 THEN jsonb_build_object('field23', NEW.field23) ELSE '{}'::jsonb END
            || CASE WHEN NEW.field24 IS DISTINCT FROM OLD.field24 THEN jsonb_build_object('field24', NEW.field24) ELSE '{}'::jsonb END
            || CASE WHEN NEW.field25 IS DISTINCT FROM OLD.field25 THEN jsonb_build_object('field25', NEW.field25) ELSE '{}'::jsonb END
            || CASE WHEN NEW.field26 IS DISTINCT FROM OLD.field26 THEN jsonb_build_object('field26', NEW.field26) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hostid IS DISTINCT FROM OLD.hostid THEN jsonb_build_object('hostid', NEW.hostid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.lineid IS DISTINCT FROM OLD.lineid THEN jsonb_build_object('lineid', NEW.lineid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.login IS DISTINCT FROM OLD.login THEN jsonb_build_object('login', NEW.login) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, OLD.lineid, NULL, 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, w.lineid, NULL, 'INSERT', session_user, moment, txid_current(), NULL
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, e.lineid, NULL, 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_inventory_tbpharmachargepreview() IS 'pharmacy 7cec50b838a3d940a0d2c634f1ed27e2acae689c07aeb56d34b134018fc6ae59';
CREATE FUNCTION public.pharma_writers_inventory_tbpharmachargeprint() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.userid IS DISTINCT FROM OLD.userid THEN jsonb_build_object('userid', OLD.userid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.refnum IS DISTINCT FROM OLD.refnum THEN jsonb_build_object('refnum', OLD.refnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.description IS DISTINCT FROM OLD.description THEN jsonb_build_object('description', OLD.description) ELSE '{}'::jsonb END
            || CASE WHEN NEW.quantity IS DISTINCT FROM OLD.quantity THEN jsonb_build_object('quantity', OLD.quantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.amount IS DISTINCT FROM OLD.amount THEN jsonb_build_object('amount', OLD.amount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', OLD.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.itemid IS DISTINCT FROM OLD.itemid THEN jsonb_build_object('itemid', OLD.itemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dosage IS DISTINCT FROM OLD.dosage THEN jsonb_build_object('dosage', OLD.dosage) ELSE '{}'::jsonb END
            || CASE WHEN NEW.lineid IS DISTINCT FROM OLD.lineid THEN jsonb_build_object('lineid', OLD.lineid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.login IS DISTINCT FROM OLD.login THEN jsonb_build_object('login', OLD.login) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.userid IS DISTINCT FROM OLD.userid THEN jsonb_build_object('userid', NEW.userid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.refnum IS DISTINCT FROM OLD.refnum THEN jsonb_build_object('refnum', NEW.refnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.description IS DISTINCT FROM OLD.description THEN jsonb_build_object('description', NEW.description) ELSE '{}'::jsonb END
            || CASE WHEN NEW.quantity IS DISTINCT FROM OLD.quantity THEN jsonb_build_object('quantity', NEW.quantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.amount IS DISTINCT FROM OLD.amount THEN jsonb_build_object('amount', NEW.amount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', NEW.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.itemid IS DISTINCT FROM OLD.itemid THEN jsonb_build_object('itemid', NEW.itemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dosage IS DISTINCT FROM OLD.dosage THEN jsonb_build_object('dosage', NEW.dosage) ELSE '{}'::jsonb END
            || CASE WHEN NEW.lineid IS DISTINCT FROM OLD.lineid THEN jsonb_build_object('lineid', NEW.lineid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.login IS DISTINCT FROM OLD.login THEN jsonb_build_object('login', NEW.login) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, OLD.lineid, NULL, 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, w.lineid, NULL, 'INSERT', session_user, moment, txid_current(), NULL
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, e.lineid, NULL, 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_inventory_tbpharmachargeprint() IS 'pharmacy f5c6c1f0cee5035ab74024ff68fec03567da71abbc4289389886b881fbea7390';
CREATE FUNCTION public.pharma_writers_inventory_tbpharmacmprint() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.userid IS DISTINCT FROM OLD.userid THEN jsonb_build_object('userid', OLD.userid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.refnum IS DISTINCT FROM OLD.refnum THEN jsonb_build_object('refnum', OLD.refnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.description IS DISTINCT FROM OLD.description THEN jsonb_build_object('description', OLD.description) ELSE '{}'::jsonb END
            || CASE WHEN NEW.quantity IS DISTINCT FROM OLD.quantity THEN jsonb_build_object('quantity', OLD.quantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.amount IS DISTINCT FROM OLD.amount THEN jsonb_build_object('amount', OLD.amount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.chargeslip IS DISTINCT FROM OLD.chargeslip THEN jsonb_build_object('chargeslip', OLD.chargeslip) ELSE '{}'::jsonb END
            || CASE WHEN NEW.qtyissued IS DISTINCT FROM OLD.qtyissued THEN jsonb_build_object('qtyissued', OLD.qtyissued) ELSE '{}'::jsonb END
            || CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', OLD.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.lineid IS DISTINCT FROM OLD.lineid THEN jsonb_build_object('lineid', OLD.lineid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.login IS DISTINCT FROM OLD.login THEN jsonb_build_object('login', OLD.login) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.userid IS DISTINCT FROM OLD.userid THEN jsonb_build_object('userid', NEW.userid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.refnum IS DISTINCT FROM OLD.refnum THEN jsonb_build_object('refnum', NEW.refnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.description IS DISTINCT FROM OLD.description THEN jsonb_build_object('description', NEW.description) ELSE '{}'::jsonb END
            || CASE WHEN NEW.quantity IS DISTINCT FROM OLD.quantity THEN jsonb_build_object('quantity', NEW.quantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.amount IS DISTINCT FROM OLD.amount THEN jsonb_build_object('amount', NEW.amount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.chargeslip IS DISTINCT FROM OLD.chargeslip THEN jsonb_build_object('chargeslip', NEW.chargeslip) ELSE '{}'::jsonb END
            || CASE WHEN NEW.qtyissued IS DISTINCT FROM OLD.qtyissued THEN jsonb_build_object('qtyissued', NEW.qtyissued) ELSE '{}'::jsonb END
            || CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', NEW.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.lineid IS DISTINCT FROM OLD.lineid THEN jsonb_build_object('lineid', NEW.lineid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.login IS DISTINCT FROM OLD.login THEN jsonb_build_object('login', NEW.login) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, OLD.lineid, NULL, 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, w.lineid, NULL, 'INSERT', session_user, moment, txid_current(), NULL
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, e.lineid, NULL, 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_inventory_tbpharmacmprint() IS 'pharmacy 489270df941ff6d0fbaa7941a5f94598b1e7ba1897dbad0e474991625135600e';
CREATE FUNCTION public.pharma_writers_inventory_tbpharmaincomesummary() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.hostid IS DISTINCT FROM OLD.hostid THEN jsonb_build_object('hostid', OLD.hostid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.summarydate IS DISTINCT FROM OLD.summarydate THEN jsonb_build_object('summarydate', OLD.summarydate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.inpatientcharges IS DISTINCT FROM OLD.inpatientcharges THEN jsonb_build_object('inpatientcharges', OLD.inpatientcharges) ELSE '{}'::jsonb END
            || CASE WHEN NEW.chargereturns IS DISTINCT FROM OLD.chargereturns THEN jsonb_build_object('chargereturns', OLD.chargereturns) ELSE '{}'::jsonb END
            || CASE WHEN NEW.opdcharges IS DISTINCT FROM OLD.opdcharges THEN jsonb_build_object('opdcharges', OLD.opdcharges) ELSE '{}'::jsonb END
            || CASE WHEN NEW.cashsales IS DISTINCT FROM OLD.cashsales THEN jsonb_build_object('cashsales', OLD.cashsales) ELSE '{}'::jsonb END
            || CASE WHEN NEW.login IS DISTINCT FROM OLD.login THEN jsonb_build_object('login', OLD.login) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.hostid IS DISTINCT FROM OLD.hostid THEN jsonb_build_object('hostid', NEW.hostid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.summarydate IS DISTINCT FROM OLD.summarydate THEN jsonb_build_object('summarydate', NEW.summarydate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.inpatientcharges IS DISTINCT FROM OLD.inpatientcharges THEN jsonb_build_object('inpatientcharges', NEW.inpatientcharges) ELSE '{}'::jsonb END
            || CASE WHEN NEW.chargereturns IS DISTINCT FROM OLD.chargereturns THEN jsonb_build_object('chargereturns', NEW.chargereturns) ELSE '{}'::jsonb END
            || CASE WHEN NEW.opdcharges IS DISTINCT FROM OLD.opdcharges THEN jsonb_build_object('opdcharges', NEW.opdcharges) ELSE '{}'::jsonb END
            || CASE WHEN NEW.cashsales IS DISTINCT FROM OLD.cashsales THEN jsonb_build_object('cashsales', NEW.cashsales) ELSE '{}'::jsonb END
            || CASE WHEN NEW.login IS DISTINCT FROM OLD.login THEN jsonb_build_object('login', NEW.login) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, NULL, jsonb_build_object('login', OLD.login, 'hostid', OLD.hostid, 'summarydate', OLD.summarydate), 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, NULL, jsonb_build_object('login', w.login, 'hostid', w.hostid, 'summarydate', w.summarydate), 'INSERT', session_user, moment, txid_current(), NULL
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, NULL, jsonb_build_object('login', e.login, 'hostid', e.hostid, 'summarydate', e.summarydate), 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_inventory_tbpharmaincomesummary() IS 'pharmacy 76a5449002801c8c7c8c262f30f9af90195d123002aabb52a6bcb048b3235c96';
CREATE FUNCTION public.pharma_writers_inventory_tbpharmaoptions() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.communicationtimer IS DISTINCT FROM OLD.communicationtimer THEN jsonb_build_object('communicationtimer', OLD.communicationtimer) ELSE '{}'::jsonb END
            || CASE WHEN NEW.seniorcitizendiscount IS DISTINCT FROM OLD.seniorcitizendiscount THEN jsonb_build_object('seniorcitizendiscount', OLD.seniorcitizendiscount) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.communicationtimer IS DISTINCT FROM OLD.communicationtimer THEN jsonb_build_object('communicationtimer', NEW.communicationtimer) ELSE '{}'::jsonb END
            || CASE WHEN NEW.seniorcitizendiscount IS DISTINCT FROM OLD.seniorcitizendiscount THEN jsonb_build_object('seniorcitizendiscount', NEW.seniorcitizendiscount) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, NULL, NULL, 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, NULL, NULL, 'INSERT', session_user, moment, txid_current(), to_jsonb(w)
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, NULL, NULL, 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_inventory_tbpharmaoptions() IS 'pharmacy a450470f15814c75bc729776c7ed852514d5b19c9432856a63dcf77f1cae181b';
CREATE FUNCTION public.pharma_writers_inventory_tbpharmaseries() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.seriesid::text COLLATE "C" IS DISTINCT FROM OLD.seriesid::text COLLATE "C" THEN jsonb_build_object('seriesid', OLD.seriesid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.prefix IS DISTINCT FROM OLD.prefix THEN jsonb_build_object('prefix', OLD.prefix) ELSE '{}'::jsonb END
            || CASE WHEN NEW.nextnumber IS DISTINCT FROM OLD.nextnumber THEN jsonb_build_object('nextnumber', OLD.nextnumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.digits IS DISTINCT FROM OLD.digits THEN jsonb_build_object('digits', OLD.digits) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.seriesid::text COLLATE "C" IS DISTINCT FROM OLD.seriesid::text COLLATE "C" THEN jsonb_build_object('seriesid', NEW.seriesid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.prefix IS DISTINCT FROM OLD.prefix THEN jsonb_build_object('prefix', NEW.prefix) ELSE '{}'::jsonb END
            || CASE WHEN NEW.nextnumber IS DISTINCT FROM OLD.nextnumber THEN jsonb_build_object('nextnumber', NEW.nextnumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.digits IS DISTINCT FROM OLD.digits THEN jsonb_build_object('digits', NEW.digits) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, NULL, jsonb_build_object('seriesid', OLD.seriesid), 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, NULL, jsonb_build_object('seriesid', w.seriesid), 'INSERT', session_user, moment, txid_current(), NULL
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, NULL, jsonb_build_object('seriesid', e.seriesid), 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_inventory_tbpharmaseries() IS 'pharmacy 6bb74dc3f0e8efebf2a78bc4c60b08960c6932f1d71c00bf21e8e71c0dbca07e';
CREATE FUNCTION public.pharma_writers_patient_data_tbmaster() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.hospnum IS DISTINCT FROM OLD.hospnum THEN jsonb_build_object('hospnum', OLD.hospnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.lastname::text COLLATE "C" IS DISTINCT FROM OLD.lastname::text COLLATE "C" THEN jsonb_build_object('lastname', OLD.lastname) ELSE '{}'::jsonb END
            || CASE WHEN NEW.firstname::text COLLATE "C" IS DISTINCT FROM OLD.firstname::text COLLATE "C" THEN jsonb_build_object('firstname', OLD.firstname) ELSE '{}'::jsonb END
            || CASE WHEN NEW.middlename IS DISTINCT FROM OLD.middlename THEN jsonb_build_object('middlename', OLD.middlename) ELSE '{}'::jsonb END
            || CASE WHEN NEW.sex IS DISTINCT FROM OLD.sex THEN jsonb_build_object('sex', OLD.sex) ELSE '{}'::jsonb END
            || CASE WHEN NEW.birthdate IS DISTINCT FROM OLD.birthdate THEN jsonb_build_object('birthdate', OLD.birthdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.civilstatusid IS DISTINCT FROM OLD.civilstatusid THEN jsonb_build_object('civilstatusid', OLD.civilstatusid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.housestreet IS DISTINCT FROM OLD.housestreet THEN jsonb_build_object('housestreet', OLD.housestreet) ELSE '{}'::jsonb END
            || CASE WHEN NEW.barangay IS DISTINCT FROM OLD.barangay THEN jsonb_build_object('barangay', OLD.barangay) ELSE '{}'::jsonb END
            || CASE WHEN NEW.address IS DISTINCT FROM OLD.address THEN jsonb_build_object('address', OLD.address) ELSE '{}'::jsonb END
            || CASE WHEN NEW.zipcode IS DISTINCT FROM OLD.zipcode THEN jsonb_build_object('zipcode', OLD.zipcode) ELSE '{}'::jsonb END
            || CASE WHEN NEW.telno IS DISTINCT FROM OLD.telno THEN jsonb_build_object('telno', OLD.telno) ELSE '{}'::jsonb END
            || CASE WHEN NEW.masteraccountcode IS DISTINCT FROM OLD.masteraccountcode THEN jsonb_build_object('masteraccountcode', OLD.masteraccountcode) ELSE '{}'::jsonb END
            || CASE WHEN NEW.seniorcitizenid IS DISTINCT FROM OLD.seniorcitizenid THEN jsonb_build_object('seniorcitizenid', OLD.seniorcitizenid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.scbookletnumber IS DISTINCT FROM OLD.scbookletnumber THEN jsonb_build_object('scbookletnumber', OLD.scbookletnumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.employeeid IS DISTINCT FROM OLD.employeeid THEN jsonb_build_object('employeeid', OLD.employeeid) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.hospnum IS DISTINCT FROM OLD.hospnum THEN jsonb_build_object('hospnum', NEW.hospnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.lastname::text COLLATE "C" IS DISTINCT FROM OLD.lastname::text COLLATE "C" THEN jsonb_build_object('lastname', NEW.lastname) ELSE '{}'::jsonb END
            || CASE WHEN NEW.firstname::text COLLATE "C" IS DISTINCT FROM OLD.firstname::text COLLATE "C" THEN jsonb_build_object('firstname', NEW.firstname) ELSE '{}'::jsonb END
            || CASE WHEN NEW.middlename IS DISTINCT FROM OLD.middlename THEN jsonb_build_object('middlename', NEW.middlename) ELSE '{}'::jsonb END
            || CASE WHEN NEW.sex IS DISTINCT FROM OLD.sex THEN jsonb_build_object('sex', NEW.sex) ELSE '{}'::jsonb END
            || CASE WHEN NEW.birthdate IS DISTINCT FROM OLD.birthdate THEN jsonb_build_object('birthdate', NEW.birthdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.civilstatusid IS DISTINCT FROM OLD.civilstatusid THEN jsonb_build_object('civilstatusid', NEW.civilstatusid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.housestreet IS DISTINCT FROM OLD.housestreet THEN jsonb_build_object('housestreet', NEW.housestreet) ELSE '{}'::jsonb END
            || CASE WHEN NEW.barangay IS DISTINCT FROM OLD.barangay THEN jsonb_build_object('barangay', NEW.barangay) ELSE '{}'::jsonb END
            || CASE WHEN NEW.address IS DISTINCT FROM OLD.address THEN jsonb_build_object('address', NEW.address) ELSE '{}'::jsonb END
            || CASE WHEN NEW.zipcode IS DISTINCT FROM OLD.zipcode THEN jsonb_build_object('zipcode', NEW.zipcode) ELSE '{}'::jsonb END
            || CASE WHEN NEW.telno IS DISTINCT FROM OLD.telno THEN jsonb_build_object('telno', NEW.telno) ELSE '{}'::jsonb END
            || CASE WHEN NEW.masteraccountcode IS DISTINCT FROM OLD.masteraccountcode THEN jsonb_build_object('masteraccountcode', NEW.masteraccountcode) ELSE '{}'::jsonb END
            || CASE WHEN NEW.seniorcitizenid IS DISTINCT FROM OLD.seniorcitizenid THEN jsonb_build_object('seniorcitizenid', NEW.seniorcitizenid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.scbookletnumber IS DISTINCT FROM OLD.scbookletnumber THEN jsonb_build_object('scbookletnumber', NEW.scbookletnumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.employeeid IS DISTINCT FROM OLD.employeeid THEN jsonb_build_object('employeeid', NEW.employeeid) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, NULL, jsonb_build_object('hospnum', OLD.hospnum), 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, NULL, jsonb_build_object('hospnum', w.hospnum), 'INSERT', session_user, moment, txid_current(), NULL
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, NULL, jsonb_build_object('hospnum', e.hospnum), 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_patient_data_tbmaster() IS 'pharmacy db9871b7db094399e54f73deebe9c6ab9d0b16203a25c5b2e29cb95cb2015686';
CREATE FUNCTION public.pharma_writers_patient_data_tbopdnumber() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.lastnumber IS DISTINCT FROM OLD.lastnumber THEN jsonb_build_object('lastnumber', OLD.lastnumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.suffix IS DISTINCT FROM OLD.suffix THEN jsonb_build_object('suffix', OLD.suffix) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.lastnumber IS DISTINCT FROM OLD.lastnumber THEN jsonb_build_object('lastnumber', NEW.lastnumber) ELSE '{}'::jsonb END
            || CASE WHEN NEW.suffix IS DISTINCT FROM OLD.suffix THEN jsonb_build_object('suffix', NEW.suffix) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, NULL, NULL, 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, NULL, NULL, 'INSERT', session_user, moment, txid_current(), to_jsonb(w)
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, NULL, NULL, 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_patient_data_tbopdnumber() IS 'pharmacy 6c0aee48c34c737f1e7cb902e9ee4d6f6b018155c27487204f43a7deaafc2a85';
CREATE FUNCTION public.pharma_writers_patient_data_tboutpatient() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', OLD.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hospnum IS DISTINCT FROM OLD.hospnum THEN jsonb_build_object('hospnum', OLD.hospnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.admdate IS DISTINCT FROM OLD.admdate THEN jsonb_build_object('admdate', OLD.admdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.stationid IS DISTINCT FROM OLD.stationid THEN jsonb_build_object('stationid', OLD.stationid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.doctorid IS DISTINCT FROM OLD.doctorid THEN jsonb_build_object('doctorid', OLD.doctorid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.accountnum IS DISTINCT FROM OLD.accountnum THEN jsonb_build_object('accountnum', OLD.accountnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.age IS DISTINCT FROM OLD.age THEN jsonb_build_object('age', OLD.age) ELSE '{}'::jsonb END
            || CASE WHEN NEW.patienttype IS DISTINCT FROM OLD.patienttype THEN jsonb_build_object('patienttype', OLD.patienttype) ELSE '{}'::jsonb END
            || CASE WHEN NEW.seniorcitizen IS DISTINCT FROM OLD.seniorcitizen THEN jsonb_build_object('seniorcitizen', OLD.seniorcitizen) ELSE '{}'::jsonb END
            || CASE WHEN NEW.pharmaseniordiscounted IS DISTINCT FROM OLD.pharmaseniordiscounted THEN jsonb_build_object('pharmaseniordiscounted', OLD.pharmaseniordiscounted) ELSE '{}'::jsonb END
            || CASE WHEN NEW.billingdate IS DISTINCT FROM OLD.billingdate THEN jsonb_build_object('billingdate', OLD.billingdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.latecharges IS DISTINCT FROM OLD.latecharges THEN jsonb_build_object('latecharges', OLD.latecharges) ELSE '{}'::jsonb END
            || CASE WHEN NEW.rxmark IS DISTINCT FROM OLD.rxmark THEN jsonb_build_object('rxmark', OLD.rxmark) ELSE '{}'::jsonb END
            || CASE WHEN NEW.complaint IS DISTINCT FROM OLD.complaint THEN jsonb_build_object('complaint', OLD.complaint) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', NEW.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hospnum IS DISTINCT FROM OLD.hospnum THEN jsonb_build_object('hospnum', NEW.hospnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.admdate IS DISTINCT FROM OLD.admdate THEN jsonb_build_object('admdate', NEW.admdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.stationid IS DISTINCT FROM OLD.stationid THEN jsonb_build_object('stationid', NEW.stationid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.doctorid IS DISTINCT FROM OLD.doctorid THEN jsonb_build_object('doctorid', NEW.doctorid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.accountnum IS DISTINCT FROM OLD.accountnum THEN jsonb_build_object('accountnum', NEW.accountnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.age IS DISTINCT FROM OLD.age THEN jsonb_build_object('age', NEW.age) ELSE '{}'::jsonb END
            || CASE WHEN NEW.patienttype IS DISTINCT FROM OLD.patienttype THEN jsonb_build_object('patienttype', NEW.patienttype) ELSE '{}'::jsonb END
            || CASE WHEN NEW.seniorcitizen IS DISTINCT FROM OLD.seniorcitizen THEN jsonb_build_object('seniorcitizen', NEW.seniorcitizen) ELSE '{}'::jsonb END
            || CASE WHEN NEW.pharmaseniordiscounted IS DISTINCT FROM OLD.pharmaseniordiscounted THEN jsonb_build_object('pharmaseniordiscounted', NEW.pharmaseniordiscounted) ELSE '{}'::jsonb END
            || CASE WHEN NEW.billingdate IS DISTINCT FROM OLD.billingdate THEN jsonb_build_object('billingdate', NEW.billingdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.latecharges IS DISTINCT FROM OLD.latecharges THEN jsonb_build_object('latecharges', NEW.latecharges) ELSE '{}'::jsonb END
            || CASE WHEN NEW.rxmark IS DISTINCT FROM OLD.rxmark THEN jsonb_build_object('rxmark', NEW.rxmark) ELSE '{}'::jsonb END
            || CASE WHEN NEW.complaint IS DISTINCT FROM OLD.complaint THEN jsonb_build_object('complaint', NEW.complaint) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, NULL, jsonb_build_object('idnum', OLD.idnum), 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, NULL, jsonb_build_object('idnum', w.idnum), 'INSERT', session_user, moment, txid_current(), NULL
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, NULL, jsonb_build_object('idnum', e.idnum), 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_patient_data_tboutpatient() IS 'pharmacy fa10aeb1ef6e42e1690e737ceca3aa6cbb1ab6a86a01cbd09a6427ea1c4811c5';
CREATE FUNCTION public.pharma_writers_patient_data_tbpatient() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', OLD.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hospnum IS DISTINCT FROM OLD.hospnum THEN jsonb_build_object('hospnum', OLD.hospnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.admdate IS DISTINCT FROM OLD.admdate THEN jsonb_build_object('admdate', OLD.admdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.roomid IS DISTINCT FROM OLD.roomid THEN jsonb_build_object('roomid', OLD.roomid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.stationid IS DISTINCT FROM OLD.stationid THEN jsonb_build_object('stationid', OLD.stationid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.doctorid IS DISTINCT FROM OLD.doctorid THEN jsonb_build_object('doctorid', OLD.doctorid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.accountnum IS DISTINCT FROM OLD.accountnum THEN jsonb_build_object('accountnum', OLD.accountnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.age IS DISTINCT FROM OLD.age THEN jsonb_build_object('age', OLD.age) ELSE '{}'::jsonb END
            || CASE WHEN NEW.seniorcitizen IS DISTINCT FROM OLD.seniorcitizen THEN jsonb_build_object('seniorcitizen', OLD.seniorcitizen) ELSE '{}'::jsonb END
            || CASE WHEN NEW.pharmaseniordiscounted IS DISTINCT FROM OLD.pharmaseniordiscounted THEN jsonb_build_object('pharmaseniordiscounted', OLD.pharmaseniordiscounted) ELSE '{}'::jsonb END
            || CASE WHEN NEW.billingdate IS DISTINCT FROM OLD.billingdate THEN jsonb_build_object('billingdate', OLD.billingdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.latecharges IS DISTINCT FROM OLD.latecharges THEN jsonb_build_object('latecharges', OLD.latecharges) ELSE '{}'::jsonb END
            || CASE WHEN NEW.cashbasis IS DISTINCT FROM OLD.cashbasis THEN jsonb_build_object('cashbasis', OLD.cashbasis) ELSE '{}'::jsonb END
            || CASE WHEN NEW.packageid IS DISTINCT FROM OLD.packageid THEN jsonb_build_object('packageid', OLD.packageid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.rxmark IS DISTINCT FROM OLD.rxmark THEN jsonb_build_object('rxmark', OLD.rxmark) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dischargedate IS DISTINCT FROM OLD.dischargedate THEN jsonb_build_object('dischargedate', OLD.dischargedate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.diagnosis IS DISTINCT FROM OLD.diagnosis THEN jsonb_build_object('diagnosis', OLD.diagnosis) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', NEW.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hospnum IS DISTINCT FROM OLD.hospnum THEN jsonb_build_object('hospnum', NEW.hospnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.admdate IS DISTINCT FROM OLD.admdate THEN jsonb_build_object('admdate', NEW.admdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.roomid IS DISTINCT FROM OLD.roomid THEN jsonb_build_object('roomid', NEW.roomid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.stationid IS DISTINCT FROM OLD.stationid THEN jsonb_build_object('stationid', NEW.stationid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.doctorid IS DISTINCT FROM OLD.doctorid THEN jsonb_build_object('doctorid', NEW.doctorid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.accountnum IS DISTINCT FROM OLD.accountnum THEN jsonb_build_object('accountnum', NEW.accountnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.age IS DISTINCT FROM OLD.age THEN jsonb_build_object('age', NEW.age) ELSE '{}'::jsonb END
            || CASE WHEN NEW.seniorcitizen IS DISTINCT FROM OLD.seniorcitizen THEN jsonb_build_object('seniorcitizen', NEW.seniorcitizen) ELSE '{}'::jsonb END
            || CASE WHEN NEW.pharmaseniordiscounted IS DISTINCT FROM OLD.pharmaseniordiscounted THEN jsonb_build_object('pharmaseniordiscounted', NEW.pharmaseniordiscounted) ELSE '{}'::jsonb END
            || CASE WHEN NEW.billingdate IS DISTINCT FROM OLD.billingdate THEN jsonb_build_object('billingdate', NEW.billingdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.latecharges IS DISTINCT FROM OLD.latecharges THEN jsonb_build_object('latecharges', NEW.latecharges) ELSE '{}'::jsonb END
            || CASE WHEN NEW.cashbasis IS DISTINCT FROM OLD.cashbasis THEN jsonb_build_object('cashbasis', NEW.cashbasis) ELSE '{}'::jsonb END
            || CASE WHEN NEW.packageid IS DISTINCT FROM OLD.packageid THEN jsonb_build_object('packageid', NEW.packageid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.rxmark IS DISTINCT FROM OLD.rxmark THEN jsonb_build_object('rxmark', NEW.rxmark) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dischargedate IS DISTINCT FROM OLD.dischargedate THEN jsonb_build_object('dischargedate', NEW.dischargedate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.diagnosis IS DISTINCT FROM OLD.diagnosis THEN jsonb_build_object('diagnosis', NEW.diagnosis) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, NULL, jsonb_build_object('idnum', OLD.idnum), 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, NULL, jsonb_build_object('idnum', w.idnum), 'INSERT', session_user, moment, txid_current(), NULL
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, NULL, jsonb_build_object('idnum', e.idnum), 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_patient_data_tbpatient() IS 'pharmacy 1ea0b266ad4b9949becb18aa360a349e078460584f66ba728e4415a791b00974';
CREATE FUNCTION public.pharma_writers_patient_data_tbpatient2() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', OLD.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.patientsmed IS DISTINCT FROM OLD.patientsmed THEN jsonb_build_object('patientsmed', OLD.patientsmed) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', NEW.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.patientsmed IS DISTINCT FROM OLD.patientsmed THEN jsonb_build_object('patientsmed', NEW.patientsmed) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, NULL, jsonb_build_object('idnum', OLD.idnum), 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, NULL, jsonb_build_object('idnum', w.idnum), 'INSERT', session_user, moment, txid_current(), NULL
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, NULL, jsonb_build_object('idnum', e.idnum), 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_patient_data_tbpatient2() IS 'pharmacy c5ffebfe7c32c9e480d9d0b44a56aa5630d0efb7d5c8848c42355b10a176f7b5';
CREATE FUNCTION public.pharma_writers_station_tbnursecommunicationfile() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.requestnum IS DISTINCT FROM OLD.requestnum THEN jsonb_build_object('requestnum', OLD.requestnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', OLD.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hospnum IS DISTINCT FROM OLD.hospnum THEN jsonb_build_object('hospnum', OLD.hospnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.patienttype IS DISTINCT FROM OLD.patienttype THEN jsonb_build_object('patienttype', OLD.patienttype) ELSE '{}'::jsonb END
            || CASE WHEN NEW.itemid IS DISTINCT FROM OLD.itemid THEN jsonb_build_object('itemid', OLD.itemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.isgeneric IS DISTINCT FROM OLD.isgeneric THEN jsonb_build_object('isgeneric', OLD.isgeneric) ELSE '{}'::jsonb END
            || CASE WHEN NEW.quantity IS DISTINCT FROM OLD.quantity THEN jsonb_build_object('quantity', OLD.quantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dosageid IS DISTINCT FROM OLD.dosageid THEN jsonb_build_object('dosageid', OLD.dosageid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.doctorid IS DISTINCT FROM OLD.doctorid THEN jsonb_build_object('doctorid', OLD.doctorid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.stationid IS DISTINCT FROM OLD.stationid THEN jsonb_build_object('stationid', OLD.stationid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.revenueid IS DISTINCT FROM OLD.revenueid THEN jsonb_build_object('revenueid', OLD.revenueid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.recordstatus IS DISTINCT FROM OLD.recordstatus THEN jsonb_build_object('recordstatus', OLD.recordstatus) ELSE '{}'::jsonb END
            || CASE WHEN NEW.requestdate IS DISTINCT FROM OLD.requestdate THEN jsonb_build_object('requestdate', OLD.requestdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.userid IS DISTINCT FROM OLD.userid THEN jsonb_build_object('userid', OLD.userid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.remarks IS DISTINCT FROM OLD.remarks THEN jsonb_build_object('remarks', OLD.remarks) ELSE '{}'::jsonb END
            || CASE WHEN NEW.amount IS DISTINCT FROM OLD.amount THEN jsonb_build_object('amount', OLD.amount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.referencenum IS DISTINCT FROM OLD.referencenum THEN jsonb_build_object('referencenum', OLD.referencenum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.issueddate IS DISTINCT FROM OLD.issueddate THEN jsonb_build_object('issueddate', OLD.issueddate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.issuedby IS DISTINCT FROM OLD.issuedby THEN jsonb_build_object('issuedby', OLD.issuedby) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.requestnum IS DISTINCT FROM OLD.requestnum THEN jsonb_build_object('requestnum', NEW.requestnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', NEW.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.hospnum IS DISTINCT FROM OLD.hospnum THEN jsonb_build_object('hospnum', NEW.hospnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.patienttype IS DISTINCT FROM OLD.patienttype THEN jsonb_build_object('patienttype', NEW.patienttype) ELSE '{}'::jsonb END
            || CASE WHEN NEW.itemid IS DISTINCT FROM OLD.itemid THEN jsonb_build_object('itemid', NEW.itemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.isgeneric IS DISTINCT FROM OLD.isgeneric THEN jsonb_build_object('isgeneric', NEW.isgeneric) ELSE '{}'::jsonb END
            || CASE WHEN NEW.quantity IS DISTINCT FROM OLD.quantity THEN jsonb_build_object('quantity', NEW.quantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dosageid IS DISTINCT FROM OLD.dosageid THEN jsonb_build_object('dosageid', NEW.dosageid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.doctorid IS DISTINCT FROM OLD.doctorid THEN jsonb_build_object('doctorid', NEW.doctorid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.stationid IS DISTINCT FROM OLD.stationid THEN jsonb_build_object('stationid', NEW.stationid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.revenueid IS DISTINCT FROM OLD.revenueid THEN jsonb_build_object('revenueid', NEW.revenueid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.recordstatus IS DISTINCT FROM OLD.recordstatus THEN jsonb_build_object('recordstatus', NEW.recordstatus) ELSE '{}'::jsonb END
            || CASE WHEN NEW.requestdate IS DISTINCT FROM OLD.requestdate THEN jsonb_build_object('requestdate', NEW.requestdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.userid IS DISTINCT FROM OLD.userid THEN jsonb_build_object('userid', NEW.userid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.remarks IS DISTINCT FROM OLD.remarks THEN jsonb_build_object('remarks', NEW.remarks) ELSE '{}'::jsonb END
            || CASE WHEN NEW.amount IS DISTINCT FROM OLD.amount THEN jsonb_build_object('amount', NEW.amount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.referencenum IS DISTINCT FROM OLD.referencenum THEN jsonb_build_object('referencenum', NEW.referencenum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.issueddate IS DISTINCT FROM OLD.issueddate THEN jsonb_build_object('issueddate', NEW.issueddate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.issuedby IS DISTINCT FROM OLD.issuedby THEN jsonb_build_object('issuedby', NEW.issuedby) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, OLD.requestnum, NULL, 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, w.requestnum, NULL, 'INSERT', session_user, moment, txid_current(), NULL
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, e.requestnum, NULL, 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_station_tbnursecommunicationfile() IS 'pharmacy b590fbb0bd56d3bc6e0ae684e1127c9ddb7fce53ae26874f8c05296bb03f01a9';
CREATE FUNCTION public.pharma_writers_station_tbnurseunitdose() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'public', 'pg_temp'
    AS $$
DECLARE
    moment text;
    was jsonb;
    became jsonb;
BEGIN
    IF session_user = current_user THEN
        RETURN NULL;
    END IF;
    moment := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS');
    IF TG_OP = 'UPDATE' THEN
        was := CASE WHEN NEW.unitdoseid IS DISTINCT FROM OLD.unitdoseid THEN jsonb_build_object('unitdoseid', OLD.unitdoseid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', OLD.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.itemid IS DISTINCT FROM OLD.itemid THEN jsonb_build_object('itemid', OLD.itemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dosageid IS DISTINCT FROM OLD.dosageid THEN jsonb_build_object('dosageid', OLD.dosageid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.quantity IS DISTINCT FROM OLD.quantity THEN jsonb_build_object('quantity', OLD.quantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.amount IS DISTINCT FROM OLD.amount THEN jsonb_build_object('amount', OLD.amount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.remark IS DISTINCT FROM OLD.remark THEN jsonb_build_object('remark', OLD.remark) ELSE '{}'::jsonb END
            || CASE WHEN NEW.doctorid IS DISTINCT FROM OLD.doctorid THEN jsonb_build_object('doctorid', OLD.doctorid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.stationid IS DISTINCT FROM OLD.stationid THEN jsonb_build_object('stationid', OLD.stationid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.startdate IS DISTINCT FROM OLD.startdate THEN jsonb_build_object('startdate', OLD.startdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.recordstatus IS DISTINCT FROM OLD.recordstatus THEN jsonb_build_object('recordstatus', OLD.recordstatus) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dateissued IS DISTINCT FROM OLD.dateissued THEN jsonb_build_object('dateissued', OLD.dateissued) ELSE '{}'::jsonb END
            || CASE WHEN NEW.issuedby IS DISTINCT FROM OLD.issuedby THEN jsonb_build_object('issuedby', OLD.issuedby) ELSE '{}'::jsonb END
            || CASE WHEN NEW.discontinuedby IS DISTINCT FROM OLD.discontinuedby THEN jsonb_build_object('discontinuedby', OLD.discontinuedby) ELSE '{}'::jsonb END
            || CASE WHEN NEW.discontinueddate IS DISTINCT FROM OLD.discontinueddate THEN jsonb_build_object('discontinueddate', OLD.discontinueddate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.pharmadiscontinuedby IS DISTINCT FROM OLD.pharmadiscontinuedby THEN jsonb_build_object('pharmadiscontinuedby', OLD.pharmadiscontinuedby) ELSE '{}'::jsonb END
            || CASE WHEN NEW.pharmadiscontinueddate IS DISTINCT FROM OLD.pharmadiscontinueddate THEN jsonb_build_object('pharmadiscontinueddate', OLD.pharmadiscontinueddate) ELSE '{}'::jsonb END;
        IF was = '{}' THEN
            RETURN NULL;
        END IF;
        became := CASE WHEN NEW.unitdoseid IS DISTINCT FROM OLD.unitdoseid THEN jsonb_build_object('unitdoseid', NEW.unitdoseid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.idnum IS DISTINCT FROM OLD.idnum THEN jsonb_build_object('idnum', NEW.idnum) ELSE '{}'::jsonb END
            || CASE WHEN NEW.itemid IS DISTINCT FROM OLD.itemid THEN jsonb_build_object('itemid', NEW.itemid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dosageid IS DISTINCT FROM OLD.dosageid THEN jsonb_build_object('dosageid', NEW.dosageid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.quantity IS DISTINCT FROM OLD.quantity THEN jsonb_build_object('quantity', NEW.quantity) ELSE '{}'::jsonb END
            || CASE WHEN NEW.amount IS DISTINCT FROM OLD.amount THEN jsonb_build_object('amount', NEW.amount) ELSE '{}'::jsonb END
            || CASE WHEN NEW.remark IS DISTINCT FROM OLD.remark THEN jsonb_build_object('remark', NEW.remark) ELSE '{}'::jsonb END
            || CASE WHEN NEW.doctorid IS DISTINCT FROM OLD.doctorid THEN jsonb_build_object('doctorid', NEW.doctorid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.stationid IS DISTINCT FROM OLD.stationid THEN jsonb_build_object('stationid', NEW.stationid) ELSE '{}'::jsonb END
            || CASE WHEN NEW.startdate IS DISTINCT FROM OLD.startdate THEN jsonb_build_object('startdate', NEW.startdate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.recordstatus IS DISTINCT FROM OLD.recordstatus THEN jsonb_build_object('recordstatus', NEW.recordstatus) ELSE '{}'::jsonb END
            || CASE WHEN NEW.dateissued IS DISTINCT FROM OLD.dateissued THEN jsonb_build_object('dateissued', NEW.dateissued) ELSE '{}'::jsonb END
            || CASE WHEN NEW.issuedby IS DISTINCT FROM OLD.issuedby THEN jsonb_build_object('issuedby', NEW.issuedby) ELSE '{}'::jsonb END
            || CASE WHEN NEW.discontinuedby IS DISTINCT FROM OLD.discontinuedby THEN jsonb_build_object('discontinuedby', NEW.discontinuedby) ELSE '{}'::jsonb END
            || CASE WHEN NEW.discontinueddate IS DISTINCT FROM OLD.discontinueddate THEN jsonb_build_object('discontinueddate', NEW.discontinueddate) ELSE '{}'::jsonb END
            || CASE WHEN NEW.pharmadiscontinuedby IS DISTINCT FROM OLD.pharmadiscontinuedby THEN jsonb_build_object('pharmadiscontinuedby', NEW.pharmadiscontinuedby) ELSE '{}'::jsonb END
            || CASE WHEN NEW.pharmadiscontinueddate IS DISTINCT FROM OLD.pharmadiscontinueddate THEN jsonb_build_object('pharmadiscontinueddate', NEW.pharmadiscontinueddate) ELSE '{}'::jsonb END;
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier, Later)
        VALUES (TG_TABLE_NAME, OLD.unitdoseid, NULL, 'UPDATE', session_user, moment, txid_current(), was, became);
    ELSIF TG_OP = 'INSERT' THEN
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Later)
        SELECT TG_TABLE_NAME, w.unitdoseid, NULL, 'INSERT', session_user, moment, txid_current(), NULL
        FROM written w;
    ELSE
        INSERT INTO inventory.tblinewriters (TableName, LineID, LineKey, Action, LogIn,
                                             WrittenAt, TransactionID, Earlier)
        SELECT TG_TABLE_NAME, e.unitdoseid, NULL, 'DELETE', session_user, moment, txid_current(), to_jsonb(e)
        FROM earlier e;
    END IF;
    RETURN NULL;
END $$;
COMMENT ON FUNCTION public.pharma_writers_station_tbnurseunitdose() IS 'pharmacy 702ab45ccbe8c731bf70dfe7282291cbe087b3a3819022bd14994ff3a26ae6bd';
SET default_tablespace = '';
SET default_table_access_method = heap;
CREATE TABLE billing.tbassessmentnum (
    assessmentnum bigint NOT NULL
);
CREATE TABLE billing.tbcashcommunication (
    cashcommid bigint NOT NULL,
    refnum text NOT NULL COLLATE pg_catalog."C",
    idnum text COLLATE pg_catalog."C",
    hospnum text COLLATE pg_catalog."C",
    patientname public.citext COLLATE pg_catalog."C",
    roomid text COLLATE pg_catalog."C",
    stationid text COLLATE pg_catalog."C",
    itemid text COLLATE pg_catalog."C",
    description text COLLATE pg_catalog."C",
    quantity double precision,
    unitprice numeric(12,2),
    discount numeric(12,2),
    amount numeric(12,2),
    dosageid text COLLATE pg_catalog."C",
    doctorid text COLLATE pg_catalog."C",
    doctorname text COLLATE pg_catalog."C",
    rxnumber text COLLATE pg_catalog."C",
    lotnumber text COLLATE pg_catalog."C",
    s2number text COLLATE pg_catalog."C",
    completionstatus text COLLATE pg_catalog."C",
    requestnum text COLLATE pg_catalog."C",
    revenueid text DEFAULT 'PH'::text NOT NULL COLLATE pg_catalog."C",
    userid text COLLATE pg_catalog."C",
    transdate text COLLATE pg_catalog."C",
    ornumber text COLLATE pg_catalog."C",
    paiddate text COLLATE pg_catalog."C",
    recordstatus text COLLATE pg_catalog."C"
);
ALTER TABLE billing.tbcashcommunication ALTER COLUMN cashcommid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME billing.tbcashcommunication_cashcommid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);
CREATE TABLE billing.tbclearance (
    idnum text NOT NULL COLLATE pg_catalog."C",
    revenueid text NOT NULL COLLATE pg_catalog."C",
    userid text COLLATE pg_catalog."C",
    cleardate text COLLATE pg_catalog."C",
    clearremarks text COLLATE pg_catalog."C"
);
CREATE TABLE billing.tbparsdocument (
    refnum text NOT NULL COLLATE pg_catalog."C",
    idnum text COLLATE pg_catalog."C",
    documenttype text COLLATE pg_catalog."C",
    documentdate text COLLATE pg_catalog."C",
    amount numeric(12,2),
    userid text COLLATE pg_catalog."C"
);
CREATE TABLE billing.tbschemaversion (
    version bigint NOT NULL
);
CREATE TABLE build_file.tbcocompany (
    accountnum text NOT NULL COLLATE pg_catalog."C",
    company text NOT NULL COLLATE pg_catalog."C",
    class text COLLATE pg_catalog."C",
    address text COLLATE pg_catalog."C",
    status text DEFAULT 'A'::text NOT NULL COLLATE pg_catalog."C",
    dateemployed text COLLATE pg_catalog."C"
);
CREATE TABLE build_file.tbcodoctor (
    doctorid text NOT NULL COLLATE pg_catalog."C",
    lastname public.citext COLLATE pg_catalog."C",
    firstname text COLLATE pg_catalog."C",
    middlename text COLLATE pg_catalog."C",
    specialization text COLLATE pg_catalog."C",
    s2number text COLLATE pg_catalog."C",
    status text DEFAULT 'A'::text NOT NULL COLLATE pg_catalog."C"
);
CREATE TABLE build_file.tbcodosage (
    dosageid public.citext NOT NULL COLLATE pg_catalog."C",
    dosage text COLLATE pg_catalog."C",
    frequency bigint
);
CREATE TABLE build_file.tbcoexecutivepackage (
    packageid text NOT NULL COLLATE pg_catalog."C",
    package text NOT NULL COLLATE pg_catalog."C",
    amount numeric(12,2)
);
CREATE TABLE build_file.tbcoroom (
    roomid text NOT NULL COLLATE pg_catalog."C",
    stationid text NOT NULL COLLATE pg_catalog."C",
    roomclass text COLLATE pg_catalog."C",
    roomrate numeric(12,2)
);
CREATE TABLE build_file.tbcostation (
    stationid text NOT NULL COLLATE pg_catalog."C",
    station text NOT NULL COLLATE pg_catalog."C",
    isward bigint DEFAULT 1 NOT NULL
);
CREATE TABLE build_file.tbschemaversion (
    version bigint NOT NULL
);
CREATE TABLE inventory.tbforgeneric (
    genericid bigint NOT NULL,
    genericname public.citext NOT NULL COLLATE pg_catalog."C",
    status text DEFAULT '0'::text NOT NULL COLLATE pg_catalog."C"
);
ALTER TABLE inventory.tbforgeneric ALTER COLUMN genericid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbforgeneric_genericid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);
CREATE TABLE inventory.tbinvadjustment (
    adjustmentid bigint NOT NULL,
    adjustmentdate text COLLATE pg_catalog."C",
    itemid public.citext COLLATE pg_catalog."C",
    locationid text COLLATE pg_catalog."C",
    quantity double precision DEFAULT 0 NOT NULL,
    userid text COLLATE pg_catalog."C",
    purpose public.citext COLLATE pg_catalog."C"
);
ALTER TABLE inventory.tbinvadjustment ALTER COLUMN adjustmentid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbinvadjustment_adjustmentid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);
CREATE TABLE inventory.tbinvclassification (
    itemclassificationid public.citext NOT NULL COLLATE pg_catalog."C",
    itemclassificationname text NOT NULL COLLATE pg_catalog."C"
);
CREATE TABLE inventory.tbinvent (
    itemid public.citext NOT NULL COLLATE pg_catalog."C",
    locationid text NOT NULL COLLATE pg_catalog."C",
    stockonhand double precision DEFAULT 0 NOT NULL,
    criticallevel double precision DEFAULT 0 NOT NULL,
    reorderquantity double precision DEFAULT 0 NOT NULL,
    sellingpricein numeric(12,2) DEFAULT 0 NOT NULL,
    sellingpriceout numeric(12,2) DEFAULT 0 NOT NULL,
    unitcost double precision DEFAULT 0 NOT NULL,
    itemstatus text DEFAULT '0'::text NOT NULL COLLATE pg_catalog."C"
);
CREATE TABLE inventory.tbinvgrouptype (
    groupcode bigint NOT NULL,
    groupdescription public.citext COLLATE pg_catalog."C",
    status text COLLATE pg_catalog."C"
);
ALTER TABLE inventory.tbinvgrouptype ALTER COLUMN groupcode ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbinvgrouptype_groupcode_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);
CREATE TABLE inventory.tbinvlocation (
    locationid text NOT NULL COLLATE pg_catalog."C",
    location text NOT NULL COLLATE pg_catalog."C",
    pdeareport bigint DEFAULT 0 NOT NULL
);
CREATE TABLE inventory.tbinvmaster (
    itemid public.citext NOT NULL COLLATE pg_catalog."C",
    itemname public.citext NOT NULL COLLATE pg_catalog."C",
    itemdesc text COLLATE pg_catalog."C",
    genericid bigint,
    itemclassificationid text COLLATE pg_catalog."C",
    unitofmeasure text COLLATE pg_catalog."C",
    barcode text COLLATE pg_catalog."C",
    itemstatus text DEFAULT '0'::text NOT NULL COLLATE pg_catalog."C",
    isseniordiscounted bigint DEFAULT 1 NOT NULL,
    discounted bigint DEFAULT 1 NOT NULL,
    pdea bigint DEFAULT 0 NOT NULL,
    labelperunit bigint DEFAULT 0 NOT NULL,
    itemtype text DEFAULT 'D'::text NOT NULL COLLATE pg_catalog."C",
    supplierid text COLLATE pg_catalog."C",
    route text COLLATE pg_catalog."C"
);
CREATE TABLE inventory.tbinvoutsidemedschargeslip (
    chargeslipnumber bigint
);
CREATE TABLE inventory.tbinvoutsidemedsstockcard (
    outsidemedsid bigint NOT NULL,
    summarycode text COLLATE pg_catalog."C",
    hospnum text COLLATE pg_catalog."C",
    idnum text COLLATE pg_catalog."C",
    itemid public.citext COLLATE pg_catalog."C",
    transdate text COLLATE pg_catalog."C",
    revenueid text COLLATE pg_catalog."C",
    refnum text COLLATE pg_catalog."C",
    quantity text COLLATE pg_catalog."C",
    userid text COLLATE pg_catalog."C",
    dosageid text COLLATE pg_catalog."C",
    locationid text COLLATE pg_catalog."C",
    roomid text COLLATE pg_catalog."C",
    shift text COLLATE pg_catalog."C",
    hostname text COLLATE pg_catalog."C",
    status text COLLATE pg_catalog."C"
);
ALTER TABLE inventory.tbinvoutsidemedsstockcard ALTER COLUMN outsidemedsid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbinvoutsidemedsstockcard_outsidemedsid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);
CREATE TABLE inventory.tbinvprescription (
    requestnum bigint NOT NULL,
    idnum text COLLATE pg_catalog."C",
    hospnum text COLLATE pg_catalog."C",
    itemid text COLLATE pg_catalog."C",
    quantity double precision,
    dosageid text COLLATE pg_catalog."C",
    doctorid text COLLATE pg_catalog."C",
    stationid text COLLATE pg_catalog."C",
    roomid text COLLATE pg_catalog."C",
    revenueid text DEFAULT 'PH'::text COLLATE pg_catalog."C",
    transdate text COLLATE pg_catalog."C",
    userid text COLLATE pg_catalog."C",
    isassessed bigint DEFAULT 0 NOT NULL,
    recordstatus text COLLATE pg_catalog."C",
    remarks text COLLATE pg_catalog."C"
);
ALTER TABLE inventory.tbinvprescription ALTER COLUMN requestnum ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbinvprescription_requestnum_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);
CREATE TABLE inventory.tbinvprescriptionorders (
    idnum text COLLATE pg_catalog."C",
    orders text COLLATE pg_catalog."C",
    transdate text COLLATE pg_catalog."C",
    doctorid text COLLATE pg_catalog."C"
);
CREATE TABLE inventory.tbinvrivheader (
    rivnum text NOT NULL COLLATE pg_catalog."C",
    rivdate text COLLATE pg_catalog."C",
    locationid text COLLATE pg_catalog."C",
    requestedby text COLLATE pg_catalog."C",
    purpose public.citext COLLATE pg_catalog."C"
);
CREATE TABLE inventory.tbinvrrdetails (
    rrdetailid bigint NOT NULL,
    rrnum text COLLATE pg_catalog."C",
    itemid public.citext COLLATE pg_catalog."C",
    lotnumber public.citext COLLATE pg_catalog."C",
    expirydate text COLLATE pg_catalog."C",
    quantity double precision DEFAULT 0 NOT NULL,
    unitcost double precision DEFAULT 0 NOT NULL
);
ALTER TABLE inventory.tbinvrrdetails ALTER COLUMN rrdetailid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbinvrrdetails_rrdetailid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);
CREATE TABLE inventory.tbinvstockcard (
    stockcardid bigint NOT NULL,
    hospnum text COLLATE pg_catalog."C",
    idnum text COLLATE pg_catalog."C",
    itemid public.citext COLLATE pg_catalog."C",
    transdate text COLLATE pg_catalog."C",
    refnum text COLLATE pg_catalog."C",
    quantity double precision DEFAULT 0 NOT NULL,
    qtyissued double precision DEFAULT 0 NOT NULL,
    amount numeric(12,2) DEFAULT 0 NOT NULL,
    unitcost double precision,
    userid text COLLATE pg_catalog."C",
    dosageid text COLLATE pg_catalog."C",
    doctorid text COLLATE pg_catalog."C",
    locationid text COLLATE pg_catalog."C",
    revenueid text COLLATE pg_catalog."C",
    roomid text COLLATE pg_catalog."C",
    shift bigint,
    summarycode text COLLATE pg_catalog."C",
    linecode text COLLATE pg_catalog."C",
    transmark text COLLATE pg_catalog."C",
    creditflag text COLLATE pg_catalog."C",
    remarks text COLLATE pg_catalog."C",
    requestnum text COLLATE pg_catalog."C",
    patienttype text COLLATE pg_catalog."C",
    requestsource bigint,
    transactionkind bigint,
    creditmemonum text COLLATE pg_catalog."C",
    requestitemid text COLLATE pg_catalog."C",
    discount numeric(12,2),
    lotnumber text COLLATE pg_catalog."C",
    rxnumber text COLLATE pg_catalog."C",
    s2number text COLLATE pg_catalog."C",
    verifyid text COLLATE pg_catalog."C",
    hostid text COLLATE pg_catalog."C",
    accountnum text COLLATE pg_catalog."C",
    cashidnum text COLLATE pg_catalog."C",
    reportdate text COLLATE pg_catalog."C"
);
ALTER TABLE inventory.tbinvstockcard ALTER COLUMN stockcardid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbinvstockcard_stockcardid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);
CREATE TABLE inventory.tbinvsupplier (
    supplierid text NOT NULL COLLATE pg_catalog."C",
    suppliername public.citext COLLATE pg_catalog."C",
    status text COLLATE pg_catalog."C",
    suppliertype text COLLATE pg_catalog."C",
    address1 text COLLATE pg_catalog."C",
    address2 text COLLATE pg_catalog."C",
    address3 text COLLATE pg_catalog."C",
    termsid bigint,
    telnum text COLLATE pg_catalog."C",
    freegoods bigint DEFAULT 0,
    isvat bigint DEFAULT 0,
    contactperson text COLLATE pg_catalog."C",
    ssl double precision,
    pomonthstodeliver double precision,
    dohsuppliercode text COLLATE pg_catalog."C",
    tin text COLLATE pg_catalog."C",
    pdeanum text COLLATE pg_catalog."C"
);
CREATE TABLE inventory.tbinvterms (
    termsid bigint NOT NULL,
    terms public.citext COLLATE pg_catalog."C",
    nodays bigint,
    status text COLLATE pg_catalog."C"
);
ALTER TABLE inventory.tbinvterms ALTER COLUMN termsid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbinvterms_termsid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);
CREATE TABLE inventory.tbinvunitofmeasure (
    unitofmeasureid bigint NOT NULL,
    unitofmeasure public.citext COLLATE pg_catalog."C",
    status text COLLATE pg_catalog."C"
);
ALTER TABLE inventory.tbinvunitofmeasure ALTER COLUMN unitofmeasureid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbinvunitofmeasure_unitofmeasureid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);
CREATE TABLE inventory.tblinewriters (
    writeid bigint NOT NULL,
    tablename text NOT NULL COLLATE pg_catalog."C",
    lineid bigint,
    linekey jsonb,
    action text NOT NULL COLLATE pg_catalog."C",
    login text NOT NULL COLLATE pg_catalog."C",
    writtenat text NOT NULL COLLATE pg_catalog."C",
    transactionid bigint,
    earlier jsonb,
    later jsonb
);
ALTER TABLE inventory.tblinewriters ALTER COLUMN writeid ADD GENERATED ALWAYS AS IDENTITY (
    SEQUENCE NAME inventory.tblinewriters_writeid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);
CREATE TABLE inventory.tbpharmacardtype (
    cardtypeid bigint NOT NULL,
    cardtypename public.citext COLLATE pg_catalog."C",
    status text COLLATE pg_catalog."C"
);
ALTER TABLE inventory.tbpharmacardtype ALTER COLUMN cardtypeid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbpharmacardtype_cardtypeid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);
CREATE TABLE inventory.tbpharmacashnumbergroup (
    cislip text NOT NULL COLLATE pg_catalog."C",
    druggroup text COLLATE pg_catalog."C",
    nondruggroup text COLLATE pg_catalog."C",
    reportdate text COLLATE pg_catalog."C",
    hostid text COLLATE pg_catalog."C",
    transdate text COLLATE pg_catalog."C"
);
CREATE TABLE inventory.tbpharmacashnumbers (
    numbersid bigint NOT NULL,
    cashnumber bigint NOT NULL,
    drugnumber bigint NOT NULL,
    nondrugnumber bigint NOT NULL,
    groupdate text COLLATE pg_catalog."C",
    CONSTRAINT tbpharmacashnumbers_numbersid_check CHECK ((numbersid = 1))
);
CREATE TABLE inventory.tbpharmacashprint (
    userid text COLLATE pg_catalog."C",
    cislip text COLLATE pg_catalog."C",
    idnum text COLLATE pg_catalog."C",
    itemid text COLLATE pg_catalog."C",
    description text COLLATE pg_catalog."C",
    quantity double precision,
    unitprice numeric(12,2),
    discount numeric(12,2),
    amount numeric(12,2),
    lineid bigint NOT NULL,
    patientname text COLLATE pg_catalog."C",
    doctor text COLLATE pg_catalog."C",
    login text DEFAULT public.pharma_login() NOT NULL COLLATE pg_catalog."C"
);
ALTER TABLE inventory.tbpharmacashprint ALTER COLUMN lineid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbpharmacashprint_lineid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);
CREATE TABLE inventory.tbpharmacashreportdate (
    reportdate text NOT NULL COLLATE pg_catalog."C",
    status text DEFAULT 'O'::text NOT NULL COLLATE pg_catalog."C"
);
CREATE TABLE inventory.tbpharmacashstockcard (
    cashstockcardid bigint NOT NULL,
    cislip text COLLATE pg_catalog."C",
    ornumber text COLLATE pg_catalog."C",
    assessrefnum text COLLATE pg_catalog."C",
    hospnum text COLLATE pg_catalog."C",
    idnum text COLLATE pg_catalog."C",
    cashidnum text COLLATE pg_catalog."C",
    itemid text COLLATE pg_catalog."C",
    transdate text COLLATE pg_catalog."C",
    quantity double precision DEFAULT 0 NOT NULL,
    unitprice numeric(12,2),
    discount numeric(12,2),
    amount numeric(12,2) DEFAULT 0 NOT NULL,
    userid text COLLATE pg_catalog."C",
    dosageid text COLLATE pg_catalog."C",
    doctorid text COLLATE pg_catalog."C",
    locationid text COLLATE pg_catalog."C",
    shift bigint,
    linecode text COLLATE pg_catalog."C",
    patienttype text COLLATE pg_catalog."C",
    reportdate text COLLATE pg_catalog."C",
    hostid text COLLATE pg_catalog."C"
);
ALTER TABLE inventory.tbpharmacashstockcard ALTER COLUMN cashstockcardid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbpharmacashstockcard_cashstockcardid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);
CREATE TABLE inventory.tbpharmachargepreview (
    hospnum text COLLATE pg_catalog."C",
    idnum text COLLATE pg_catalog."C",
    itemid text COLLATE pg_catalog."C",
    transdate text COLLATE pg_catalog."C",
    summarycode text COLLATE pg_catalog."C",
    refnum text COLLATE pg_catalog."C",
    quantity double precision,
    qtyissued double precision,
    amount numeric(12,2),
    userid text COLLATE pg_catalog."C",
    dosageid text COLLATE pg_catalog."C",
    doctorid text COLLATE pg_catalog."C",
    locationid text COLLATE pg_catalog."C",
    revenueid text COLLATE pg_catalog."C",
    roomid text COLLATE pg_catalog."C",
    shift text COLLATE pg_catalog."C",
    field17 text COLLATE pg_catalog."C",
    field18 text COLLATE pg_catalog."C",
    field19 text COLLATE pg_catalog."C",
    field20 text COLLATE pg_catalog."C",
    amounttext text COLLATE pg_catalog."C",
    field22 text COLLATE pg_catalog."C",
    field23 text COLLATE pg_catalog."C",
    field24 text COLLATE pg_catalog."C",
    field25 text COLLATE pg_catalog."C",
    field26 text COLLATE pg_catalog."C",
    hostid text COLLATE pg_catalog."C",
    lineid bigint NOT NULL,
    login text DEFAULT public.pharma_login() NOT NULL COLLATE pg_catalog."C"
);
ALTER TABLE inventory.tbpharmachargepreview ALTER COLUMN lineid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbpharmachargepreview_lineid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);
CREATE TABLE inventory.tbpharmachargeprint (
    userid text COLLATE pg_catalog."C",
    refnum text COLLATE pg_catalog."C",
    description text COLLATE pg_catalog."C",
    quantity double precision,
    amount numeric(12,2),
    idnum text COLLATE pg_catalog."C",
    itemid text COLLATE pg_catalog."C",
    dosage text COLLATE pg_catalog."C",
    lineid bigint NOT NULL,
    login text DEFAULT public.pharma_login() NOT NULL COLLATE pg_catalog."C"
);
ALTER TABLE inventory.tbpharmachargeprint ALTER COLUMN lineid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbpharmachargeprint_lineid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);
CREATE TABLE inventory.tbpharmacmprint (
    userid text COLLATE pg_catalog."C",
    refnum text COLLATE pg_catalog."C",
    description text COLLATE pg_catalog."C",
    quantity double precision,
    amount numeric(12,2),
    chargeslip text COLLATE pg_catalog."C",
    qtyissued bigint,
    idnum text COLLATE pg_catalog."C",
    lineid bigint NOT NULL,
    login text DEFAULT public.pharma_login() NOT NULL COLLATE pg_catalog."C"
);
ALTER TABLE inventory.tbpharmacmprint ALTER COLUMN lineid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbpharmacmprint_lineid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);
CREATE TABLE inventory.tbpharmadiscounts (
    discountid bigint NOT NULL,
    discount double precision,
    typea bigint DEFAULT 0 NOT NULL,
    typeb bigint DEFAULT 0 NOT NULL,
    description text COLLATE pg_catalog."C"
);
ALTER TABLE inventory.tbpharmadiscounts ALTER COLUMN discountid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbpharmadiscounts_discountid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);
CREATE TABLE inventory.tbpharmaincomesummary (
    hostid text NOT NULL COLLATE pg_catalog."C",
    summarydate text NOT NULL COLLATE pg_catalog."C",
    inpatientcharges numeric DEFAULT 0 NOT NULL,
    chargereturns numeric DEFAULT 0 NOT NULL,
    opdcharges numeric DEFAULT 0 NOT NULL,
    cashsales numeric DEFAULT 0 NOT NULL,
    login text DEFAULT public.pharma_login() NOT NULL COLLATE pg_catalog."C"
);
CREATE TABLE inventory.tbpharmamaxcharges (
    maxcharges numeric(12,2)
);
CREATE TABLE inventory.tbpharmanumberstaken (
    seriesid text NOT NULL COLLATE pg_catalog."C",
    number text NOT NULL COLLATE pg_catalog."C",
    login text COLLATE pg_catalog."C",
    hostid text COLLATE pg_catalog."C",
    transactionid bigint,
    takenat text COLLATE pg_catalog."C"
);
CREATE TABLE inventory.tbpharmaoptions (
    communicationtimer bigint DEFAULT 1 NOT NULL,
    seniorcitizendiscount bigint DEFAULT 20 NOT NULL
);
CREATE TABLE inventory.tbpharmaseries (
    seriesid public.citext NOT NULL COLLATE pg_catalog."C",
    prefix text DEFAULT ''::text NOT NULL COLLATE pg_catalog."C",
    nextnumber bigint NOT NULL,
    digits bigint DEFAULT 8 NOT NULL
);
CREATE TABLE inventory.tbpharmashift (
    firsthr bigint NOT NULL,
    firstmin bigint DEFAULT 0 NOT NULL,
    secondhr bigint NOT NULL,
    secondmin bigint DEFAULT 0 NOT NULL,
    thirdhr bigint NOT NULL,
    thirdmin bigint DEFAULT 0 NOT NULL
);
CREATE TABLE inventory.tbpharmaswitch (
    idkey text NOT NULL COLLATE pg_catalog."C",
    keyvalue text COLLATE pg_catalog."C",
    description text COLLATE pg_catalog."C"
);
CREATE TABLE inventory.tbschemaversion (
    version bigint NOT NULL
);
CREATE TABLE inventory.tbworkstationhosts (
    login text NOT NULL COLLATE pg_catalog."C",
    hostid text NOT NULL COLLATE pg_catalog."C",
    since bigint DEFAULT 0 NOT NULL,
    roleid oid
);
CREATE TABLE password.tbpasswordchallenges (
    challenge text NOT NULL COLLATE pg_catalog."C",
    employeeid text NOT NULL COLLATE pg_catalog."C",
    issuedat text NOT NULL COLLATE pg_catalog."C",
    issuedin text COLLATE pg_catalog."C",
    departmentid text COLLATE pg_catalog."C",
    answer text COLLATE pg_catalog."C",
    answeredin text COLLATE pg_catalog."C",
    login text COLLATE pg_catalog."C",
    hostid text COLLATE pg_catalog."C",
    failures bigint,
    refuseduntil text COLLATE pg_catalog."C",
    verdict text COLLATE pg_catalog."C",
    refusalid bigint
);
CREATE TABLE password.tbpasswordfailures (
    employeeid text NOT NULL COLLATE pg_catalog."C",
    failures bigint DEFAULT 0 NOT NULL,
    lastfailure text COLLATE pg_catalog."C",
    login text DEFAULT ''::text NOT NULL COLLATE pg_catalog."C"
);
CREATE TABLE password.tbpasswordmain (
    employeeid public.citext NOT NULL COLLATE pg_catalog."C",
    departmentid text NOT NULL COLLATE pg_catalog."C",
    password text COLLATE pg_catalog."C",
    name text COLLATE pg_catalog."C",
    initials text COLLATE pg_catalog."C",
    rights text COLLATE pg_catalog."C",
    right_code1 text COLLATE pg_catalog."C",
    right_code2 text COLLATE pg_catalog."C"
);
CREATE TABLE password.tbpasswordrefusals (
    refusalid bigint NOT NULL,
    employeeid text NOT NULL COLLATE pg_catalog."C",
    refusedat text NOT NULL COLLATE pg_catalog."C",
    reason text NOT NULL COLLATE pg_catalog."C",
    failures bigint NOT NULL,
    login text COLLATE pg_catalog."C",
    hostid text COLLATE pg_catalog."C",
    times bigint DEFAULT 1 NOT NULL,
    lastrefusedat text COLLATE pg_catalog."C"
);
ALTER TABLE password.tbpasswordrefusals ALTER COLUMN refusalid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME password.tbpasswordrefusals_refusalid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);
CREATE TABLE password.tbschemaversion (
    version bigint NOT NULL
);
CREATE TABLE patient_data.tbhospitalinfo (
    company text COLLATE pg_catalog."C",
    address1 text COLLATE pg_catalog."C",
    address2 text COLLATE pg_catalog."C",
    telno text COLLATE pg_catalog."C",
    seniordiscount double precision,
    cashemployeediscount double precision,
    cashemployeediscount2 double precision
);
CREATE TABLE patient_data.tbmaster (
    hospnum text NOT NULL COLLATE pg_catalog."C",
    lastname public.citext COLLATE pg_catalog."C",
    firstname public.citext COLLATE pg_catalog."C",
    middlename text COLLATE pg_catalog."C",
    sex text COLLATE pg_catalog."C",
    birthdate text COLLATE pg_catalog."C",
    civilstatusid text COLLATE pg_catalog."C",
    housestreet text COLLATE pg_catalog."C",
    barangay text COLLATE pg_catalog."C",
    address text COLLATE pg_catalog."C",
    zipcode text COLLATE pg_catalog."C",
    telno text COLLATE pg_catalog."C",
    masteraccountcode text COLLATE pg_catalog."C",
    seniorcitizenid text COLLATE pg_catalog."C",
    scbookletnumber text COLLATE pg_catalog."C",
    employeeid text COLLATE pg_catalog."C"
);
CREATE TABLE patient_data.tbopdnumber (
    lastnumber bigint NOT NULL,
    suffix text NOT NULL COLLATE pg_catalog."C"
);
CREATE TABLE patient_data.tboutpatient (
    idnum text NOT NULL COLLATE pg_catalog."C",
    hospnum text NOT NULL COLLATE pg_catalog."C",
    admdate text COLLATE pg_catalog."C",
    stationid text COLLATE pg_catalog."C",
    doctorid text COLLATE pg_catalog."C",
    accountnum text COLLATE pg_catalog."C",
    age text COLLATE pg_catalog."C",
    patienttype text DEFAULT 'O'::text NOT NULL COLLATE pg_catalog."C",
    seniorcitizen bigint DEFAULT 0 NOT NULL,
    pharmaseniordiscounted bigint DEFAULT 0 NOT NULL,
    billingdate text COLLATE pg_catalog."C",
    latecharges bigint DEFAULT 0 NOT NULL,
    rxmark bigint DEFAULT 0 NOT NULL,
    complaint text COLLATE pg_catalog."C"
);
CREATE TABLE patient_data.tbpatient (
    idnum text NOT NULL COLLATE pg_catalog."C",
    hospnum text NOT NULL COLLATE pg_catalog."C",
    admdate text COLLATE pg_catalog."C",
    roomid text COLLATE pg_catalog."C",
    stationid text COLLATE pg_catalog."C",
    doctorid text COLLATE pg_catalog."C",
    accountnum text COLLATE pg_catalog."C",
    age text COLLATE pg_catalog."C",
    seniorcitizen bigint DEFAULT 0 NOT NULL,
    pharmaseniordiscounted bigint DEFAULT 0 NOT NULL,
    billingdate text COLLATE pg_catalog."C",
    latecharges bigint DEFAULT 0 NOT NULL,
    cashbasis bigint DEFAULT 0 NOT NULL,
    packageid text COLLATE pg_catalog."C",
    rxmark bigint DEFAULT 0 NOT NULL,
    dischargedate text COLLATE pg_catalog."C",
    diagnosis text COLLATE pg_catalog."C"
);
CREATE TABLE patient_data.tbpatient2 (
    idnum text NOT NULL COLLATE pg_catalog."C",
    patientsmed bigint
);
CREATE TABLE patient_data.tbschemaversion (
    version bigint NOT NULL
);
CREATE TABLE radiology.tbschemaversion (
    version bigint NOT NULL
);
CREATE TABLE station.tbdischargenotice (
    idnum text NOT NULL COLLATE pg_catalog."C",
    noticedate text COLLATE pg_catalog."C",
    ordereddate text COLLATE pg_catalog."C",
    dischargenurse text COLLATE pg_catalog."C",
    remarks text COLLATE pg_catalog."C"
);
CREATE TABLE station.tbnursecommunicationfile (
    requestnum bigint NOT NULL,
    idnum text NOT NULL COLLATE pg_catalog."C",
    hospnum text COLLATE pg_catalog."C",
    patienttype text DEFAULT 'I'::text NOT NULL COLLATE pg_catalog."C",
    itemid text COLLATE pg_catalog."C",
    isgeneric bigint DEFAULT 0 NOT NULL,
    quantity double precision DEFAULT 0 NOT NULL,
    dosageid text COLLATE pg_catalog."C",
    doctorid text COLLATE pg_catalog."C",
    stationid text COLLATE pg_catalog."C",
    revenueid text DEFAULT 'PH'::text NOT NULL COLLATE pg_catalog."C",
    recordstatus text DEFAULT 'P'::text NOT NULL COLLATE pg_catalog."C",
    requestdate text COLLATE pg_catalog."C",
    userid text COLLATE pg_catalog."C",
    remarks text COLLATE pg_catalog."C",
    amount numeric(12,2),
    referencenum text COLLATE pg_catalog."C",
    issueddate text COLLATE pg_catalog."C",
    issuedby text COLLATE pg_catalog."C"
);
ALTER TABLE station.tbnursecommunicationfile ALTER COLUMN requestnum ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME station.tbnursecommunicationfile_requestnum_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);
CREATE TABLE station.tbnurseunitdose (
    unitdoseid bigint NOT NULL,
    idnum text NOT NULL COLLATE pg_catalog."C",
    itemid text COLLATE pg_catalog."C",
    dosageid text COLLATE pg_catalog."C",
    quantity double precision,
    amount numeric(12,2),
    remark text COLLATE pg_catalog."C",
    doctorid text COLLATE pg_catalog."C",
    stationid text COLLATE pg_catalog."C",
    startdate text COLLATE pg_catalog."C",
    recordstatus text DEFAULT 'A'::text NOT NULL COLLATE pg_catalog."C",
    dateissued text COLLATE pg_catalog."C",
    issuedby text COLLATE pg_catalog."C",
    discontinuedby text COLLATE pg_catalog."C",
    discontinueddate text COLLATE pg_catalog."C",
    pharmadiscontinuedby text COLLATE pg_catalog."C",
    pharmadiscontinueddate text COLLATE pg_catalog."C"
);
ALTER TABLE station.tbnurseunitdose ALTER COLUMN unitdoseid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME station.tbnurseunitdose_unitdoseid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);
CREATE TABLE station.tbschemaversion (
    version bigint NOT NULL
);
INSERT INTO billing.tbschemaversion VALUES (3);
INSERT INTO build_file.tbschemaversion VALUES (3);
INSERT INTO inventory.tbschemaversion VALUES (3);
INSERT INTO password.tbpasswordmain VALUES ('2001', '15', '8B8790A9B8473B39', 'GARCIA, ROSARIO T.', 'RTG', 'S', 'A', 'S');
INSERT INTO password.tbschemaversion VALUES (3);
INSERT INTO patient_data.tbschemaversion VALUES (3);
INSERT INTO radiology.tbschemaversion VALUES (3);
INSERT INTO station.tbschemaversion VALUES (3);
SELECT pg_catalog.setval('billing.tbcashcommunication_cashcommid_seq', 1, false);
SELECT pg_catalog.setval('inventory.tbforgeneric_genericid_seq', 1, false);
SELECT pg_catalog.setval('inventory.tbinvadjustment_adjustmentid_seq', 1, false);
SELECT pg_catalog.setval('inventory.tbinvgrouptype_groupcode_seq', 1, false);
SELECT pg_catalog.setval('inventory.tbinvoutsidemedsstockcard_outsidemedsid_seq', 1, false);
SELECT pg_catalog.setval('inventory.tbinvprescription_requestnum_seq', 1, false);
SELECT pg_catalog.setval('inventory.tbinvrrdetails_rrdetailid_seq', 1, false);
SELECT pg_catalog.setval('inventory.tbinvstockcard_stockcardid_seq', 1, false);
SELECT pg_catalog.setval('inventory.tbinvterms_termsid_seq', 1, false);
SELECT pg_catalog.setval('inventory.tbinvunitofmeasure_unitofmeasureid_seq', 1, false);
SELECT pg_catalog.setval('inventory.tblinewriters_writeid_seq', 1, false);
SELECT pg_catalog.setval('inventory.tbpharmacardtype_cardtypeid_seq', 1, false);
SELECT pg_catalog.setval('inventory.tbpharmacashprint_lineid_seq', 1, false);
SELECT pg_catalog.setval('inventory.tbpharmacashstockcard_cashstockcardid_seq', 1, false);
SELECT pg_catalog.setval('inventory.tbpharmachargepreview_lineid_seq', 1, false);
SELECT pg_catalog.setval('inventory.tbpharmachargeprint_lineid_seq', 1, false);
SELECT pg_catalog.setval('inventory.tbpharmacmprint_lineid_seq', 1, false);
SELECT pg_catalog.setval('inventory.tbpharmadiscounts_discountid_seq', 1, false);
SELECT pg_catalog.setval('password.tbpasswordrefusals_refusalid_seq', 1, false);
SELECT pg_catalog.setval('station.tbnursecommunicationfile_requestnum_seq', 1, false);
SELECT pg_catalog.setval('station.tbnurseunitdose_unitdoseid_seq', 1, false);
ALTER TABLE ONLY billing.tbcashcommunication
    ADD CONSTRAINT tbcashcommunication_pkey PRIMARY KEY (cashcommid);
ALTER TABLE ONLY billing.tbclearance
    ADD CONSTRAINT tbclearance_pkey PRIMARY KEY (idnum, revenueid);
ALTER TABLE ONLY billing.tbparsdocument
    ADD CONSTRAINT tbparsdocument_pkey PRIMARY KEY (refnum);
ALTER TABLE ONLY build_file.tbcocompany
    ADD CONSTRAINT tbcocompany_pkey PRIMARY KEY (accountnum);
ALTER TABLE ONLY build_file.tbcodoctor
    ADD CONSTRAINT tbcodoctor_pkey PRIMARY KEY (doctorid);
ALTER TABLE ONLY build_file.tbcodosage
    ADD CONSTRAINT tbcodosage_pkey PRIMARY KEY (dosageid);
ALTER TABLE ONLY build_file.tbcoexecutivepackage
    ADD CONSTRAINT tbcoexecutivepackage_pkey PRIMARY KEY (packageid);
ALTER TABLE ONLY build_file.tbcoroom
    ADD CONSTRAINT tbcoroom_pkey PRIMARY KEY (roomid);
ALTER TABLE ONLY build_file.tbcostation
    ADD CONSTRAINT tbcostation_pkey PRIMARY KEY (stationid);
ALTER TABLE ONLY inventory.tbforgeneric
    ADD CONSTRAINT tbforgeneric_pkey PRIMARY KEY (genericid);
ALTER TABLE ONLY inventory.tbinvadjustment
    ADD CONSTRAINT tbinvadjustment_pkey PRIMARY KEY (adjustmentid);
ALTER TABLE ONLY inventory.tbinvclassification
    ADD CONSTRAINT tbinvclassification_pkey PRIMARY KEY (itemclassificationid);
ALTER TABLE ONLY inventory.tbinvent
    ADD CONSTRAINT tbinvent_pkey PRIMARY KEY (itemid, locationid);
ALTER TABLE ONLY inventory.tbinvgrouptype
    ADD CONSTRAINT tbinvgrouptype_pkey PRIMARY KEY (groupcode);
ALTER TABLE ONLY inventory.tbinvlocation
    ADD CONSTRAINT tbinvlocation_pkey PRIMARY KEY (locationid);
ALTER TABLE ONLY inventory.tbinvmaster
    ADD CONSTRAINT tbinvmaster_pkey PRIMARY KEY (itemid);
ALTER TABLE ONLY inventory.tbinvoutsidemedsstockcard
    ADD CONSTRAINT tbinvoutsidemedsstockcard_pkey PRIMARY KEY (outsidemedsid);
ALTER TABLE ONLY inventory.tbinvprescription
    ADD CONSTRAINT tbinvprescription_pkey PRIMARY KEY (requestnum);
ALTER TABLE ONLY inventory.tbinvrivheader
    ADD CONSTRAINT tbinvrivheader_pkey PRIMARY KEY (rivnum);
ALTER TABLE ONLY inventory.tbinvrrdetails
    ADD CONSTRAINT tbinvrrdetails_pkey PRIMARY KEY (rrdetailid);
ALTER TABLE ONLY inventory.tbinvstockcard
    ADD CONSTRAINT tbinvstockcard_pkey PRIMARY KEY (stockcardid);
ALTER TABLE ONLY inventory.tbinvsupplier
    ADD CONSTRAINT tbinvsupplier_pkey PRIMARY KEY (supplierid);
ALTER TABLE ONLY inventory.tbinvterms
    ADD CONSTRAINT tbinvterms_pkey PRIMARY KEY (termsid);
ALTER TABLE ONLY inventory.tbinvunitofmeasure
    ADD CONSTRAINT tbinvunitofmeasure_pkey PRIMARY KEY (unitofmeasureid);
ALTER TABLE ONLY inventory.tblinewriters
    ADD CONSTRAINT tblinewriters_pkey PRIMARY KEY (writeid);
ALTER TABLE ONLY inventory.tbpharmacardtype
    ADD CONSTRAINT tbpharmacardtype_pkey PRIMARY KEY (cardtypeid);
ALTER TABLE ONLY inventory.tbpharmacashnumbergroup
    ADD CONSTRAINT tbpharmacashnumbergroup_pkey PRIMARY KEY (cislip);
ALTER TABLE ONLY inventory.tbpharmacashnumbers
    ADD CONSTRAINT tbpharmacashnumbers_pkey PRIMARY KEY (numbersid);
ALTER TABLE ONLY inventory.tbpharmacashprint
    ADD CONSTRAINT tbpharmacashprint_pkey PRIMARY KEY (lineid);
ALTER TABLE ONLY inventory.tbpharmacashreportdate
    ADD CONSTRAINT tbpharmacashreportdate_pkey PRIMARY KEY (reportdate);
ALTER TABLE ONLY inventory.tbpharmacashstockcard
    ADD CONSTRAINT tbpharmacashstockcard_pkey PRIMARY KEY (cashstockcardid);
ALTER TABLE ONLY inventory.tbpharmachargepreview
    ADD CONSTRAINT tbpharmachargepreview_pkey PRIMARY KEY (lineid);
ALTER TABLE ONLY inventory.tbpharmachargeprint
    ADD CONSTRAINT tbpharmachargeprint_pkey PRIMARY KEY (lineid);
ALTER TABLE ONLY inventory.tbpharmacmprint
    ADD CONSTRAINT tbpharmacmprint_pkey PRIMARY KEY (lineid);
ALTER TABLE ONLY inventory.tbpharmadiscounts
    ADD CONSTRAINT tbpharmadiscounts_pkey PRIMARY KEY (discountid);
ALTER TABLE ONLY inventory.tbpharmaincomesummary
    ADD CONSTRAINT tbpharmaincomesummary_pkey PRIMARY KEY (login, hostid, summarydate);
ALTER TABLE ONLY inventory.tbpharmanumberstaken
    ADD CONSTRAINT tbpharmanumberstaken_pkey PRIMARY KEY (seriesid, number);
ALTER TABLE ONLY inventory.tbpharmaseries
    ADD CONSTRAINT tbpharmaseries_pkey PRIMARY KEY (seriesid);
ALTER TABLE ONLY inventory.tbpharmaswitch
    ADD CONSTRAINT tbpharmaswitch_pkey PRIMARY KEY (idkey);
ALTER TABLE ONLY inventory.tbworkstationhosts
    ADD CONSTRAINT tbworkstationhosts_hostid_key UNIQUE (hostid);
ALTER TABLE ONLY inventory.tbworkstationhosts
    ADD CONSTRAINT tbworkstationhosts_pkey PRIMARY KEY (login);
ALTER TABLE ONLY inventory.tbworkstationhosts
    ADD CONSTRAINT tbworkstationhosts_roleid_key UNIQUE (roleid);
ALTER TABLE ONLY password.tbpasswordchallenges
    ADD CONSTRAINT tbpasswordchallenges_pkey PRIMARY KEY (challenge);
ALTER TABLE ONLY password.tbpasswordfailures
    ADD CONSTRAINT tbpasswordfailures_pkey PRIMARY KEY (employeeid, login);
ALTER TABLE ONLY password.tbpasswordmain
    ADD CONSTRAINT tbpasswordmain_pkey PRIMARY KEY (employeeid, departmentid);
ALTER TABLE ONLY password.tbpasswordrefusals
    ADD CONSTRAINT tbpasswordrefusals_pkey PRIMARY KEY (refusalid);
ALTER TABLE ONLY patient_data.tbmaster
    ADD CONSTRAINT tbmaster_pkey PRIMARY KEY (hospnum);
ALTER TABLE ONLY patient_data.tboutpatient
    ADD CONSTRAINT tboutpatient_pkey PRIMARY KEY (idnum);
ALTER TABLE ONLY patient_data.tbpatient2
    ADD CONSTRAINT tbpatient2_pkey PRIMARY KEY (idnum);
ALTER TABLE ONLY patient_data.tbpatient
    ADD CONSTRAINT tbpatient_pkey PRIMARY KEY (idnum);
ALTER TABLE ONLY station.tbdischargenotice
    ADD CONSTRAINT tbdischargenotice_pkey PRIMARY KEY (idnum);
ALTER TABLE ONLY station.tbnursecommunicationfile
    ADD CONSTRAINT tbnursecommunicationfile_pkey PRIMARY KEY (requestnum);
ALTER TABLE ONLY station.tbnurseunitdose
    ADD CONSTRAINT tbnurseunitdose_pkey PRIMARY KEY (unitdoseid);
CREATE INDEX ixcashcommname ON billing.tbcashcommunication USING btree (patientname);
CREATE INDEX ixcashcommopen ON billing.tbcashcommunication USING btree (recordstatus, ornumber);
CREATE INDEX ixcashcommor ON billing.tbcashcommunication USING btree (ornumber);
CREATE INDEX ixcashcommrefnum ON billing.tbcashcommunication USING btree (refnum);
CREATE INDEX ixcashcommrequest ON billing.tbcashcommunication USING btree (requestnum);
CREATE INDEX ixcashprintuser ON inventory.tbpharmacashprint USING btree (userid);
CREATE INDEX ixcashstockcardreportdate ON inventory.tbpharmacashstockcard USING btree (reportdate);
CREATE INDEX ixcashstockcardslip ON inventory.tbpharmacashstockcard USING btree (cislip);
CREATE INDEX ixchargepreview ON inventory.tbpharmachargepreview USING btree (refnum, idnum);
CREATE INDEX ixchargeprint ON inventory.tbpharmachargeprint USING btree (userid, refnum);
CREATE INDEX ixcmprint ON inventory.tbpharmacmprint USING btree (userid, refnum);
CREATE INDEX ixinventlocation ON inventory.tbinvent USING btree (locationid, itemid);
CREATE INDEX ixinvmasterbarcode ON inventory.tbinvmaster USING btree (barcode);
CREATE INDEX ixinvmastergeneric ON inventory.tbinvmaster USING btree (genericid);
CREATE INDEX ixinvmastername ON inventory.tbinvmaster USING btree (itemname);
CREATE INDEX ixinvmastersupplier ON inventory.tbinvmaster USING btree (supplierid);
CREATE INDEX ixlinewriters ON inventory.tblinewriters USING btree (tablename, lineid);
CREATE UNIQUE INDEX ixoutsidemedschargesliponerow ON inventory.tbinvoutsidemedschargeslip USING btree ((1));
CREATE INDEX ixoutsidemedsidnum ON inventory.tbinvoutsidemedsstockcard USING btree (idnum);
CREATE INDEX ixoutsidemedsrefnum ON inventory.tbinvoutsidemedsstockcard USING btree (refnum);
CREATE UNIQUE INDEX ixpharmaoptionsonerow ON inventory.tbpharmaoptions USING btree ((1));
CREATE INDEX ixprescriptionopen ON inventory.tbinvprescription USING btree (recordstatus, idnum);
CREATE INDEX ixprescriptionpatient ON inventory.tbinvprescription USING btree (idnum);
CREATE INDEX ixrrdetailslot ON inventory.tbinvrrdetails USING btree (lotnumber);
CREATE INDEX ixstockcardcreditmemo ON inventory.tbinvstockcard USING btree (creditmemonum) WHERE (creditmemonum IS NOT NULL);
CREATE INDEX ixstockcarditemdate ON inventory.tbinvstockcard USING btree (itemid, transdate);
CREATE INDEX ixstockcardpatient ON inventory.tbinvstockcard USING btree (idnum, itemid);
CREATE INDEX ixstockcardrefnum ON inventory.tbinvstockcard USING btree (refnum, itemid);
CREATE INDEX ixstockcardsummary ON inventory.tbinvstockcard USING btree (summarycode, transdate);
CREATE INDEX ixstockcarduserdate ON inventory.tbinvstockcard USING btree (userid, transdate);
CREATE INDEX ixsuppliername ON inventory.tbinvsupplier USING btree (suppliername);
CREATE INDEX ixtermsname ON inventory.tbinvterms USING btree (terms);
CREATE INDEX ixpasswordrefusalsemployee ON password.tbpasswordrefusals USING btree (employeeid, login, refusalid);
CREATE INDEX ixmasteremployee ON patient_data.tbmaster USING btree (employeeid);
CREATE INDEX ixmastername ON patient_data.tbmaster USING btree (lastname, firstname);
CREATE UNIQUE INDEX ixopdnumberonerow ON patient_data.tbopdnumber USING btree ((1));
CREATE INDEX ixoutpatienthospnum ON patient_data.tboutpatient USING btree (hospnum);
CREATE INDEX ixpatientdischarge ON patient_data.tbpatient USING btree (dischargedate);
CREATE INDEX ixpatienthospnum ON patient_data.tbpatient USING btree (hospnum);
CREATE INDEX ixcommpatient ON station.tbnursecommunicationfile USING btree (idnum, stationid);
CREATE INDEX ixcommpending ON station.tbnursecommunicationfile USING btree (revenueid, recordstatus, patienttype, stationid);
CREATE INDEX ixunitdosepatient ON station.tbnurseunitdose USING btree (idnum);
CREATE INDEX ixunitdosestatus ON station.tbnurseunitdose USING btree (recordstatus, idnum);
CREATE TRIGGER pharma_rules BEFORE INSERT OR UPDATE ON billing.tbcashcommunication FOR EACH ROW EXECUTE FUNCTION public.pharma_rules_billing_tbcashcommunication();
COMMENT ON TRIGGER pharma_rules ON billing.tbcashcommunication IS 'pharmacy f1e76af6224cdf4db2e99c5fe36625ba06603ef561758bd6228335f4a056dffc';
CREATE TRIGGER pharma_rules BEFORE INSERT ON billing.tbclearance FOR EACH ROW EXECUTE FUNCTION public.pharma_rules_billing_tbclearance();
COMMENT ON TRIGGER pharma_rules ON billing.tbclearance IS 'pharmacy 56cbe424f3ec0fb02fdd373d93695baf1c5cde912278ec361381a1a0273e8e44';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON billing.tbassessmentnum REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_billing_tbassessmentnum();
COMMENT ON TRIGGER pharma_writers_added ON billing.tbassessmentnum IS 'pharmacy b45a94ac5cbfff5c4c01ea7b84d2aec1a507dab25f3a36342972ee5ea03b8e6d';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON billing.tbcashcommunication REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_billing_tbcashcommunication();
COMMENT ON TRIGGER pharma_writers_added ON billing.tbcashcommunication IS 'pharmacy 5849fa048c7b5ab23dea4d8bdff4a22ed6353dce4cb6299799cdeba0847af2fc';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON billing.tbclearance REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_billing_tbclearance();
COMMENT ON TRIGGER pharma_writers_added ON billing.tbclearance IS 'pharmacy c01a154bbb2e769c36667775593e5b135bd5d711692e5db3ddcde33db9bd82ef';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON billing.tbassessmentnum FOR EACH ROW WHEN ((old.* IS DISTINCT FROM new.*)) EXECUTE FUNCTION public.pharma_writers_billing_tbassessmentnum();
COMMENT ON TRIGGER pharma_writers_changed ON billing.tbassessmentnum IS 'pharmacy 8a4c94a72586f12d5e571b1c6d35c7966ffaf28a5c5cab7fc484778403ac56d4';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON billing.tbcashcommunication FOR EACH ROW WHEN (((old.* IS DISTINCT FROM new.*) OR (((old.patientname)::text COLLATE "C") IS DISTINCT FROM ((new.patientname)::text COLLATE "C")))) EXECUTE FUNCTION public.pharma_writers_billing_tbcashcommunication();
COMMENT ON TRIGGER pharma_writers_changed ON billing.tbcashcommunication IS 'pharmacy 96b84ebd66ea228f040041bcbefac4a1311f4d6ef178a5706179b3e72814fbf8';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON billing.tbclearance FOR EACH ROW WHEN ((old.* IS DISTINCT FROM new.*)) EXECUTE FUNCTION public.pharma_writers_billing_tbclearance();
COMMENT ON TRIGGER pharma_writers_changed ON billing.tbclearance IS 'pharmacy 4ef8a8fbcb9ddb24862a92a756eba0151b30d46385789e0205624a5c4d5f2134';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON billing.tbassessmentnum REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_billing_tbassessmentnum();
COMMENT ON TRIGGER pharma_writers_removed ON billing.tbassessmentnum IS 'pharmacy e6fe2c4ad4194ae353e98138ee79f1c3e2e81f8333fe6346f0b37eaf2d9bd177';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON billing.tbcashcommunication REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_billing_tbcashcommunication();
COMMENT ON TRIGGER pharma_writers_removed ON billing.tbcashcommunication IS 'pharmacy 1f48580bd2efe973234a1176346943005b439668cdce1188782632a59011ae3e';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON billing.tbclearance REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_billing_tbclearance();
COMMENT ON TRIGGER pharma_writers_removed ON billing.tbclearance IS 'pharmacy 72628147c2bc162627f5f486d0eed05c7f4303a531b2bfcf1338c9c05faa7c74';
CREATE TRIGGER pharma_rules BEFORE UPDATE ON inventory.tbinvent FOR EACH ROW EXECUTE FUNCTION public.pharma_rules_inventory_tbinvent();
COMMENT ON TRIGGER pharma_rules ON inventory.tbinvent IS 'pharmacy e439008ed8603dae622a455e51a9638ccf0cf2807d2a67d325c7d85885e87e7f';
CREATE TRIGGER pharma_rules BEFORE INSERT ON inventory.tbinvoutsidemedsstockcard FOR EACH ROW EXECUTE FUNCTION public.pharma_rules_inventory_tbinvoutsidemedsstockcard();
COMMENT ON TRIGGER pharma_rules ON inventory.tbinvoutsidemedsstockcard IS 'pharmacy 81ab1423040f02a5fb6ac55b7225b04486abd0e0820f6895db390eff9fb470f8';
CREATE TRIGGER pharma_rules BEFORE UPDATE ON inventory.tbinvprescription FOR EACH ROW EXECUTE FUNCTION public.pharma_rules_inventory_tbinvprescription();
COMMENT ON TRIGGER pharma_rules ON inventory.tbinvprescription IS 'pharmacy a907821ce349ed69ed54b15ef57cad7620f9d15ad571602e2058cef782622da5';
CREATE TRIGGER pharma_rules BEFORE INSERT ON inventory.tbinvstockcard FOR EACH ROW EXECUTE FUNCTION public.pharma_rules_inventory_tbinvstockcard();
COMMENT ON TRIGGER pharma_rules ON inventory.tbinvstockcard IS 'pharmacy 8c84d27995328996f7ec1120d5b39e5a14c95d04421421facbc46841155b5f9f';
CREATE TRIGGER pharma_rules BEFORE INSERT OR UPDATE ON inventory.tbinvsupplier FOR EACH ROW EXECUTE FUNCTION public.pharma_rules_inventory_tbinvsupplier();
COMMENT ON TRIGGER pharma_rules ON inventory.tbinvsupplier IS 'pharmacy 218ef16652d407059f63fb765dbfe94f286e382c4d45022525b71e03ca797ede';
CREATE TRIGGER pharma_rules BEFORE INSERT OR UPDATE ON inventory.tbinvterms FOR EACH ROW EXECUTE FUNCTION public.pharma_rules_inventory_tbinvterms();
COMMENT ON TRIGGER pharma_rules ON inventory.tbinvterms IS 'pharmacy b8e9259b4244d51acb5add79280635bf963b443192bbfbe292efb8863b1d6761';
CREATE TRIGGER pharma_rules BEFORE INSERT ON inventory.tbpharmacashnumbergroup FOR EACH ROW EXECUTE FUNCTION public.pharma_rules_inventory_tbpharmacashnumbergroup();
COMMENT ON TRIGGER pharma_rules ON inventory.tbpharmacashnumbergroup IS 'pharmacy dd286d9755105df60574dfe5b8eb3b5df072b5921a54ab95c2c8b91f98e6af34';
CREATE TRIGGER pharma_rules BEFORE INSERT ON inventory.tbpharmacashprint FOR EACH ROW EXECUTE FUNCTION public.pharma_rules_inventory_tbpharmacashprint();
COMMENT ON TRIGGER pharma_rules ON inventory.tbpharmacashprint IS 'pharmacy 82330c21b9632a7693a648ff931bfece47e219b70bb86f212b5fe71c35bb2986';
CREATE TRIGGER pharma_rules BEFORE INSERT ON inventory.tbpharmacashstockcard FOR EACH ROW EXECUTE FUNCTION public.pharma_rules_inventory_tbpharmacashstockcard();
COMMENT ON TRIGGER pharma_rules ON inventory.tbpharmacashstockcard IS 'pharmacy df07cff206c4588a9ea65add39d531a3b0dc73fc6e3e40df385debb995ef857c';
CREATE TRIGGER pharma_rules BEFORE INSERT ON inventory.tbpharmachargepreview FOR EACH ROW EXECUTE FUNCTION public.pharma_rules_inventory_tbpharmachargepreview();
COMMENT ON TRIGGER pharma_rules ON inventory.tbpharmachargepreview IS 'pharmacy f03675d53240f5ad6279d1c04be1cfc5f1089234bdd8e8fa6fd40e988640dd52';
CREATE TRIGGER pharma_rules BEFORE INSERT ON inventory.tbpharmachargeprint FOR EACH ROW EXECUTE FUNCTION public.pharma_rules_inventory_tbpharmachargeprint();
COMMENT ON TRIGGER pharma_rules ON inventory.tbpharmachargeprint IS 'pharmacy ca2cca82c04186a04aa173d3bff453d9e4c343ea10297718e8a71c448152a5c8';
CREATE TRIGGER pharma_rules BEFORE INSERT ON inventory.tbpharmacmprint FOR EACH ROW EXECUTE FUNCTION public.pharma_rules_inventory_tbpharmacmprint();
COMMENT ON TRIGGER pharma_rules ON inventory.tbpharmacmprint IS 'pharmacy ffa5dd0879a07e53e9590644eb0ac672c3a03bc2c12859985f658d7445ac27ff';
CREATE TRIGGER pharma_rules BEFORE INSERT OR UPDATE ON inventory.tbpharmaincomesummary FOR EACH ROW EXECUTE FUNCTION public.pharma_rules_inventory_tbpharmaincomesummary();
COMMENT ON TRIGGER pharma_rules ON inventory.tbpharmaincomesummary IS 'pharmacy b8e2d20e1b32950c010414d401fcf85a059a8106f2961f7d6f378b3060c55cef';
CREATE TRIGGER pharma_rules BEFORE INSERT OR UPDATE ON inventory.tbpharmaoptions FOR EACH ROW EXECUTE FUNCTION public.pharma_rules_inventory_tbpharmaoptions();
COMMENT ON TRIGGER pharma_rules ON inventory.tbpharmaoptions IS 'pharmacy 89762d5547dc6413b28d3214253787fb6f5ccdfc4d74afe857aa2fb1838e1da9';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON inventory.tbinvent REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbinvent();
COMMENT ON TRIGGER pharma_writers_added ON inventory.tbinvent IS 'pharmacy cb0c411f502fe3045e80a3f770ebfbea414fecae28a117ebaf9327e754cfa940';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON inventory.tbinvoutsidemedschargeslip REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbinvoutsidemedschargeslip();
COMMENT ON TRIGGER pharma_writers_added ON inventory.tbinvoutsidemedschargeslip IS 'pharmacy ee639429b2cb7bb50b414d994e2ed0c7af43f3140c0f8db43098d079ef323419';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON inventory.tbinvoutsidemedsstockcard REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbinvoutsidemedsstockcard();
COMMENT ON TRIGGER pharma_writers_added ON inventory.tbinvoutsidemedsstockcard IS 'pharmacy d66c9204a6cd7d0f084e70b6f3710fd52553f7dadfcaf67dea11096cdc04b724';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON inventory.tbinvprescription REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbinvprescription();
COMMENT ON TRIGGER pharma_writers_added ON inventory.tbinvprescription IS 'pharmacy 1029c5ac9e18f2f87987d595dcfe995f4a134359b22ee0b28e994d17e107c51a';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON inventory.tbinvstockcard REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbinvstockcard();
COMMENT ON TRIGGER pharma_writers_added ON inventory.tbinvstockcard IS 'pharmacy cd8a785dfd76357d8cee0b1cf06dc52b4b0e3e1e7b4de9fd454b1bccbfcc2df9';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON inventory.tbinvsupplier REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbinvsupplier();
COMMENT ON TRIGGER pharma_writers_added ON inventory.tbinvsupplier IS 'pharmacy bd3a0adbdef3e5dc1f76100d3e6989d5f5250e3bc7decff2683d43d0f46f64c6';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON inventory.tbinvterms REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbinvterms();
COMMENT ON TRIGGER pharma_writers_added ON inventory.tbinvterms IS 'pharmacy 88498b0d662d81a44861e599e995d07debad03cbf7c1ab64ae6aaee7dc017a54';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON inventory.tbpharmacashnumbergroup REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmacashnumbergroup();
COMMENT ON TRIGGER pharma_writers_added ON inventory.tbpharmacashnumbergroup IS 'pharmacy d24411b67117bcbf543073fb562a18b502a2097ae07e83c57a881f1e9f14fe5e';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON inventory.tbpharmacashnumbers REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmacashnumbers();
COMMENT ON TRIGGER pharma_writers_added ON inventory.tbpharmacashnumbers IS 'pharmacy bb02844cf524cb3d420001bded1589e4955e0ef5ae5d98941bcf92adaac22410';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON inventory.tbpharmacashprint REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmacashprint();
COMMENT ON TRIGGER pharma_writers_added ON inventory.tbpharmacashprint IS 'pharmacy 9f7dfd65ed05b4ba01d5f994f09f6d74875ffe146451850cd5fde6ed1cd263e6';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON inventory.tbpharmacashstockcard REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmacashstockcard();
COMMENT ON TRIGGER pharma_writers_added ON inventory.tbpharmacashstockcard IS 'pharmacy a495845e102152afbe09460fbeb422a57b0cdbca9d9b594707e3cd8ad6d1d63d';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON inventory.tbpharmachargepreview REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmachargepreview();
COMMENT ON TRIGGER pharma_writers_added ON inventory.tbpharmachargepreview IS 'pharmacy 0f9ab8170917c2be67941543cd042701907d088f2d6728db10d90bdaba5376e9';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON inventory.tbpharmachargeprint REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmachargeprint();
COMMENT ON TRIGGER pharma_writers_added ON inventory.tbpharmachargeprint IS 'pharmacy de0be6214503177be72a60883b943066b8c344d73974090476a4bb4c211d47be';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON inventory.tbpharmacmprint REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmacmprint();
COMMENT ON TRIGGER pharma_writers_added ON inventory.tbpharmacmprint IS 'pharmacy 0830f35ec370318320f6a41ae125b96a92a99433ed9e8b9534547b9140297870';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON inventory.tbpharmaincomesummary REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmaincomesummary();
COMMENT ON TRIGGER pharma_writers_added ON inventory.tbpharmaincomesummary IS 'pharmacy b3c558aa8fbbb2d87be23a17b26743422bb3b4fcc8f10e44d20d51a7edb0f67e';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON inventory.tbpharmaoptions REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmaoptions();
COMMENT ON TRIGGER pharma_writers_added ON inventory.tbpharmaoptions IS 'pharmacy f49bbc4f7c65a70fd116167fb1988a2e12eb0ebd0edc6d4f92f96d188ec0bcc7';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON inventory.tbpharmaseries REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmaseries();
COMMENT ON TRIGGER pharma_writers_added ON inventory.tbpharmaseries IS 'pharmacy cca1d43ac17360b4ca6c5f4b84161b4147a1af233383010d1d4dca4f9c347da8';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON inventory.tbinvent FOR EACH ROW WHEN (((old.* IS DISTINCT FROM new.*) OR (((old.itemid)::text COLLATE "C") IS DISTINCT FROM ((new.itemid)::text COLLATE "C")))) EXECUTE FUNCTION public.pharma_writers_inventory_tbinvent();
COMMENT ON TRIGGER pharma_writers_changed ON inventory.tbinvent IS 'pharmacy 31c988ee295e8acd5750c9895f98c5197d903338c650ebcbb8f6335f1598ca20';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON inventory.tbinvoutsidemedschargeslip FOR EACH ROW WHEN ((old.* IS DISTINCT FROM new.*)) EXECUTE FUNCTION public.pharma_writers_inventory_tbinvoutsidemedschargeslip();
COMMENT ON TRIGGER pharma_writers_changed ON inventory.tbinvoutsidemedschargeslip IS 'pharmacy a3258400dcfdc83197be8684ca0fa3a88df97f0ee13cd02fe6daabba4aff1a1c';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON inventory.tbinvoutsidemedsstockcard FOR EACH ROW WHEN (((old.* IS DISTINCT FROM new.*) OR (((old.itemid)::text COLLATE "C") IS DISTINCT FROM ((new.itemid)::text COLLATE "C")))) EXECUTE FUNCTION public.pharma_writers_inventory_tbinvoutsidemedsstockcard();
COMMENT ON TRIGGER pharma_writers_changed ON inventory.tbinvoutsidemedsstockcard IS 'pharmacy c40fedbbf2bacf077802e0dc0b5f939ffe86c02e0ce45af0ccb903b00d631f83';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON inventory.tbinvprescription FOR EACH ROW WHEN ((old.* IS DISTINCT FROM new.*)) EXECUTE FUNCTION public.pharma_writers_inventory_tbinvprescription();
COMMENT ON TRIGGER pharma_writers_changed ON inventory.tbinvprescription IS 'pharmacy 8783dcda938db09bfc42ccdc597a0803efbf740a0b91da14f2a16fe9ea02a61e';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON inventory.tbinvstockcard FOR EACH ROW WHEN (((old.* IS DISTINCT FROM new.*) OR (((old.itemid)::text COLLATE "C") IS DISTINCT FROM ((new.itemid)::text COLLATE "C")))) EXECUTE FUNCTION public.pharma_writers_inventory_tbinvstockcard();
COMMENT ON TRIGGER pharma_writers_changed ON inventory.tbinvstockcard IS 'pharmacy ec4a8bcf745955e456f9ecaf103614bf0430bdb176d26f032ae422c7f3a53d45';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON inventory.tbinvsupplier FOR EACH ROW WHEN (((old.* IS DISTINCT FROM new.*) OR (((old.suppliername)::text COLLATE "C") IS DISTINCT FROM ((new.suppliername)::text COLLATE "C")))) EXECUTE FUNCTION public.pharma_writers_inventory_tbinvsupplier();
COMMENT ON TRIGGER pharma_writers_changed ON inventory.tbinvsupplier IS 'pharmacy ffbe1d605df9d16ee61c33bccaf8ce1b8862996a3355281c79ccc6dfba31e131';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON inventory.tbinvterms FOR EACH ROW WHEN (((old.* IS DISTINCT FROM new.*) OR (((old.terms)::text COLLATE "C") IS DISTINCT FROM ((new.terms)::text COLLATE "C")))) EXECUTE FUNCTION public.pharma_writers_inventory_tbinvterms();
COMMENT ON TRIGGER pharma_writers_changed ON inventory.tbinvterms IS 'pharmacy e9ab70e4f71c441cf96e07c77528441c71c55959132947ed30754a63db0fc67a';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON inventory.tbpharmacashnumbergroup FOR EACH ROW WHEN ((old.* IS DISTINCT FROM new.*)) EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmacashnumbergroup();
COMMENT ON TRIGGER pharma_writers_changed ON inventory.tbpharmacashnumbergroup IS 'pharmacy 2e90de27940e3a27bd84da59002f2d06e75ea9391d4e266416717f773d69c443';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON inventory.tbpharmacashnumbers FOR EACH ROW WHEN ((old.* IS DISTINCT FROM new.*)) EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmacashnumbers();
COMMENT ON TRIGGER pharma_writers_changed ON inventory.tbpharmacashnumbers IS 'pharmacy 902117f886f509d815fc762106b6a07eb3c70a1c1a979b4d9c1ae1fd1044b181';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON inventory.tbpharmacashprint FOR EACH ROW WHEN ((old.* IS DISTINCT FROM new.*)) EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmacashprint();
COMMENT ON TRIGGER pharma_writers_changed ON inventory.tbpharmacashprint IS 'pharmacy dc80fcee5fb8845133cdf75228e5cb171feaba2a54708a0459b9d223333e8078';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON inventory.tbpharmacashstockcard FOR EACH ROW WHEN ((old.* IS DISTINCT FROM new.*)) EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmacashstockcard();
COMMENT ON TRIGGER pharma_writers_changed ON inventory.tbpharmacashstockcard IS 'pharmacy f3c9b2603292727e2431f1094c872a41faed372c835bc86abc3d6511266052d0';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON inventory.tbpharmachargepreview FOR EACH ROW WHEN ((old.* IS DISTINCT FROM new.*)) EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmachargepreview();
COMMENT ON TRIGGER pharma_writers_changed ON inventory.tbpharmachargepreview IS 'pharmacy 9133274c265b5008fd7920e23c392c93db0ceb60a749f04a18bffd72b54fcfb9';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON inventory.tbpharmachargeprint FOR EACH ROW WHEN ((old.* IS DISTINCT FROM new.*)) EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmachargeprint();
COMMENT ON TRIGGER pharma_writers_changed ON inventory.tbpharmachargeprint IS 'pharmacy 5b86c05c55133f68da751d96ffcd578edb331201568c5f54009b2afec5bf232a';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON inventory.tbpharmacmprint FOR EACH ROW WHEN ((old.* IS DISTINCT FROM new.*)) EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmacmprint();
COMMENT ON TRIGGER pharma_writers_changed ON inventory.tbpharmacmprint IS 'pharmacy caa789b6f47aadded72352ee92026e1ce55cd02b2eb1f9d757d0dae3bdaf4af3';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON inventory.tbpharmaincomesummary FOR EACH ROW WHEN ((old.* IS DISTINCT FROM new.*)) EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmaincomesummary();
COMMENT ON TRIGGER pharma_writers_changed ON inventory.tbpharmaincomesummary IS 'pharmacy f47f5c95c331bda3c6c46dd5da167ba88f0558d2176d4c9a541379c2b0e2b6eb';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON inventory.tbpharmaoptions FOR EACH ROW WHEN ((old.* IS DISTINCT FROM new.*)) EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmaoptions();
COMMENT ON TRIGGER pharma_writers_changed ON inventory.tbpharmaoptions IS 'pharmacy a23a1ac15d6cddbcb2093fbf7ad363f9e1c36750a4b44367f796bc06ff0137fd';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON inventory.tbpharmaseries FOR EACH ROW WHEN (((old.* IS DISTINCT FROM new.*) OR (((old.seriesid)::text COLLATE "C") IS DISTINCT FROM ((new.seriesid)::text COLLATE "C")))) EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmaseries();
COMMENT ON TRIGGER pharma_writers_changed ON inventory.tbpharmaseries IS 'pharmacy 233eaba01906a052943c54c2c10f1689b918a87117ed8625d29ed0b452e3f2f3';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON inventory.tbinvent REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbinvent();
COMMENT ON TRIGGER pharma_writers_removed ON inventory.tbinvent IS 'pharmacy e39b6d20bbfbd63741d911af3947b10360f1b80ec922e8eef949e9c213e5d3f8';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON inventory.tbinvoutsidemedschargeslip REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbinvoutsidemedschargeslip();
COMMENT ON TRIGGER pharma_writers_removed ON inventory.tbinvoutsidemedschargeslip IS 'pharmacy 1baa974ccde83460ec7f31e248863d4f826ffc5f43e069ca3d51aa852a0f6820';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON inventory.tbinvoutsidemedsstockcard REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbinvoutsidemedsstockcard();
COMMENT ON TRIGGER pharma_writers_removed ON inventory.tbinvoutsidemedsstockcard IS 'pharmacy 1b8906a55e301679e07c42be3440636d5c40874169323c153701591d86998c63';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON inventory.tbinvprescription REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbinvprescription();
COMMENT ON TRIGGER pharma_writers_removed ON inventory.tbinvprescription IS 'pharmacy e66910b5adb9b90bc5534faa6da7f7683e51c53af1241e042e1616313efd035c';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON inventory.tbinvstockcard REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbinvstockcard();
COMMENT ON TRIGGER pharma_writers_removed ON inventory.tbinvstockcard IS 'pharmacy 3a05668a3b6da22a11040b2bbf772313a14fa4155ae59de1a2b0955230bf9e2c';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON inventory.tbinvsupplier REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbinvsupplier();
COMMENT ON TRIGGER pharma_writers_removed ON inventory.tbinvsupplier IS 'pharmacy 13c0a5c1304093c5caeaa7e5bf97b2431b9d383ffc92fe0aa34716bf199722fe';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON inventory.tbinvterms REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbinvterms();
COMMENT ON TRIGGER pharma_writers_removed ON inventory.tbinvterms IS 'pharmacy 9736227e409a14f9736504d432061317e40d553387814e96b050d6c6dbac10da';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON inventory.tbpharmacashnumbergroup REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmacashnumbergroup();
COMMENT ON TRIGGER pharma_writers_removed ON inventory.tbpharmacashnumbergroup IS 'pharmacy a2d09ee8cc3c7f30a67b09d910185178ecf183dbd858d51aeefe3862d382a232';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON inventory.tbpharmacashnumbers REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmacashnumbers();
COMMENT ON TRIGGER pharma_writers_removed ON inventory.tbpharmacashnumbers IS 'pharmacy 4e00c2a852719ac080279ef05a74b45d9718156657bb15a83556951a06c94e6e';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON inventory.tbpharmacashprint REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmacashprint();
COMMENT ON TRIGGER pharma_writers_removed ON inventory.tbpharmacashprint IS 'pharmacy 09915872dcc5319ba030480bac37ccbd1735bb2c2b054452a27f6c48d70af2af';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON inventory.tbpharmacashstockcard REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmacashstockcard();
COMMENT ON TRIGGER pharma_writers_removed ON inventory.tbpharmacashstockcard IS 'pharmacy 6b09967c02aa777a7b05bc46d5c4004e76441786784f5ab85a17682e29e78f2a';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON inventory.tbpharmachargepreview REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmachargepreview();
COMMENT ON TRIGGER pharma_writers_removed ON inventory.tbpharmachargepreview IS 'pharmacy 49490fc6a06186b72cd41ac9ce160a32e020e083a14e74831403decb193a975f';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON inventory.tbpharmachargeprint REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmachargeprint();
COMMENT ON TRIGGER pharma_writers_removed ON inventory.tbpharmachargeprint IS 'pharmacy c0ee2205d3d4b8194bc4eae407fc5ff997fb54e8e6681873e8e08d41c1566f59';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON inventory.tbpharmacmprint REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmacmprint();
COMMENT ON TRIGGER pharma_writers_removed ON inventory.tbpharmacmprint IS 'pharmacy 4e61e6cc30c2829a47da64d27e3eb289cbf4d87e8592dbf3d05bb1e3a81f676a';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON inventory.tbpharmaincomesummary REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmaincomesummary();
COMMENT ON TRIGGER pharma_writers_removed ON inventory.tbpharmaincomesummary IS 'pharmacy 5d917d14dc62696f1114cc68e91f309271f7344a8dee8725e9e068302406e84a';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON inventory.tbpharmaoptions REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmaoptions();
COMMENT ON TRIGGER pharma_writers_removed ON inventory.tbpharmaoptions IS 'pharmacy b9538050423c96f44e31a29fa6890867d9bcbae0eaa963453e81be033e512df3';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON inventory.tbpharmaseries REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_inventory_tbpharmaseries();
COMMENT ON TRIGGER pharma_writers_removed ON inventory.tbpharmaseries IS 'pharmacy 9fa827ab575723a2bf7f925ceaf8faac2fe36982737c1bbc92176dd07cb82757';
CREATE TRIGGER pharma_rules BEFORE UPDATE ON patient_data.tbmaster FOR EACH ROW EXECUTE FUNCTION public.pharma_rules_patient_data_tbmaster();
COMMENT ON TRIGGER pharma_rules ON patient_data.tbmaster IS 'pharmacy 16cebbb4ca73bc5cea49ca0600af5599590dca730550ebcbe5f155bde4f05195';
CREATE TRIGGER pharma_rules BEFORE INSERT ON patient_data.tboutpatient FOR EACH ROW EXECUTE FUNCTION public.pharma_rules_patient_data_tboutpatient();
COMMENT ON TRIGGER pharma_rules ON patient_data.tboutpatient IS 'pharmacy 0c581dbfb59fa49268667a37cd31cabec807d5c3627069a5a21a5e9392cdf263';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON patient_data.tbmaster REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_patient_data_tbmaster();
COMMENT ON TRIGGER pharma_writers_added ON patient_data.tbmaster IS 'pharmacy 2a0f4638e36a84e59530efae12e1f6d204e4d7d87b1ebceb51972b21fd0a6869';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON patient_data.tbopdnumber REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_patient_data_tbopdnumber();
COMMENT ON TRIGGER pharma_writers_added ON patient_data.tbopdnumber IS 'pharmacy bcd9a7290b213d19bfe9f7397048e9de7716ada7ac8afa923d116fdd686da66d';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON patient_data.tboutpatient REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_patient_data_tboutpatient();
COMMENT ON TRIGGER pharma_writers_added ON patient_data.tboutpatient IS 'pharmacy bfa92b8a9b54960a7d262441e0496f3fb624b4941ca96aaff15867c33b487631';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON patient_data.tbpatient REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_patient_data_tbpatient();
COMMENT ON TRIGGER pharma_writers_added ON patient_data.tbpatient IS 'pharmacy e41ba805a898e84862f1c274f97f1fdc3cfd14ba0516cc127da9a2632eeaf0be';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON patient_data.tbpatient2 REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_patient_data_tbpatient2();
COMMENT ON TRIGGER pharma_writers_added ON patient_data.tbpatient2 IS 'pharmacy 0dc1d369a6fd682894b1e9919095f6f74139e1b8cec15aa3765c90f38c55b395';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON patient_data.tbmaster FOR EACH ROW WHEN (((old.* IS DISTINCT FROM new.*) OR (((old.lastname)::text COLLATE "C") IS DISTINCT FROM ((new.lastname)::text COLLATE "C")) OR (((old.firstname)::text COLLATE "C") IS DISTINCT FROM ((new.firstname)::text COLLATE "C")))) EXECUTE FUNCTION public.pharma_writers_patient_data_tbmaster();
COMMENT ON TRIGGER pharma_writers_changed ON patient_data.tbmaster IS 'pharmacy e4dc52e5aaa4558ae23c885c30fa7199db6571884558a18e641ec5285130f0c1';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON patient_data.tbopdnumber FOR EACH ROW WHEN ((old.* IS DISTINCT FROM new.*)) EXECUTE FUNCTION public.pharma_writers_patient_data_tbopdnumber();
COMMENT ON TRIGGER pharma_writers_changed ON patient_data.tbopdnumber IS 'pharmacy a63240e5e1c89252aa07db63b508f216c0f01a4b5188ff68ba93d941be3228df';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON patient_data.tboutpatient FOR EACH ROW WHEN ((old.* IS DISTINCT FROM new.*)) EXECUTE FUNCTION public.pharma_writers_patient_data_tboutpatient();
COMMENT ON TRIGGER pharma_writers_changed ON patient_data.tboutpatient IS 'pharmacy 582b59e517d7e4e80c30f3fd3322b4e8101eca70efa8a110facb9dd03ec765db';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON patient_data.tbpatient FOR EACH ROW WHEN ((old.* IS DISTINCT FROM new.*)) EXECUTE FUNCTION public.pharma_writers_patient_data_tbpatient();
COMMENT ON TRIGGER pharma_writers_changed ON patient_data.tbpatient IS 'pharmacy 74ff85b65f160592be4d8e029299a5b0b6ec278ddeb2872dc7d6bab4c0aebc81';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON patient_data.tbpatient2 FOR EACH ROW WHEN ((old.* IS DISTINCT FROM new.*)) EXECUTE FUNCTION public.pharma_writers_patient_data_tbpatient2();
COMMENT ON TRIGGER pharma_writers_changed ON patient_data.tbpatient2 IS 'pharmacy f323435a0aa2eb2faaf021dd45aaf28b8b9e5fe9a584d1fd4dfe70fae8225611';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON patient_data.tbmaster REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_patient_data_tbmaster();
COMMENT ON TRIGGER pharma_writers_removed ON patient_data.tbmaster IS 'pharmacy 4f100ec1e3dbc0b52fa1d5690d8730710d5ef3b385803ca56f6e3a35d6535e8f';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON patient_data.tbopdnumber REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_patient_data_tbopdnumber();
COMMENT ON TRIGGER pharma_writers_removed ON patient_data.tbopdnumber IS 'pharmacy ace9bc522fc905f837653354c3b99d062059d79f4d7eb38e944297b43cbb6dbc';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON patient_data.tboutpatient REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_patient_data_tboutpatient();
COMMENT ON TRIGGER pharma_writers_removed ON patient_data.tboutpatient IS 'pharmacy b371c4057b70857785a6e52071b54f39442336f0534579f2379f3a1abeb6b094';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON patient_data.tbpatient REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_patient_data_tbpatient();
COMMENT ON TRIGGER pharma_writers_removed ON patient_data.tbpatient IS 'pharmacy 610b2f13e599ead08d4f78e2b5b12894f45657bddeff0ada2159f96f02ec3811';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON patient_data.tbpatient2 REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_patient_data_tbpatient2();
COMMENT ON TRIGGER pharma_writers_removed ON patient_data.tbpatient2 IS 'pharmacy 68b3e941b52b22b6bbace2708320dd6cadd390306f3cecfa80a31e6ec8e02a9b';
CREATE TRIGGER pharma_rules BEFORE UPDATE ON station.tbnursecommunicationfile FOR EACH ROW EXECUTE FUNCTION public.pharma_rules_station_tbnursecommunicationfile();
COMMENT ON TRIGGER pharma_rules ON station.tbnursecommunicationfile IS 'pharmacy ede66a32f24fa8a4ca5f9c56f5a8dfef53215e33c36707a8608274336b4974ed';
CREATE TRIGGER pharma_rules BEFORE UPDATE ON station.tbnurseunitdose FOR EACH ROW EXECUTE FUNCTION public.pharma_rules_station_tbnurseunitdose();
COMMENT ON TRIGGER pharma_rules ON station.tbnurseunitdose IS 'pharmacy d8140df961155ffa40b357a06ea7881ae62b2f51e38e93d373ec7330593d5275';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON station.tbnursecommunicationfile REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_station_tbnursecommunicationfile();
COMMENT ON TRIGGER pharma_writers_added ON station.tbnursecommunicationfile IS 'pharmacy fd2ac40ebcf74f7e126046ea163889df6ebf992e8071be9fd2830a35d24cbd1e';
CREATE TRIGGER pharma_writers_added AFTER INSERT ON station.tbnurseunitdose REFERENCING NEW TABLE AS written FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_station_tbnurseunitdose();
COMMENT ON TRIGGER pharma_writers_added ON station.tbnurseunitdose IS 'pharmacy bd58c51e6fe75799801b5c311718ceaad8fbd9752af657ce45b8defb3932c888';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON station.tbnursecommunicationfile FOR EACH ROW WHEN ((old.* IS DISTINCT FROM new.*)) EXECUTE FUNCTION public.pharma_writers_station_tbnursecommunicationfile();
COMMENT ON TRIGGER pharma_writers_changed ON station.tbnursecommunicationfile IS 'pharmacy db1a8004b1fbeecac2acffb1f888093e3d596e61ac9980ec5424b71b117f57f2';
CREATE TRIGGER pharma_writers_changed AFTER UPDATE ON station.tbnurseunitdose FOR EACH ROW WHEN ((old.* IS DISTINCT FROM new.*)) EXECUTE FUNCTION public.pharma_writers_station_tbnurseunitdose();
COMMENT ON TRIGGER pharma_writers_changed ON station.tbnurseunitdose IS 'pharmacy ae06a2d5cc4034dedd44790bc5bdb0b9deed17e78e6bd0eef528c94712862d23';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON station.tbnursecommunicationfile REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_station_tbnursecommunicationfile();
COMMENT ON TRIGGER pharma_writers_removed ON station.tbnursecommunicationfile IS 'pharmacy 7a3dff3fe7173e17da1234fd861b6a788bc554b067325893e39be5fa46df3771';
CREATE TRIGGER pharma_writers_removed AFTER DELETE ON station.tbnurseunitdose REFERENCING OLD TABLE AS earlier FOR EACH STATEMENT EXECUTE FUNCTION public.pharma_writers_station_tbnurseunitdose();
COMMENT ON TRIGGER pharma_writers_removed ON station.tbnurseunitdose IS 'pharmacy 5aac7fe8dcc14eac906b37ed1b179a90ca87ff1a198cdaf0ca9cd11185bb9dda';
CREATE POLICY pharma_own_rows ON inventory.tbpharmacashprint FOR SELECT USING (((login = ( SELECT public.pharma_login() AS pharma_login)) OR (login = 'earlier_owner'::text)));
COMMENT ON POLICY pharma_own_rows ON inventory.tbpharmacashprint IS 'pharmacy 14003d66a6c30c9c28edabe5d3b6a5d5689c860aeee26b24300eaddb9b4408aa';
CREATE POLICY pharma_own_rows ON inventory.tbpharmachargepreview FOR SELECT USING (((login = ( SELECT public.pharma_login() AS pharma_login)) OR (login = 'earlier_owner'::text)));
COMMENT ON POLICY pharma_own_rows ON inventory.tbpharmachargepreview IS 'pharmacy 11cdae0db41f6d29bb04a06f158157b2436c035d20b2532d11573faf4460363b';
CREATE POLICY pharma_own_rows ON inventory.tbpharmachargeprint FOR SELECT USING (((login = ( SELECT public.pharma_login() AS pharma_login)) OR (login = 'earlier_owner'::text)));
COMMENT ON POLICY pharma_own_rows ON inventory.tbpharmachargeprint IS 'pharmacy 07d1d5ea5104fea6c49bcf760bfe399b71c628e2abf621aaaef933c59c5838fd';
CREATE POLICY pharma_own_rows ON inventory.tbpharmacmprint FOR SELECT USING (((login = ( SELECT public.pharma_login() AS pharma_login)) OR (login = 'earlier_owner'::text)));
COMMENT ON POLICY pharma_own_rows ON inventory.tbpharmacmprint IS 'pharmacy 08fcf55d5539712bee103f306c193fee57370fa3b02db5ba13bffed1834bcf7d';
CREATE POLICY pharma_own_rows ON inventory.tbpharmaincomesummary FOR SELECT USING (((login = ( SELECT public.pharma_login() AS pharma_login)) OR (login = 'earlier_owner'::text)));
COMMENT ON POLICY pharma_own_rows ON inventory.tbpharmaincomesummary IS 'pharmacy c7eeaeb93d93adafd60733eb2d998117b36101cc6df353ad3c0ccaab0efab067';
CREATE POLICY pharma_own_rows_added ON inventory.tbpharmacashprint FOR INSERT WITH CHECK ((login = ( SELECT public.pharma_login() AS pharma_login)));
COMMENT ON POLICY pharma_own_rows_added ON inventory.tbpharmacashprint IS 'pharmacy b6341a10e404cf934608775f6fb2fbff6d930b7ba5028b963721425ddf046887';
CREATE POLICY pharma_own_rows_added ON inventory.tbpharmachargepreview FOR INSERT WITH CHECK ((login = ( SELECT public.pharma_login() AS pharma_login)));
COMMENT ON POLICY pharma_own_rows_added ON inventory.tbpharmachargepreview IS 'pharmacy 01df1c82ca295168bb3a529c5169ab1435905db51df645c974dc21eb1ca368aa';
CREATE POLICY pharma_own_rows_added ON inventory.tbpharmachargeprint FOR INSERT WITH CHECK ((login = ( SELECT public.pharma_login() AS pharma_login)));
COMMENT ON POLICY pharma_own_rows_added ON inventory.tbpharmachargeprint IS 'pharmacy 082f5e426c05fd45f9f562faef75a6cb35cab6cec60e15ec2e56032137235ad3';
CREATE POLICY pharma_own_rows_added ON inventory.tbpharmacmprint FOR INSERT WITH CHECK ((login = ( SELECT public.pharma_login() AS pharma_login)));
COMMENT ON POLICY pharma_own_rows_added ON inventory.tbpharmacmprint IS 'pharmacy bdefa4b1df0ef010ce69954d7c7714dcbc39fb82752197f98b9fb080af3b0608';
CREATE POLICY pharma_own_rows_added ON inventory.tbpharmaincomesummary FOR INSERT WITH CHECK ((login = ( SELECT public.pharma_login() AS pharma_login)));
COMMENT ON POLICY pharma_own_rows_added ON inventory.tbpharmaincomesummary IS 'pharmacy 54f49728349eebfa0aca67b4dd2a3e614dece3d2392adce71094069c9db7508d';
CREATE POLICY pharma_own_rows_changed ON inventory.tbpharmacashprint FOR UPDATE USING ((login = ( SELECT public.pharma_login() AS pharma_login))) WITH CHECK ((login = ( SELECT public.pharma_login() AS pharma_login)));
COMMENT ON POLICY pharma_own_rows_changed ON inventory.tbpharmacashprint IS 'pharmacy 91fe484c3352e592a92405754f6bcb3fe486504404ad5baa1cc8f0e82da6f02c';
CREATE POLICY pharma_own_rows_changed ON inventory.tbpharmachargepreview FOR UPDATE USING ((login = ( SELECT public.pharma_login() AS pharma_login))) WITH CHECK ((login = ( SELECT public.pharma_login() AS pharma_login)));
COMMENT ON POLICY pharma_own_rows_changed ON inventory.tbpharmachargepreview IS 'pharmacy b6b99fd95e997d38fb1f136e2ea9493461bf44bfc5eccc49efe2e1080c5785fa';
CREATE POLICY pharma_own_rows_changed ON inventory.tbpharmachargeprint FOR UPDATE USING ((login = ( SELECT public.pharma_login() AS pharma_login))) WITH CHECK ((login = ( SELECT public.pharma_login() AS pharma_login)));
COMMENT ON POLICY pharma_own_rows_changed ON inventory.tbpharmachargeprint IS 'pharmacy 89ccba0a46aeaee32b7ca54e7c9ede630e107824c63a7bbe420bee496bab3398';
CREATE POLICY pharma_own_rows_changed ON inventory.tbpharmacmprint FOR UPDATE USING ((login = ( SELECT public.pharma_login() AS pharma_login))) WITH CHECK ((login = ( SELECT public.pharma_login() AS pharma_login)));
COMMENT ON POLICY pharma_own_rows_changed ON inventory.tbpharmacmprint IS 'pharmacy e95ba8b8f587b75d7adc70557549ab430329a3dfb1599c0f51be820fb229d9f3';
CREATE POLICY pharma_own_rows_changed ON inventory.tbpharmaincomesummary FOR UPDATE USING ((login = ( SELECT public.pharma_login() AS pharma_login))) WITH CHECK ((login = ( SELECT public.pharma_login() AS pharma_login)));
COMMENT ON POLICY pharma_own_rows_changed ON inventory.tbpharmaincomesummary IS 'pharmacy 7b5dbfec90822e6c3601ad8762b24397675c74db8f1c48f29499afaa5e6dffb5';
ALTER TABLE inventory.tbpharmacashprint ENABLE ROW LEVEL SECURITY;
ALTER TABLE inventory.tbpharmachargepreview ENABLE ROW LEVEL SECURITY;
ALTER TABLE inventory.tbpharmachargeprint ENABLE ROW LEVEL SECURITY;
ALTER TABLE inventory.tbpharmacmprint ENABLE ROW LEVEL SECURITY;
ALTER TABLE inventory.tbpharmaincomesummary ENABLE ROW LEVEL SECURITY;
GRANT USAGE ON SCHEMA billing TO earlier_ws_group;
GRANT USAGE ON SCHEMA build_file TO earlier_ws_group;
GRANT USAGE ON SCHEMA inventory TO earlier_ws_group;
GRANT USAGE ON SCHEMA password TO earlier_ws_group;
GRANT USAGE ON SCHEMA patient_data TO earlier_ws_group;
GRANT USAGE ON SCHEMA radiology TO earlier_ws_group;
GRANT USAGE ON SCHEMA station TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.fn_inv_pdeasql(locations text) FROM PUBLIC;
GRANT ALL ON FUNCTION public.fn_inv_pdeasql(locations text) TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.getdate() FROM PUBLIC;
GRANT ALL ON FUNCTION public.getdate() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.host_id() FROM PUBLIC;
GRANT ALL ON FUNCTION public.host_id() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_checkpassword(given_challenge text) FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_checkpassword(given_challenge text) TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_clearpatient(admission text, revenue text, employee text, clearance_remarks text) FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_clearpatient(admission text, revenue text, employee text, clearance_remarks text) TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_deletelines(kind text, key1 text, key2 text, key3 text) FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_deletelines(kind text, key1 text, key2 text, key3 text) TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_givebacknumber(series text, taken text) FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_givebacknumber(series text, taken text) TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_lockholders(waiter integer) FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_lockholders(waiter integer) TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_login() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_login() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_passwordanswer(given_challenge text, given_department text, given_answer text) FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_passwordanswer(given_challenge text, given_department text, given_answer text) TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_passwordchallenge(employee text) FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_passwordchallenge(employee text) TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_recordcashgroup(slip text, reportdate text) FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_recordcashgroup(slip text, reportdate text) TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_rules_billing_tbcashcommunication() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_rules_billing_tbcashcommunication() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_rules_billing_tbclearance() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_rules_billing_tbclearance() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_rules_inventory_tbinvent() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_rules_inventory_tbinvent() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_rules_inventory_tbinvoutsidemedsstockcard() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_rules_inventory_tbinvoutsidemedsstockcard() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_rules_inventory_tbinvprescription() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_rules_inventory_tbinvprescription() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_rules_inventory_tbinvstockcard() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_rules_inventory_tbinvstockcard() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_rules_inventory_tbinvsupplier() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_rules_inventory_tbinvsupplier() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_rules_inventory_tbinvterms() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_rules_inventory_tbinvterms() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_rules_inventory_tbpharmacashnumbergroup() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_rules_inventory_tbpharmacashnumbergroup() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_rules_inventory_tbpharmacashprint() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_rules_inventory_tbpharmacashprint() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_rules_inventory_tbpharmacashstockcard() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_rules_inventory_tbpharmacashstockcard() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_rules_inventory_tbpharmachargepreview() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_rules_inventory_tbpharmachargepreview() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_rules_inventory_tbpharmachargeprint() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_rules_inventory_tbpharmachargeprint() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_rules_inventory_tbpharmacmprint() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_rules_inventory_tbpharmacmprint() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_rules_inventory_tbpharmaincomesummary() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_rules_inventory_tbpharmaincomesummary() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_rules_inventory_tbpharmaoptions() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_rules_inventory_tbpharmaoptions() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_rules_patient_data_tbmaster() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_rules_patient_data_tbmaster() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_rules_patient_data_tboutpatient() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_rules_patient_data_tboutpatient() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_rules_station_tbnursecommunicationfile() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_rules_station_tbnursecommunicationfile() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_rules_station_tbnurseunitdose() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_rules_station_tbnurseunitdose() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_takenumber(series text, shown text) FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_takenumber(series text, shown text) TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_takeopdnumber() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_takeopdnumber() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_trywritelock() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_trywritelock() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writelock() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writelock() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_billing_tbassessmentnum() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_billing_tbassessmentnum() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_billing_tbcashcommunication() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_billing_tbcashcommunication() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_billing_tbclearance() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_billing_tbclearance() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_inventory_tbinvent() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_inventory_tbinvent() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_inventory_tbinvoutsidemedschargeslip() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_inventory_tbinvoutsidemedschargeslip() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_inventory_tbinvoutsidemedsstockcard() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_inventory_tbinvoutsidemedsstockcard() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_inventory_tbinvprescription() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_inventory_tbinvprescription() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_inventory_tbinvstockcard() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_inventory_tbinvstockcard() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_inventory_tbinvsupplier() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_inventory_tbinvsupplier() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_inventory_tbinvterms() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_inventory_tbinvterms() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_inventory_tbpharmacashnumbergroup() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_inventory_tbpharmacashnumbergroup() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_inventory_tbpharmacashnumbers() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_inventory_tbpharmacashnumbers() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_inventory_tbpharmacashprint() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_inventory_tbpharmacashprint() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_inventory_tbpharmacashstockcard() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_inventory_tbpharmacashstockcard() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_inventory_tbpharmachargepreview() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_inventory_tbpharmachargepreview() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_inventory_tbpharmachargeprint() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_inventory_tbpharmachargeprint() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_inventory_tbpharmacmprint() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_inventory_tbpharmacmprint() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_inventory_tbpharmaincomesummary() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_inventory_tbpharmaincomesummary() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_inventory_tbpharmaoptions() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_inventory_tbpharmaoptions() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_inventory_tbpharmaseries() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_inventory_tbpharmaseries() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_patient_data_tbmaster() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_patient_data_tbmaster() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_patient_data_tbopdnumber() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_patient_data_tbopdnumber() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_patient_data_tboutpatient() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_patient_data_tboutpatient() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_patient_data_tbpatient() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_patient_data_tbpatient() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_patient_data_tbpatient2() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_patient_data_tbpatient2() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_station_tbnursecommunicationfile() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_station_tbnursecommunicationfile() TO earlier_ws_group;
REVOKE ALL ON FUNCTION public.pharma_writers_station_tbnurseunitdose() FROM PUBLIC;
GRANT ALL ON FUNCTION public.pharma_writers_station_tbnurseunitdose() TO earlier_ws_group;
GRANT SELECT ON TABLE billing.tbcashcommunication TO earlier_ws_group;
GRANT INSERT(refnum) ON TABLE billing.tbcashcommunication TO earlier_ws_group;
GRANT INSERT(idnum) ON TABLE billing.tbcashcommunication TO earlier_ws_group;
GRANT INSERT(hospnum) ON TABLE billing.tbcashcommunication TO earlier_ws_group;
GRANT INSERT(patientname) ON TABLE billing.tbcashcommunication TO earlier_ws_group;
GRANT INSERT(roomid) ON TABLE billing.tbcashcommunication TO earlier_ws_group;
GRANT INSERT(stationid) ON TABLE billing.tbcashcommunication TO earlier_ws_group;
GRANT INSERT(itemid) ON TABLE billing.tbcashcommunication TO earlier_ws_group;
GRANT INSERT(description) ON TABLE billing.tbcashcommunication TO earlier_ws_group;
GRANT INSERT(quantity) ON TABLE billing.tbcashcommunication TO earlier_ws_group;
GRANT INSERT(unitprice) ON TABLE billing.tbcashcommunication TO earlier_ws_group;
GRANT INSERT(amount) ON TABLE billing.tbcashcommunication TO earlier_ws_group;
GRANT INSERT(doctorid) ON TABLE billing.tbcashcommunication TO earlier_ws_group;
GRANT INSERT(doctorname) ON TABLE billing.tbcashcommunication TO earlier_ws_group;
GRANT INSERT(rxnumber) ON TABLE billing.tbcashcommunication TO earlier_ws_group;
GRANT INSERT(lotnumber) ON TABLE billing.tbcashcommunication TO earlier_ws_group;
GRANT INSERT(s2number) ON TABLE billing.tbcashcommunication TO earlier_ws_group;
GRANT INSERT(completionstatus) ON TABLE billing.tbcashcommunication TO earlier_ws_group;
GRANT INSERT(requestnum) ON TABLE billing.tbcashcommunication TO earlier_ws_group;
GRANT INSERT(revenueid) ON TABLE billing.tbcashcommunication TO earlier_ws_group;
GRANT INSERT(userid) ON TABLE billing.tbcashcommunication TO earlier_ws_group;
GRANT INSERT(transdate) ON TABLE billing.tbcashcommunication TO earlier_ws_group;
GRANT UPDATE(recordstatus) ON TABLE billing.tbcashcommunication TO earlier_ws_group;
GRANT SELECT ON TABLE billing.tbclearance TO earlier_ws_group;
GRANT SELECT ON TABLE billing.tbparsdocument TO earlier_ws_group;
GRANT SELECT ON TABLE billing.tbschemaversion TO earlier_ws_group;
GRANT SELECT ON TABLE build_file.tbcocompany TO earlier_ws_group;
GRANT SELECT ON TABLE build_file.tbcodoctor TO earlier_ws_group;
GRANT SELECT ON TABLE build_file.tbcodosage TO earlier_ws_group;
GRANT SELECT ON TABLE build_file.tbcoexecutivepackage TO earlier_ws_group;
GRANT SELECT ON TABLE build_file.tbcoroom TO earlier_ws_group;
GRANT SELECT ON TABLE build_file.tbcostation TO earlier_ws_group;
GRANT SELECT ON TABLE build_file.tbschemaversion TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbforgeneric TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbinvadjustment TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbinvclassification TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbinvent TO earlier_ws_group;
GRANT UPDATE(stockonhand) ON TABLE inventory.tbinvent TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbinvgrouptype TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbinvlocation TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbinvmaster TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbinvoutsidemedschargeslip TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbinvoutsidemedsstockcard TO earlier_ws_group;
GRANT INSERT(summarycode) ON TABLE inventory.tbinvoutsidemedsstockcard TO earlier_ws_group;
GRANT INSERT(hospnum) ON TABLE inventory.tbinvoutsidemedsstockcard TO earlier_ws_group;
GRANT INSERT(idnum) ON TABLE inventory.tbinvoutsidemedsstockcard TO earlier_ws_group;
GRANT INSERT(itemid) ON TABLE inventory.tbinvoutsidemedsstockcard TO earlier_ws_group;
GRANT INSERT(transdate) ON TABLE inventory.tbinvoutsidemedsstockcard TO earlier_ws_group;
GRANT INSERT(revenueid) ON TABLE inventory.tbinvoutsidemedsstockcard TO earlier_ws_group;
GRANT INSERT(refnum) ON TABLE inventory.tbinvoutsidemedsstockcard TO earlier_ws_group;
GRANT INSERT(quantity) ON TABLE inventory.tbinvoutsidemedsstockcard TO earlier_ws_group;
GRANT INSERT(userid) ON TABLE inventory.tbinvoutsidemedsstockcard TO earlier_ws_group;
GRANT INSERT(dosageid) ON TABLE inventory.tbinvoutsidemedsstockcard TO earlier_ws_group;
GRANT INSERT(locationid) ON TABLE inventory.tbinvoutsidemedsstockcard TO earlier_ws_group;
GRANT INSERT(roomid) ON TABLE inventory.tbinvoutsidemedsstockcard TO earlier_ws_group;
GRANT INSERT(shift) ON TABLE inventory.tbinvoutsidemedsstockcard TO earlier_ws_group;
GRANT INSERT(hostname) ON TABLE inventory.tbinvoutsidemedsstockcard TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbinvprescription TO earlier_ws_group;
GRANT UPDATE(isassessed) ON TABLE inventory.tbinvprescription TO earlier_ws_group;
GRANT UPDATE(recordstatus) ON TABLE inventory.tbinvprescription TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbinvprescriptionorders TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbinvrivheader TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbinvrrdetails TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(hospnum) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(idnum) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(itemid) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(transdate) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(refnum) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(quantity) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(qtyissued) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(amount) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(unitcost) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(userid) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(dosageid) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(doctorid) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(locationid) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(revenueid) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(roomid) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(shift) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(summarycode) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(linecode) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(transmark) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(creditflag) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(remarks) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(requestnum) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(patienttype) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(requestsource) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(transactionkind) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(creditmemonum) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(requestitemid) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(discount) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(lotnumber) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(rxnumber) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(s2number) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(verifyid) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(hostid) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(accountnum) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(cashidnum) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT INSERT(reportdate) ON TABLE inventory.tbinvstockcard TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbinvsupplier TO earlier_ws_group;
GRANT INSERT(supplierid) ON TABLE inventory.tbinvsupplier TO earlier_ws_group;
GRANT INSERT(suppliername),UPDATE(suppliername) ON TABLE inventory.tbinvsupplier TO earlier_ws_group;
GRANT INSERT(status),UPDATE(status) ON TABLE inventory.tbinvsupplier TO earlier_ws_group;
GRANT INSERT(suppliertype),UPDATE(suppliertype) ON TABLE inventory.tbinvsupplier TO earlier_ws_group;
GRANT INSERT(address1),UPDATE(address1) ON TABLE inventory.tbinvsupplier TO earlier_ws_group;
GRANT INSERT(address2),UPDATE(address2) ON TABLE inventory.tbinvsupplier TO earlier_ws_group;
GRANT INSERT(address3),UPDATE(address3) ON TABLE inventory.tbinvsupplier TO earlier_ws_group;
GRANT INSERT(termsid),UPDATE(termsid) ON TABLE inventory.tbinvsupplier TO earlier_ws_group;
GRANT INSERT(telnum),UPDATE(telnum) ON TABLE inventory.tbinvsupplier TO earlier_ws_group;
GRANT INSERT(freegoods),UPDATE(freegoods) ON TABLE inventory.tbinvsupplier TO earlier_ws_group;
GRANT INSERT(isvat),UPDATE(isvat) ON TABLE inventory.tbinvsupplier TO earlier_ws_group;
GRANT INSERT(contactperson),UPDATE(contactperson) ON TABLE inventory.tbinvsupplier TO earlier_ws_group;
GRANT INSERT(ssl),UPDATE(ssl) ON TABLE inventory.tbinvsupplier TO earlier_ws_group;
GRANT INSERT(pomonthstodeliver),UPDATE(pomonthstodeliver) ON TABLE inventory.tbinvsupplier TO earlier_ws_group;
GRANT INSERT(dohsuppliercode),UPDATE(dohsuppliercode) ON TABLE inventory.tbinvsupplier TO earlier_ws_group;
GRANT INSERT(tin),UPDATE(tin) ON TABLE inventory.tbinvsupplier TO earlier_ws_group;
GRANT UPDATE(pdeanum) ON TABLE inventory.tbinvsupplier TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbinvterms TO earlier_ws_group;
GRANT INSERT(terms),UPDATE(terms) ON TABLE inventory.tbinvterms TO earlier_ws_group;
GRANT INSERT(nodays),UPDATE(nodays) ON TABLE inventory.tbinvterms TO earlier_ws_group;
GRANT INSERT(status),UPDATE(status) ON TABLE inventory.tbinvterms TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbinvunitofmeasure TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbpharmacardtype TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbpharmacashnumbers TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbpharmacashprint TO earlier_ws_group;
GRANT INSERT(userid) ON TABLE inventory.tbpharmacashprint TO earlier_ws_group;
GRANT INSERT(cislip) ON TABLE inventory.tbpharmacashprint TO earlier_ws_group;
GRANT INSERT(idnum) ON TABLE inventory.tbpharmacashprint TO earlier_ws_group;
GRANT INSERT(itemid) ON TABLE inventory.tbpharmacashprint TO earlier_ws_group;
GRANT INSERT(description) ON TABLE inventory.tbpharmacashprint TO earlier_ws_group;
GRANT INSERT(quantity) ON TABLE inventory.tbpharmacashprint TO earlier_ws_group;
GRANT INSERT(unitprice) ON TABLE inventory.tbpharmacashprint TO earlier_ws_group;
GRANT INSERT(discount) ON TABLE inventory.tbpharmacashprint TO earlier_ws_group;
GRANT INSERT(amount) ON TABLE inventory.tbpharmacashprint TO earlier_ws_group;
GRANT INSERT(patientname) ON TABLE inventory.tbpharmacashprint TO earlier_ws_group;
GRANT INSERT(doctor) ON TABLE inventory.tbpharmacashprint TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbpharmacashreportdate TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbpharmacashstockcard TO earlier_ws_group;
GRANT INSERT(cislip) ON TABLE inventory.tbpharmacashstockcard TO earlier_ws_group;
GRANT INSERT(ornumber) ON TABLE inventory.tbpharmacashstockcard TO earlier_ws_group;
GRANT INSERT(assessrefnum) ON TABLE inventory.tbpharmacashstockcard TO earlier_ws_group;
GRANT INSERT(hospnum) ON TABLE inventory.tbpharmacashstockcard TO earlier_ws_group;
GRANT INSERT(idnum) ON TABLE inventory.tbpharmacashstockcard TO earlier_ws_group;
GRANT INSERT(cashidnum) ON TABLE inventory.tbpharmacashstockcard TO earlier_ws_group;
GRANT INSERT(itemid) ON TABLE inventory.tbpharmacashstockcard TO earlier_ws_group;
GRANT INSERT(transdate) ON TABLE inventory.tbpharmacashstockcard TO earlier_ws_group;
GRANT INSERT(quantity) ON TABLE inventory.tbpharmacashstockcard TO earlier_ws_group;
GRANT INSERT(unitprice) ON TABLE inventory.tbpharmacashstockcard TO earlier_ws_group;
GRANT INSERT(discount) ON TABLE inventory.tbpharmacashstockcard TO earlier_ws_group;
GRANT INSERT(amount) ON TABLE inventory.tbpharmacashstockcard TO earlier_ws_group;
GRANT INSERT(userid) ON TABLE inventory.tbpharmacashstockcard TO earlier_ws_group;
GRANT INSERT(dosageid) ON TABLE inventory.tbpharmacashstockcard TO earlier_ws_group;
GRANT INSERT(doctorid) ON TABLE inventory.tbpharmacashstockcard TO earlier_ws_group;
GRANT INSERT(locationid) ON TABLE inventory.tbpharmacashstockcard TO earlier_ws_group;
GRANT INSERT(shift) ON TABLE inventory.tbpharmacashstockcard TO earlier_ws_group;
GRANT INSERT(linecode) ON TABLE inventory.tbpharmacashstockcard TO earlier_ws_group;
GRANT INSERT(patienttype) ON TABLE inventory.tbpharmacashstockcard TO earlier_ws_group;
GRANT INSERT(reportdate) ON TABLE inventory.tbpharmacashstockcard TO earlier_ws_group;
GRANT INSERT(hostid) ON TABLE inventory.tbpharmacashstockcard TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(hospnum) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(idnum) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(itemid) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(transdate) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(summarycode) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(refnum) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(quantity) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(qtyissued) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(amount) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(userid) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(dosageid) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(doctorid) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(locationid) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(revenueid) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(roomid) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(shift) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(field17) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(field18) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(field19) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(field20) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(amounttext) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(field22) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(field23) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(field24) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(field25) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(field26) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT INSERT(hostid) ON TABLE inventory.tbpharmachargepreview TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbpharmachargeprint TO earlier_ws_group;
GRANT INSERT(userid) ON TABLE inventory.tbpharmachargeprint TO earlier_ws_group;
GRANT INSERT(refnum) ON TABLE inventory.tbpharmachargeprint TO earlier_ws_group;
GRANT INSERT(description) ON TABLE inventory.tbpharmachargeprint TO earlier_ws_group;
GRANT INSERT(quantity) ON TABLE inventory.tbpharmachargeprint TO earlier_ws_group;
GRANT INSERT(amount) ON TABLE inventory.tbpharmachargeprint TO earlier_ws_group;
GRANT INSERT(idnum) ON TABLE inventory.tbpharmachargeprint TO earlier_ws_group;
GRANT INSERT(itemid) ON TABLE inventory.tbpharmachargeprint TO earlier_ws_group;
GRANT INSERT(dosage) ON TABLE inventory.tbpharmachargeprint TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbpharmacmprint TO earlier_ws_group;
GRANT INSERT(userid) ON TABLE inventory.tbpharmacmprint TO earlier_ws_group;
GRANT INSERT(refnum) ON TABLE inventory.tbpharmacmprint TO earlier_ws_group;
GRANT INSERT(description) ON TABLE inventory.tbpharmacmprint TO earlier_ws_group;
GRANT INSERT(quantity) ON TABLE inventory.tbpharmacmprint TO earlier_ws_group;
GRANT INSERT(amount) ON TABLE inventory.tbpharmacmprint TO earlier_ws_group;
GRANT INSERT(chargeslip) ON TABLE inventory.tbpharmacmprint TO earlier_ws_group;
GRANT INSERT(qtyissued) ON TABLE inventory.tbpharmacmprint TO earlier_ws_group;
GRANT INSERT(idnum) ON TABLE inventory.tbpharmacmprint TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbpharmadiscounts TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbpharmaincomesummary TO earlier_ws_group;
GRANT INSERT(hostid) ON TABLE inventory.tbpharmaincomesummary TO earlier_ws_group;
GRANT INSERT(summarydate) ON TABLE inventory.tbpharmaincomesummary TO earlier_ws_group;
GRANT INSERT(inpatientcharges) ON TABLE inventory.tbpharmaincomesummary TO earlier_ws_group;
GRANT INSERT(chargereturns) ON TABLE inventory.tbpharmaincomesummary TO earlier_ws_group;
GRANT INSERT(opdcharges) ON TABLE inventory.tbpharmaincomesummary TO earlier_ws_group;
GRANT INSERT(cashsales),UPDATE(cashsales) ON TABLE inventory.tbpharmaincomesummary TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbpharmamaxcharges TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbpharmaoptions TO earlier_ws_group;
GRANT INSERT(communicationtimer),UPDATE(communicationtimer) ON TABLE inventory.tbpharmaoptions TO earlier_ws_group;
GRANT INSERT(seniorcitizendiscount),UPDATE(seniorcitizendiscount) ON TABLE inventory.tbpharmaoptions TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbpharmaseries TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbpharmashift TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbpharmaswitch TO earlier_ws_group;
GRANT SELECT ON TABLE inventory.tbschemaversion TO earlier_ws_group;
GRANT SELECT(employeeid) ON TABLE password.tbpasswordmain TO earlier_ws_group;
GRANT SELECT(departmentid) ON TABLE password.tbpasswordmain TO earlier_ws_group;
GRANT SELECT(name) ON TABLE password.tbpasswordmain TO earlier_ws_group;
GRANT SELECT(initials) ON TABLE password.tbpasswordmain TO earlier_ws_group;
GRANT SELECT(rights) ON TABLE password.tbpasswordmain TO earlier_ws_group;
GRANT SELECT(right_code1) ON TABLE password.tbpasswordmain TO earlier_ws_group;
GRANT SELECT(right_code2) ON TABLE password.tbpasswordmain TO earlier_ws_group;
GRANT SELECT ON TABLE password.tbschemaversion TO earlier_ws_group;
GRANT SELECT ON TABLE patient_data.tbhospitalinfo TO earlier_ws_group;
GRANT SELECT ON TABLE patient_data.tbmaster TO earlier_ws_group;
GRANT UPDATE(seniorcitizenid) ON TABLE patient_data.tbmaster TO earlier_ws_group;
GRANT UPDATE(scbookletnumber) ON TABLE patient_data.tbmaster TO earlier_ws_group;
GRANT SELECT ON TABLE patient_data.tboutpatient TO earlier_ws_group;
GRANT INSERT(idnum) ON TABLE patient_data.tboutpatient TO earlier_ws_group;
GRANT INSERT(hospnum) ON TABLE patient_data.tboutpatient TO earlier_ws_group;
GRANT INSERT(admdate) ON TABLE patient_data.tboutpatient TO earlier_ws_group;
GRANT INSERT(accountnum) ON TABLE patient_data.tboutpatient TO earlier_ws_group;
GRANT INSERT(age) ON TABLE patient_data.tboutpatient TO earlier_ws_group;
GRANT INSERT(patienttype) ON TABLE patient_data.tboutpatient TO earlier_ws_group;
GRANT UPDATE(pharmaseniordiscounted) ON TABLE patient_data.tboutpatient TO earlier_ws_group;
GRANT UPDATE(rxmark) ON TABLE patient_data.tboutpatient TO earlier_ws_group;
GRANT SELECT ON TABLE patient_data.tbpatient TO earlier_ws_group;
GRANT UPDATE(pharmaseniordiscounted) ON TABLE patient_data.tbpatient TO earlier_ws_group;
GRANT UPDATE(rxmark) ON TABLE patient_data.tbpatient TO earlier_ws_group;
GRANT SELECT ON TABLE patient_data.tbpatient2 TO earlier_ws_group;
GRANT UPDATE(patientsmed) ON TABLE patient_data.tbpatient2 TO earlier_ws_group;
GRANT SELECT ON TABLE patient_data.tbschemaversion TO earlier_ws_group;
GRANT SELECT ON TABLE radiology.tbschemaversion TO earlier_ws_group;
GRANT SELECT ON TABLE station.tbdischargenotice TO earlier_ws_group;
GRANT SELECT ON TABLE station.tbnursecommunicationfile TO earlier_ws_group;
GRANT UPDATE(recordstatus) ON TABLE station.tbnursecommunicationfile TO earlier_ws_group;
GRANT UPDATE(referencenum) ON TABLE station.tbnursecommunicationfile TO earlier_ws_group;
GRANT UPDATE(issueddate) ON TABLE station.tbnursecommunicationfile TO earlier_ws_group;
GRANT UPDATE(issuedby) ON TABLE station.tbnursecommunicationfile TO earlier_ws_group;
GRANT SELECT ON TABLE station.tbnurseunitdose TO earlier_ws_group;
GRANT UPDATE(recordstatus) ON TABLE station.tbnurseunitdose TO earlier_ws_group;
GRANT UPDATE(dateissued) ON TABLE station.tbnurseunitdose TO earlier_ws_group;
GRANT UPDATE(issuedby) ON TABLE station.tbnurseunitdose TO earlier_ws_group;
GRANT UPDATE(discontinuedby) ON TABLE station.tbnurseunitdose TO earlier_ws_group;
GRANT UPDATE(discontinueddate) ON TABLE station.tbnurseunitdose TO earlier_ws_group;
GRANT UPDATE(pharmadiscontinuedby) ON TABLE station.tbnurseunitdose TO earlier_ws_group;
GRANT UPDATE(pharmadiscontinueddate) ON TABLE station.tbnurseunitdose TO earlier_ws_group;
GRANT SELECT ON TABLE station.tbschemaversion TO earlier_ws_group;
-- The first rows, as the IT person adds them (README.md), the charge slips 100643 on.
INSERT INTO patient_data.tbhospitalinfo (Company, Address1) VALUES ('SAINT JUDE HOSPITAL', 'Quezon City');
INSERT INTO inventory.tbpharmaseries (SeriesID, Prefix, NextNumber, Digits)
    VALUES ('DispensingChargeSlip', '', 100643, 8), ('CreditMemo', 'CM', 1, 6), ('AdjustmentSlip', 'AS', 1, 6);
INSERT INTO inventory.tbpharmacashnumbers (NumbersID, CashNumber, DrugNumber, NonDrugNumber) VALUES (1, 1, 1, 1);
INSERT INTO inventory.tbpharmashift (FirstHr, SecondHr, ThirdHr) VALUES (7, 15, 23);
INSERT INTO inventory.tbpharmaoptions (CommunicationTimer, SeniorCitizenDiscount) VALUES (1, 20);
INSERT INTO inventory.tbinvlocation (LocationID, Location) VALUES ('20', 'PHARMACY');
INSERT INTO inventory.tbinvmaster (ItemID, ItemName, ItemDesc, Barcode, Route)
    VALUES ('10001', 'PARACETAMOL', '500mg tablet', '4800000000011', 'O');
INSERT INTO inventory.tbinvent (ItemID, LocationID, StockOnHand, CriticalLevel, SellingPriceIn, SellingPriceOut, UnitCost)
    VALUES ('10001', '20', 500, 50, 3.50, 3.50, 1.20);
INSERT INTO build_file.tbcostation (StationID, Station) VALUES ('MW', 'Medical Ward');
INSERT INTO build_file.tbcoroom (RoomID, StationID) VALUES ('301', 'MW');
INSERT INTO build_file.tbcodoctor (DoctorID, LastName, FirstName, MiddleName, Specialization)
    VALUES ('101', 'REYES', 'JOSE', 'MANALO', 'Internal Medicine');
INSERT INTO build_file.tbcodosage (DosageID, Dosage, Frequency) VALUES ('OD', 'once a day', 1);
INSERT INTO patient_data.tbmaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate)
    VALUES ('100001', 'SANTOS', 'PEDRO', 'CRUZ', 'M', '1961-05-01');
INSERT INTO patient_data.tbpatient (IDNum, HospNum, AdmDate, RoomID, StationID, DoctorID, Age)
    VALUES ('2600001', '100001', '2026-12-10 08:00:00', '301', 'MW', '101', '64');
