#pragma once

class TSqlExecutor;

// The clients' SQL reaches the quick picks (ChTmpQPk), their saved values (ChTmpQIt) and the
// quick free texts (ChTxtQk) of the session user only: each name is a view of his rows on the
// executor's connection, and writing a row of another user through it fails the statement. A
// value belongs to the user of its quick pick, so it is written only under a quick pick of his
// own; deleting a quick pick deletes its values with it, deleting a quick free text its text
// (the object under its key). The tables behind the views are not
// the clients' to read or write.
//
// Needs the session-user function of PrepareTaskSql on the executor.
void PrepareQuickPickSql(TSqlExecutor &executor);
