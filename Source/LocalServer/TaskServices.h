#pragma once

class TLocalServer;
class TSqlExecutor;

// "TasksSvc" over the table Tasks: deletes a task (by its ID, or every task of a detail
// record), completes and reopens one, gives one to another user and moves a detail's tasks
// from one provider to another. Each is one statement, so all-or-nothing; a task ID that
// names no task raises EROException and changes nothing. A task is completed or reopened only
// by its addressee, or by anyone when it is for every user (USERID 0); for another user's the
// call raises EZOLTPermissionDenied.
void RegisterTaskServices(TLocalServer &server);

// The client's SQL on TASKSUSR (the task types each user sees) reaches the session user's rows
// only: TASKSUSR is a view of his rows of TasksUserTypes on the executor's connection, and
// writing a row of another user through it fails the statement. TasksUserTypes itself is not the
// client's to read or write.
void PrepareTaskSql(TSqlExecutor &executor);
