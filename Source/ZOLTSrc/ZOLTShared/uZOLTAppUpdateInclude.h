#pragma once

#include "KVCoreGlobal.h"

#include <QLatin1StringView>
#include <QString>

// The names the self-update client, the client service and the updater share: the staging
// folder, the server's update folder and the elements of manifest.xml.

struct TAppUpdateClientConsts {
    QLatin1StringView TempUpdDirName;
};

struct TAppUpdateServerConsts {
    QLatin1StringView UpdatesDir;
    QLatin1StringView WhatsNewFile;
};

struct TAppUpdateManifestFileAttributes {
    QLatin1StringView FileName;
};

// An UpdateFile entry: a FileName attribute with Version and Timestamp below it.
struct TAppUpdateManifestUpdateFile {
    QLatin1StringView RootName;
    TAppUpdateManifestFileAttributes Attributes;
    QLatin1StringView Version;
    QLatin1StringView Timestamp;
};

struct TAppUpdateManifestUpdateFiles {
    QLatin1StringView RootName;
    TAppUpdateManifestUpdateFile UpdateFile;
};

struct TAppUpdateManifestFileList {
    QLatin1StringView RootName;
    QLatin1StringView FileName;
};

struct TAppUpdateManifestServiceList {
    QLatin1StringView RootName;
    QLatin1StringView ServiceName;
};

struct TAppUpdateManifestProcessList {
    QLatin1StringView RootName;
    QLatin1StringView ProcName;
};

struct TAppUpdateManifestXML {
    QLatin1StringView XMLRoot;
    QLatin1StringView RootName;
    QLatin1StringView Version;
    int VersionVal;
    QLatin1StringView AppVersion;
    TAppUpdateManifestUpdateFiles Updater;
    TAppUpdateManifestUpdateFiles UpdateFiles;
    TAppUpdateManifestFileList DeleteFiles;
    TAppUpdateManifestServiceList StopServices;
    TAppUpdateManifestProcessList KillProcesses;
    TAppUpdateManifestProcessList RestartProcesses;
    TAppUpdateManifestServiceList RestartServices;
};

struct TAppUpdateManifestConsts {
    QLatin1StringView FileName;
    TAppUpdateManifestXML XML;
};

// A package on the server and on its way to the workstation carries a detached signature of
// the installation's own key, in a file of the package's name followed by SignatureFileExt; the
// workstation checks it against PublicKeyFile in the program folder before anything is
// unpacked.
struct TAppUpdateSignatureConsts {
    QLatin1StringView SignatureFileExt;
    QLatin1StringView PublicKeyFile;
    // The workstation setting ("Main" list) that names another public key file.
    QLatin1StringView PublicKeyFileSetting;
};

struct TAppUpdateConsts {
    TAppUpdateClientConsts Client;
    TAppUpdateServerConsts Server;
    TAppUpdateManifestConsts Manifest;
    TAppUpdateSignatureConsts Signature;
};

inline constexpr TAppUpdateManifestUpdateFile AppUpdateManifestUpdateFile{
    QLatin1StringView("UpdateFile"),
    {QLatin1StringView("FileName")},
    QLatin1StringView("Version"),
    QLatin1StringView("Timestamp")};

inline constexpr TAppUpdateConsts AppUpdateConsts{
    {QLatin1StringView("$APPUPDATE$")},
    {QLatin1StringView("UPDATES"), QLatin1StringView("whatsnew.xml")},
    {QLatin1StringView("manifest.xml"),
     {QLatin1StringView("<?xml version=\"1.0\"?>"),
      QLatin1StringView("ManifestData"),
      QLatin1StringView("Version"),
      1,
      QLatin1StringView("AppVersion"),
      {QLatin1StringView("Updater"), AppUpdateManifestUpdateFile},
      {QLatin1StringView("UpdateFiles"), AppUpdateManifestUpdateFile},
      {QLatin1StringView("DeleteFiles"), QLatin1StringView("FileName")},
      {QLatin1StringView("StopServices"), QLatin1StringView("ServiceName")},
      {QLatin1StringView("KillProcesses"), QLatin1StringView("ProcName")},
      {QLatin1StringView("RestartProcesses"), QLatin1StringView("ProcName")},
      {QLatin1StringView("RestartServices"), QLatin1StringView("ServiceName")}}},
    {QLatin1StringView(".sig"), QLatin1StringView("UPDATEKEY.PEM"),
     QLatin1StringView("UpdatePublicKeyFile")}};

// The file ID a client-update answer carries names two files on the update queue: the package
// and its signature, joined by UpdateFileIDSeparator. An ID without the separator names a
// package without signature, which the workstation refuses.
inline constexpr QChar UpdateFileIDSeparator = QLatin1Char(';');
KVCORE_EXPORT QString JoinUpdateFileIDs(const QString &PackageID, const QString &SignatureID);
KVCORE_EXPORT void SplitUpdateFileIDs(const QString &FileID, QString &PackageID,
                                      QString &SignatureID);
