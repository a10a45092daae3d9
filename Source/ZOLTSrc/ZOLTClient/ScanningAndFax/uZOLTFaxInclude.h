#pragma once

#include "KVLibGlobal.h"

#include "RTL/Objects.h"

#include <QList>
#include <QString>

#include <memory>

class TMemoryStream;

struct TZOLTNewFaxRecipient {
    QString ID;
    QString Name;
    QString FaxNum;
};
using TZOLTNewFaxRecipientArray = QList<TZOLTNewFaxRecipient>;

class KVLIB_EXPORT TZOLTNewFaxRecipients : public TObject {
public:
    TZOLTNewFaxRecipients();
    ~TZOLTNewFaxRecipients() override;

    void Add(const QString &ID, const QString &Name, const QString &FaxNum);
    // With a new ID (32 hexadecimal digits), which it returns.
    QString Add(const QString &Name, const QString &FaxNum);

    TZOLTNewFaxRecipientArray Items;
};

// A fax handed to the document module: recipients, subject, flags and the pages as a TIFF
// file. The file is a new private temporary file (0600) made with the object and deleted with
// it, sent or not.
class KVLIB_EXPORT TZOLTNewFax : public TObject {
public:
    TZOLTNewFax();
    TZOLTNewFax(const TZOLTNewFax &) = delete;
    TZOLTNewFax &operator=(const TZOLTNewFax &) = delete;
    ~TZOLTNewFax() override;

    // Writes the pages to TIFFile; nothing in the base.
    virtual void PrepareToSend();
    // PrepareToSend, then the file's name.
    QString GetTIFFile();

    QString Subject;
    // Start a new fax rather than adding to one being composed.
    bool ForceNew = false;
    // Send without showing the fax editor.
    bool AutoSend = false;
    TZOLTNewFaxRecipients *Recipients() const { return FRecipients.get(); }

protected:
    QString TIFFile;

private:
    std::unique_ptr<TZOLTNewFaxRecipients> FRecipients;
};

// The pages as a TIFF in memory.
class KVLIB_EXPORT TZOLTNewFaxTIFStream : public TZOLTNewFax {
public:
    TZOLTNewFaxTIFStream();
    ~TZOLTNewFaxTIFStream() override;

    // The whole stream, from its start, into TIFFile.
    void PrepareToSend() override;
    TMemoryStream *Stream() const { return FStream.get(); }

private:
    std::unique_ptr<TMemoryStream> FStream;
};
