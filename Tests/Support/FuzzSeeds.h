#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QList>

// For a libFuzzer target's LLVMFuzzerInitialize: with KV_FUZZ_SEEDS naming a folder, the
// well-formed inputs are written there first (named by their hash), as the corpus to start from.
inline void WriteFuzzSeeds(const QList<QByteArray> &Seeds) {
    const QString Folder = qEnvironmentVariable("KV_FUZZ_SEEDS");
    if (Folder.isEmpty())
        return;
    QDir().mkpath(Folder);
    for (const QByteArray &Seed : Seeds) {
        QFile File(QDir(Folder).filePath(
            QString::fromLatin1(QCryptographicHash::hash(Seed, QCryptographicHash::Sha1).toHex())));
        if (File.open(QIODevice::WriteOnly))
            File.write(Seed);
    }
}
