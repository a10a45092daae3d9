#pragma once

#include <QString>
#include <QStringList>

// The client service as this user's daemon. Installing records the service with the OS layer
// (its descriptor names the program and the socket, so the service administrator finds it)
// and has it started at login: a systemd user unit where systemd runs the machine, else an XDG
// autostart entry. Windows installed a machine-wide service under the system account; here the
// program folder belongs to the user who runs the suite, and so does the service.

struct TKelvaSvcIdentity {
    QString ServiceName;
    QString DisplayName;
    QString PipeName;
};

// The names with "_" and the instance ID appended when there is one; blanks in the service name
// become "_".
TKelvaSvcIdentity KelvaSvcIdentity(const QString &InstanceID);

enum class TKelvaSvcStarter { ksSystemd, ksAutostart };

// systemd runs this machine (it has /run/systemd/system).
bool KelvaSvcSystemdRuns();

struct TKelvaSvcInstallOptions {
    TKelvaSvcStarter Starter = TKelvaSvcStarter::ksAutostart;
    // Ask the user's systemd to read its units again (off where no user manager listens).
    bool ReloadSystemd = false;
};

TKelvaSvcInstallOptions KelvaSvcDefaultInstallOptions();

// The unit "$XDG_CONFIG_HOME/systemd/user/<ServiceName>.service" and the autostart entry
// "$XDG_CONFIG_HOME/autostart/<ServiceName>.desktop".
QString KelvaSvcSystemdUnitFileName(const TKelvaSvcIdentity &Identity);
QString KelvaSvcAutostartFileName(const TKelvaSvcIdentity &Identity);

// Program and Arguments are what the starter runs. Raises what the OS layer raises
// (EArgumentException for a service name it cannot take, EOSError) and EOSError when a starter
// file cannot be written; what was written before is taken back.
void KelvaSvcInstall(const TKelvaSvcIdentity &Identity, const QString &Program,
                     const QStringList &Arguments, const TKelvaSvcInstallOptions &Options);
// Removes the descriptor and both kinds of starter file; false when none was there.
bool KelvaSvcUninstall(const TKelvaSvcIdentity &Identity, const TKelvaSvcInstallOptions &Options);
// The OS layer knows a service of that name.
bool KelvaSvcInstalled(const TKelvaSvcIdentity &Identity);
