-- The server checks the "Task" right when a task changes hands from now on: the groups that
-- exist keep what the shared library's default gives them (view, add, edit and delete).
INSERT OR IGNORE INTO GroupPermissions (GroupID, PermissionKey, PermissionValue)
SELECT g.GroupID, 'Task', 15 FROM UserGroups g WHERE g.IsAdministrator = 0;
