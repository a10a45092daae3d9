/*
 * Holds an outgoing fax and the temporary TIFF that carries its pages. The base constructor
 * creates the empty file, GetTIFFile has PrepareToSend fill it and returns its name, and the base
 * destructor deletes it. A receiver must therefore load the pages while the fax object still
 * exists.
 */
#include "uZOLTFaxInclude.h"

#include "uZOLTLib.h"

#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

TZOLTNewFaxRecipients::TZOLTNewFaxRecipients() = default;
TZOLTNewFaxRecipients::~TZOLTNewFaxRecipients() = default;

void TZOLTNewFaxRecipients::Add(const QString &ID, const QString &Name, const QString &FaxNum) {
    Items.append({ID, Name, FaxNum});
}

QString TZOLTNewFaxRecipients::Add(const QString &Name, const QString &FaxNum) {
    const QString ID = ZOLTLib::CreateGUIDAsString(true);
    Add(ID, Name, FaxNum);
    return ID;
}

TZOLTNewFax::TZOLTNewFax()
    : FRecipients(std::make_unique<TZOLTNewFaxRecipients>()) {
    // A temporary file is made 0600; it is kept, by name, until the object goes.
    QTemporaryFile File(QDir::temp().filePath(QStringLiteral("KelvaFax-XXXXXX.tif")));
    // Without this the file would vanish when File goes out of scope at the end of the
    // constructor.
    File.setAutoRemove(false);
    if (!File.open())
        throw Exception(QStringLiteral("Could not create a temporary file for the fax: ") +
                        File.errorString());
    TIFFile = File.fileName();
}

TZOLTNewFax::~TZOLTNewFax() {
    if (!TIFFile.isEmpty() && QFile::exists(TIFFile))
        QFile::remove(TIFFile);
}

void TZOLTNewFax::PrepareToSend() {}

QString TZOLTNewFax::GetTIFFile() {
    PrepareToSend();
    return TIFFile;
}

TZOLTNewFaxTIFStream::TZOLTNewFaxTIFStream()
    : FStream(std::make_unique<TMemoryStream>()) {}

TZOLTNewFaxTIFStream::~TZOLTNewFaxTIFStream() = default;

void TZOLTNewFaxTIFStream::PrepareToSend() {
    // Truncating lets GetTIFFile be called again after the stream has changed, with no old bytes
    // left behind a shorter TIFF.
    QFile File(TIFFile);
    // The file is ours from construction; its permissions stay as made.
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        File.write(FStream->Memory(), FStream->Size()) != FStream->Size())
        throw Exception(QStringLiteral("Could not write the fax pages to %1: %2")
                            .arg(TIFFile, File.errorString()));
}
