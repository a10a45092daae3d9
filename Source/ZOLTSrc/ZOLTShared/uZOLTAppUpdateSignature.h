#pragma once

#include "KVCoreGlobal.h"

#include "RTL/SysUtils.h"

#include <QByteArray>
#include <QString>

// An update package whose signature is missing or does not hold, or a key that cannot be used.
KV_DECLARE_EXCEPTION(EZOLTAppUpdateSignatureError, Exception, KVCORE_EXPORT)

// The detached signature of an update package: Ed25519 over the package file's bytes, kept as
// its 64 raw bytes in a file beside the package. Keys are PEM files: the public key ships with
// the program, the private key stays with the installation that prepares the packages
// (optionally under a pass phrase).
class KVCORE_EXPORT ZOLTAppUpdateSignature {
public:
    ZOLTAppUpdateSignature() = delete;

    static constexpr int SignatureSize = 64;

    // Raises EZOLTAppUpdateSignatureError, saying why, unless Signature is PackageFile's
    // signature under the Ed25519 key in PublicKeyFile.
    static void VerifyFile(const QString &PackageFile, const QByteArray &Signature,
                           const QString &PublicKeyFile);
    // The signature of PackageFile under the Ed25519 private key in PrivateKeyFile.
    static QByteArray SignFile(const QString &PackageFile, const QString &PrivateKeyFile,
                               const QByteArray &Passphrase = {});
    // A new key pair. The private key file is created readable by its owner only, encrypted
    // when a pass phrase is given; neither file may exist already, so a key is never lost.
    static void GenerateKeyPair(const QString &PrivateKeyFile, const QString &PublicKeyFile,
                                const QByteArray &Passphrase = {});

    // The package's name followed by the signature extension.
    static QString SignatureFileOf(const QString &PackageFile);
};
