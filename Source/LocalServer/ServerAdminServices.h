#pragma once

class TLocalServer;

// The administration of logins and of the object archive:
// - "UserAuthenticationAdminSvc" (also "ZOLTUserAuthenticationAdminSvc"), with the permission
//   "Administration - Login Security Policies": the login security policies as ServerInfo rows
//   (PassMinLength as PasswordMinLength, PassResetDays as PasswordMaxAgeDays, the rest under
//   their own names), each checked against its range; they take effect at once
//   (ReloadLoginPolicy). Authentication through a directory service is not supported on this
//   system, so policies that switch it on are refused; IsDirectoryServerAvailable only tries a
//   TCP connection to the host, for at most two seconds.
// - "ObjManAdminSvc" (also "ZOLTObjManAdminSvc"), with the permission "Administration - Data
//   Archive Management": checking that every stored part's file is there with the size the
//   rows say, and writing the files' sizes into the rows, each as a long process.
void RegisterServerAdminServices(TLocalServer &server);
