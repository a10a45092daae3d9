#pragma once

class TSqlExecutor;

// What the client's SQL of a claim transmission may write. A batch of the billing history
// (BillHist and its BillHDt rows: claims sent, printed or marked sent) is recorded only by a
// session holding "Transmit / Print Claims" with its execute right, which also lets a run store
// its profile's day counter (DaySubmissionNumber, SubmissionDayDate) without the right to edit
// claim profiles. ResponseFileHashes keeps the SHA-256 of every response file a run read, so that
// the same file fetched again is never read twice (its key refuses a second row).
void PrepareClaimTransmissionSql(TSqlExecutor &executor);
