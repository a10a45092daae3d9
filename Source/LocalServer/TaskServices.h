#pragma once

class TLocalServer;

// "TasksSvc" over the table Tasks: deletes a task (by its ID, or every task of a detail
// record), completes and reopens one, gives one to another user and moves a detail's tasks
// from one provider to another. Each is one statement, so all-or-nothing; a task ID that
// names no task raises EROException and changes nothing.
void RegisterTaskServices(TLocalServer &server);
