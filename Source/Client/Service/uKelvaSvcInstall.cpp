/*
 * Registers the service with the system layer and writes what starts it at login: a systemd user
 * unit with its enabling link, or a desktop autostart entry. Every file name is derived from the
 * identity, so installing, uninstalling and checking must be given the same one to meet the same
 * files. Installing registers first and writes the starter second; a failure in the second part
 * undoes both before the error goes on. The program and its arguments are quoted by the rules of
 * the chosen starter and then forced onto one line.
 */
#include "uKelvaSvcInstall.h"

#include "uClientConsts.h"

#include "OS/Processes.h"
#include "OS/Services.h"
#include "RTL/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>

namespace {

const QString SServiceName = QLatin1String(ClientConsts.Service.ServiceName);
const QString SDisplayName = QLatin1String(ClientConsts.Service.DisplayName);
const QString SPipeName = QLatin1String(ClientConsts.Service.NamedPipe);

// The user's own configuration folder, normally ~/.config or what XDG_CONFIG_HOME names, so no
// administrator rights are needed.
QString ConfigHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// A link in this folder is what makes a user unit start with the default target.
QString SystemdWantsLink(const TKelvaSvcIdentity &Identity) {
    return ConfigHome() + QStringLiteral("/systemd/user/default.target.wants/") +
           Identity.ServiceName + QStringLiteral(".service");
}

// systemd's command lines: each word in double quotes, with backslash before '"' and '\', and
// '%' and '$' doubled, as specifiers and variables would otherwise be expanded.
QString SystemdQuoted(const QString &Word) {
    QString quoted;
    for (const QChar c : Word) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%') || c == QLatin1Char('$'))
            quoted += c;
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The Exec key of desktop entries: quoted words with '"', '`', '$' and '\' escaped, and '%'
// doubled as field codes would otherwise be read; the key's value is itself an escaped string,
// so each backslash is then written twice.
QString DesktopQuoted(const QString &Word) {
    // Two readers each take off one layer. A single backslash is written as four: reading the
    // value leaves two, and reading the quoted word leaves one. A double quote gets two
    // backslashes before it, for the same reason.
    QString quoted;
    for (const QChar c : Word) {
        if (c == QLatin1Char('\\'))
            quoted += QStringLiteral("\\\\\\\\");
        else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            quoted += QStringLiteral("\\\\") + c;
        else if (c == QLatin1Char('%'))
            quoted += QStringLiteral("%%");
        else
            quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Line breaks in a value would start new keys.
QString OneLine(const QString &Text) {
    QString line = Text;
    // Each break becomes one space, so a carriage return with a line feed gives two.
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return line;
}

void WriteStarterFile(const QString &FileName, const QString &Text) {
    // The result is not looked at: without the folder, opening the file fails just below and
    // raises.
    QDir().mkpath(QFileInfo(FileName).absolutePath());
    QSaveFile file(FileName);
    const QByteArray bytes = Text.toUtf8();
    // The old starter file is replaced only by the commit, so a failure before it leaves the old
    // content in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EOSError(QStringLiteral("Cannot write \"%1\". %2").arg(FileName, file.errorString()),
                       EIO);
}

QString CommandLine(const QString &Program, const QStringList &Arguments,
                    QString (*Quote)(const QString &)) {
    QStringList words{Quote(Program)};
    for (const QString &argument : Arguments)
        words.append(Quote(argument));
    // Quoting comes first, so a line break inside an argument becomes a space within its quotes
    // and does not split the word in two.
    return OneLine(words.join(QLatin1Char(' ')));
}

void ReloadSystemd() {
    const QString systemctl = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    if (systemctl.isEmpty())
        return;
    int result = 0;
    // The unit is in place either way; without a running user manager it is read at login.
    RunProgramAndWait(systemctl, {QStringLiteral("--user"), QStringLiteral("daemon-reload")},
                      result);
}

} // namespace

TKelvaSvcIdentity KelvaSvcIdentity(const QString &InstanceID) {
    // The instance "2" gives the suffix "_2" on all three names, so instances differ in unit file,
    // display name and pipe. No ID means no suffix.
    const QString suffix = InstanceID.isEmpty() ? QString() : QLatin1Char('_') + InstanceID;
    TKelvaSvcIdentity identity;
    identity.ServiceName = SServiceName + suffix;
    // Replaced after the suffix is added, so spaces in the instance ID are covered too. The
    // service name becomes a file name and a unit name; the display and pipe names keep their
    // spaces.
    identity.ServiceName.replace(QLatin1Char(' '), QLatin1Char('_'));
    identity.DisplayName = SDisplayName + suffix;
    identity.PipeName = SPipeName + suffix;
    return identity;
}

bool KelvaSvcSystemdRuns() {
    // This folder exists only when systemd is the running init system; having its programs
    // installed is not enough.
    return QFileInfo(QStringLiteral("/run/systemd/system")).isDir();
}

TKelvaSvcInstallOptions KelvaSvcDefaultInstallOptions() {
    TKelvaSvcInstallOptions options;
    // Without systemd the options keep the values the structure starts with.
    if (KelvaSvcSystemdRuns()) {
        options.Starter = TKelvaSvcStarter::ksSystemd;
        options.ReloadSystemd = true;
    }
    return options;
}

QString KelvaSvcSystemdUnitFileName(const TKelvaSvcIdentity &Identity) {
    return ConfigHome() + QStringLiteral("/systemd/user/") + Identity.ServiceName +
           QStringLiteral(".service");
}

QString KelvaSvcAutostartFileName(const TKelvaSvcIdentity &Identity) {
    return ConfigHome() + QStringLiteral("/autostart/") + Identity.ServiceName +
           QStringLiteral(".desktop");
}

void KelvaSvcInstall(const TKelvaSvcIdentity &Identity, const QString &Program,
                     const QStringList &Arguments, const TKelvaSvcInstallOptions &Options) {
    TOSService service;
    service.ServiceName = Identity.ServiceName;
    service.DisplayName = Identity.DisplayName;
    service.Program = Program;
    service.Arguments = Arguments;
    service.SocketName = LocalServiceSocketPath(Identity.PipeName);
    // Stands outside the try block: when the registration itself fails, no starter has been
    // written and nothing is undone.
    InstallService(service);
    try {
        if (Options.Starter == TKelvaSvcStarter::ksSystemd) {
            const QString unit = KelvaSvcSystemdUnitFileName(Identity);
            // Exit code 2 is "already running": starting it again would not help.
            WriteStarterFile(unit, QStringLiteral("[Unit]\nDescription=%1\n\n"
                                                  "[Service]\nType=simple\nExecStart=%2\n"
                                                  "Restart=on-failure\n"
                                                  "RestartPreventExitStatus=2\n\n"
                                                  "[Install]\nWantedBy=default.target\n")
                                       .arg(OneLine(Identity.DisplayName),
                                            CommandLine(Program, Arguments, SystemdQuoted)));
            // What "systemctl --user enable" does, without needing a running user manager.
            const QString link = SystemdWantsLink(Identity);
            QDir().mkpath(QFileInfo(link).absolutePath());
            // Making a link fails when the name is taken, so one from an earlier installation is
            // removed first.
            QFile::remove(link);
            if (!QFile::link(unit, link))
                throw EOSError(QStringLiteral("Cannot enable the unit \"%1\"").arg(unit), EIO);
            if (Options.ReloadSystemd)
                ReloadSystemd();
        } else {
            WriteStarterFile(KelvaSvcAutostartFileName(Identity),
                             QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\n"
                                            "Exec=%2\nTerminal=false\nNoDisplay=true\n"
                                            "X-GNOME-Autostart-enabled=true\n")
                                 .arg(OneLine(Identity.DisplayName),
                                      CommandLine(Program, Arguments, DesktopQuoted)));
        }
    } catch (...) {
        // Clears the registration and whatever starter files were already written, then passes the
        // first error on.
        KelvaSvcUninstall(Identity, Options);
        throw;
    }
}

bool KelvaSvcUninstall(const TKelvaSvcIdentity &Identity, const TKelvaSvcInstallOptions &Options) {
    bool removed = UninstallService(Identity.ServiceName);
    const QString unit = KelvaSvcSystemdUnitFileName(Identity);
    // Asked before the removal, as afterwards the file is gone in either case. systemd needs a
    // reload only if it had a unit to forget.
    const bool hadUnit = QFileInfo::exists(unit);
    QFile::remove(SystemdWantsLink(Identity));
    // The removal stands before the "||" so that it runs even when something was already removed;
    // the other way round it would be skipped. Both kinds of starter are tried whatever
    // Options.Starter says, so a change of starter leaves no old file behind.
    removed = QFile::remove(unit) || removed;
    removed = QFile::remove(KelvaSvcAutostartFileName(Identity)) || removed;
    if (hadUnit && Options.ReloadSystemd)
        ReloadSystemd();
    return removed;
}

// Asks only for the registration; a missing unit or autostart file does not change the answer.
bool KelvaSvcInstalled(const TKelvaSvcIdentity &Identity) {
    TOSService service;
    return FindService(Identity.ServiceName, service);
}
