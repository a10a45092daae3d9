// libFuzzer target for the X12 reader; built and run by scripts/fuzz with clang.

#include "../X12ReaderInput.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

// With KV_FUZZ_SEEDS naming a folder, the fixtures are written there first.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    const QString folder = qEnvironmentVariable("KV_FUZZ_SEEDS");
    if (folder.isEmpty())
        return 0;
    QDir().mkpath(folder);
    for (const QByteArray &seed : X12ReaderSeeds()) {
        QFile file(QDir(folder).filePath(
            QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha1).toHex())));
        if (file.open(QIODevice::WriteOnly))
            file.write(seed);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    ReadX12Input(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
