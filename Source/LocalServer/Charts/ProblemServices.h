#pragma once

class TLocalServer;
class TSqlExecutor;

// The patient record-keeping services of the EMR library: problems ("ProblemSvc"), the family
// health history ("FamilyHealthHistorySvc"), amendment requests ("AmendmentSvc") and records
// requests ("RecordsRequestSvc"). Their tables are guarded by the permission keys PROBLEM,
// FAMILYHEALTHHISTORY, AMENDMENT and RECORDSREQUEST (view to read, add, edit and delete as the
// change is), whatever the client checked.
//
// Problems:
// - A problem of an encounter saved with its UPDATEDATE set takes over the patient's older
//   active chronic problems of the same diagnosis: they turn inactive in the same transaction,
//   so a save that fails leaves them as they were.
// - The removing user written with a removal must be the session's own.
// - AddProblemByCode, UpdateProblemByCode and RemoveProblemByCode find the diagnosis by its
//   exact code (ICD-10 before ICD-9) and may be called again with the same effect: adding a
//   diagnosis the patient has as an active problem adds nothing; updating stamps today into
//   the active problems of the code; removing ends them (today, "Removed by reconciliation",
//   the session's user). Adding an unknown code or for an unknown patient raises; updating and
//   removing a code the patient does not have do nothing.
// - The reviewed stamp is one per patient, the moment and user of the last review.
//
// Records requests carry BUSINESSDAYSTOCOMPLETE: the weekdays after the request date up to the
// completion date, or up to today while the request is not complete.
void RegisterProblemServices(TLocalServer &server);

// The quick list of diagnoses as the clients' SQL reaches it (CHPROBQK): only the session
// user's rows, and every row added his, whatever USERID the client sent.
void PrepareProblemQuickSql(TSqlExecutor &executor);
