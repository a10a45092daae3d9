// KVUpdateSign genkey PRIVATE-KEY PUBLIC-KEY
// KVUpdateSign sign PRIVATE-KEY PACKAGE...      writes PACKAGE.sig beside each package
// KVUpdateSign verify PUBLIC-KEY PACKAGE        checks PACKAGE against PACKAGE.sig
//
// The pass phrase of the private key, when it has one, comes from the environment variable
// KVUPDATESIGN_PASSPHRASE, never from the command line, where other users could read it.

#include "uZOLTAppUpdateSignature.h"

#include "OS/DaemonProgram.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace {

// The exit codes tell a script what happened: 0 for success, 1 for an exception caught in main, 2
// for a command line that was not understood.
constexpr int ExitUsage = 2;

// Returns the exit code as well as printing, so Run can end with it in one statement.
int Usage() {
    std::fputs("usage: KVUpdateSign genkey PRIVATE-KEY PUBLIC-KEY\n"
               "       KVUpdateSign sign PRIVATE-KEY PACKAGE...\n"
               "       KVUpdateSign verify PUBLIC-KEY PACKAGE\n",
               stderr);
    return ExitUsage;
}

// An unset variable and an empty one both give an empty pass phrase here.
QByteArray Passphrase() {
    return qgetenv("KVUPDATESIGN_PASSPHRASE");
}

// QSaveFile writes to a temporary file and replaces the target only in commit, so a failed write
// leaves an earlier signature file as it was.
void WriteSignature(const QString &Package, const QByteArray &Signature) {
    const QString FileName = ZOLTAppUpdateSignature::SignatureFileOf(Package);
    QSaveFile File(FileName);
    // The order matters: the write needs the open file, and commit runs only after the full count
    // was written. A short write or -1 differs from the size and ends in the exception.
    if (!File.open(QIODevice::WriteOnly) || File.write(Signature) != Signature.size() ||
        !File.commit())
        throw Exception(QStringLiteral("The signature could not be written: %1").arg(FileName));
}

// A signature file that cannot be opened gives an empty array rather than an error, so the refusal
// is left to VerifyFile.
QByteArray ReadSignature(const QString &Package) {
    QFile File(ZOLTAppUpdateSignature::SignatureFileOf(Package));
    if (!File.open(QIODevice::ReadOnly))
        return {};
    // Asking for one byte more than a signature holds lets an overlong file show as too long
    // instead of being cut to the right size.
    return File.read(ZOLTAppUpdateSignature::SignatureSize + 1);
}

// Args comes without the program name: 0 is the command, 1 a key file, and the files to work on
// start at 2. Three entries are thus the least that any command needs.
int Run(const QStringList &Args) {
    if (Args.size() < 3)
        return Usage();
    const QString &Command = Args.at(0);
    if (Command == QLatin1String("genkey") && Args.size() == 3) {
        ZOLTAppUpdateSignature::GenerateKeyPair(Args.at(1), Args.at(2), Passphrase());
        PrintLine(stdout, QStringLiteral(
                              "Key pair written: %1 (keep it private), %2 (ships with the program)")
                              .arg(Args.at(1), Args.at(2)));
        return 0;
    }
    if (Command == QLatin1String("sign")) {
        // Packages are signed in the order given. An exception ends the loop, so packages before
        // the failing one keep their new signatures and those after it are not touched.
        for (int i = 2; i < Args.size(); ++i) {
            WriteSignature(Args.at(i),
                           ZOLTAppUpdateSignature::SignFile(Args.at(i), Args.at(1), Passphrase()));
            PrintLine(stdout, QStringLiteral("Signed: %1").arg(Args.at(i)));
        }
        return 0;
    }
    if (Command == QLatin1String("verify") && Args.size() == 3) {
        // No result is tested here: the success line follows whenever the call returns, so a
        // refusal has to come as an exception, which main turns into exit code 1.
        ZOLTAppUpdateSignature::VerifyFile(Args.at(2), ReadSignature(Args.at(2)), Args.at(1));
        PrintLine(stdout, QStringLiteral("Signature holds: %1").arg(Args.at(2)));
        return 0;
    }
    // Reached by an unknown command, and by genkey or verify with a wrong number of arguments.
    return Usage();
}

} // namespace

int main(int argc, char **argv) {
    // The application object must exist before arguments() is called.
    QCoreApplication App(argc, argv);
    QStringList Args = QCoreApplication::arguments();
    Args.removeFirst();
    try {
        return Run(Args);
    } catch (const Exception &E) {
        PrintLine(stderr, E.Message());
        return 1;
    }
}
