#pragma once

#include <memory>

class TLocalFileTransfers;
class TLocalServer;

// The workstations' self-update, behind a login, as "ClientUpdateSvc" and under its framework
// name: packages come from the folder that the server setting "ClientUpdateFolder" (a row of
// ServerInfo) names, and go to the client through the update file queue. The folder holds
//     manifest.xml                      the manifest of the version offered
//     application.zip, application.zip.sig   the application package and its signature
//     updater.zip, updater.zip.sig           the updater's package and its signature
// The application is offered to a workstation whose manifest names an older AppVersion, the
// updater when one of the offered manifest's Updater files is missing from the workstation's
// manifest or newer there (Version, then Timestamp). An answer's file ID names the queued
// package and its queued signature (uZOLTAppUpdateInclude.h); a package without its signature
// file goes alone, and the workstation refuses it. Without the setting, or without its folder,
// both questions raise EZOLTClientUpdateUnavailable.
void RegisterClientUpdateServices(TLocalServer &server,
                                  std::shared_ptr<TLocalFileTransfers> transfers);
