#pragma once

#include "KVLibGlobal.h"

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>

// The system facts the diagnostic window lists, as texts, on this system.
class KVLIB_EXPORT ZOLTDiagnosticInfoLib {
public:
    ZOLTDiagnosticInfoLib() = delete;

    // Up to 260 characters.
    static QString ComputerName();
    // "(/) 12.3 GB" for the root file system and, when the program lies on another one, its
    // mount point the same way after a blank.
    static QString FreeDiskSpaceString();
    // "1920 x 1080, 24 bit"; empty without a screen.
    static QString DisplayModeString();
    // The program file's last change in the user's date-time format.
    static QString ExecutableDateTime();
    static QString OSLanguageString();
    // The distribution's name from /etc/os-release and the kernel.
    static QString OSVersionString();
    static QString ProcessorInformationString();
    static QString ProgramUptimeString();
    static QString SystemMemoryString();
    static QString SystemUptimeString();
    // Up to 260 characters; " <admin>" follows for the superuser.
    static QString WindowsUserName();
    // Every address of the network stack, as comma text.
    static QString IPAddresses();

    // The composed texts, from any system's figures.
    static QString ProcessorText(int Count, const QString &Name);
    static QString FreeDiskSpaceText(const QList<QPair<QString, std::int64_t>> &MountPointsFree);
    static QString SizeText(std::int64_t Bytes);
    static QString UptimeText(std::int64_t Seconds);
    static QString UserNameText(const QString &Name, bool Admin);
    // PRETTY_NAME of an os-release file, else NAME and VERSION.
    static QString OSReleaseName(const QByteArray &OSRelease);
};
