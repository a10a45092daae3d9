#pragma once

#include <QString>

// The launcher's view of the updater: whether its socket answers.
class TFrontComms {
public:
    // The updater's socket: "KelvaroUpdateService" with the instance suffix.
    TFrontComms();
    ~TFrontComms();

    QString UpdChannelServerName() const { return FServerName; }
    // The updater answers on its socket; any failure counts as no update running.
    bool IsUpdating() const;

private:
    QString FServerName;
};

// What the launcher starts from the program folder: the status window while an update runs,
// else the client.
QString KVFrontProgramToStart(bool Updating);

// Starts that program with the launcher's own parameters; the launcher's exit code.
int KVFrontMain(int argc, char **argv);
