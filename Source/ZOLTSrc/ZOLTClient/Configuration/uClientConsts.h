#pragma once

#include "KVLibGlobal.h"

#include <QLatin1StringView>
#include <QString>

// The product's client constants, and the workstation's client instance, which every program
// of the product that talks to a local service names its pipes and services after.

struct TClientConfigMainConsts {
    QLatin1StringView ConfigName;
    QLatin1StringView ConfigVersion;
    int ConfigVersionValue;
    QLatin1StringView UpdaterMode;
    QLatin1StringView IgnoreVersionCheck;
};

struct TClientConfigListConsts {
    QLatin1StringView ConfigName;
};

struct TClientServiceConsts {
    QLatin1StringView ServiceName;
    QLatin1StringView DisplayName;
    QLatin1StringView Description;
    QLatin1StringView FileName;
    QLatin1StringView NamedPipe;
};

struct TClientModulesConsts {
    QLatin1StringView SharedLib;
    QLatin1StringView FileMask;
};

struct TClientConsts {
    QLatin1StringView HelpFile;
    TClientConfigMainConsts Main;
    TClientConfigListConsts Modules;
    TClientConfigListConsts Connections;
    TClientConfigListConsts ScannerSettings;
    TClientServiceConsts Service;
    TClientServiceConsts UpdateService;
    TClientModulesConsts ModuleFiles;
    // The file of the workstation's settings in the program folder, and its root element.
    QLatin1StringView SettingsFile;
    QLatin1StringView RootSettingsNodeName;
    QLatin1StringView InstanceIDNode;
    // The dental switch and its marker file in the program folder.
    QLatin1StringView DentalSwitch;
    QLatin1StringView DentalFile;
    QLatin1StringView TempFolderPrefix;
};

// The program files keep the names the installations know, in lower case as on this system;
// the module files are this system's plug-in files.
inline constexpr TClientConsts ClientConsts{
    QLatin1StringView("KELVA.CHM"),
    {QLatin1StringView("Main"), QLatin1StringView("ConfigVersion"), 2,
     QLatin1StringView("UpdaterMode"), QLatin1StringView("IgnoreVersionCheck")},
    {QLatin1StringView("Modules")},
    {QLatin1StringView("Connections")},
    {QLatin1StringView("ScannerSettings")},
    {QLatin1StringView("KelvaSvc"), QLatin1StringView("Kelvaro Client Service"),
     QLatin1StringView(""), QLatin1StringView("KelvaSvc"), QLatin1StringView("KelvaroService")},
    {QLatin1StringView("KelvaUpd"), QLatin1StringView("Kelvaro Client Updater"),
     QLatin1StringView(""), QLatin1StringView("KelvaUpd"),
     QLatin1StringView("KelvaroUpdateService")},
    {QLatin1StringView("KVLIB.BPL"), QLatin1StringView("*.KVP")},
    QLatin1StringView("SETTINGS.XML"),
    QLatin1StringView("ClientSettings"),
    QLatin1StringView("InstanceID"),
    QLatin1StringView("dental"),
    QLatin1StringView("DENTAL.KV"),
    QLatin1StringView("KELVA_")};

// The program folder of the suite, with a trailing separator: where SETTINGS.XML, the marker
// files and the module files are. The running program's folder unless set; the local service's
// option and the tests set it. Setting it forgets the instance ID read so far.
KVLIB_EXPORT QString ClientProgramFolder();
KVLIB_EXPORT void SetClientProgramFolder(const QString &Folder);

// The text of /ClientSettings/InstanceID in the program folder's SETTINGS.XML, read on the
// first call and kept for the process; empty when the file or the element is missing or the
// file does not parse.
KVLIB_EXPORT QString ClientInstanceID();
// Name, followed by "_" and the instance ID when there is one.
KVLIB_EXPORT QString AddInstanceIDIfExist(const QString &Name);
// Where the workstation's settings (SETTINGS.XML, its key and lock) are, with a trailing
// separator: the program folder when one was set (the services' PROGRAMFOLDER switch, tests),
// else the user's own "~/.config/Kelva" ("Kelva_<instance ID>" for a second instance), made
// 0700, never the program folder. On first use, settings left in the program folder by an
// earlier release are copied there. Raises EOSError when that folder is not the user's.
KVLIB_EXPORT QString ClientSettingsFolder();
// The local socket a local service of this user serves its pipe on: the pipe name in the user's
// runtime folder (UserRuntimeFolder: $XDG_RUNTIME_DIR, else a 0700 folder of the user's own).
KVLIB_EXPORT QString LocalServiceSocketPath(const QString &PipeName);
