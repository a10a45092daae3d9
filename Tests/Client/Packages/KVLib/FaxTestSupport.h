/*
 * Captures fax hand-overs and reads the text of PDF files for the tests. The receiver copies the
 * file's bytes during the call, so they stay available even if the file is deleted later.
 */
#pragma once

#include "uZOLTFaxInclude.h"
#include "uZOLTGlobalsFax.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// The document module's receiver: notes what every hand-over held.
class TFakeFaxReceiver : public TInterfacedObject, public IZOLTGlobalsFax {
    KV_INTERFACES(TInterfacedObject, IZOLTGlobalsFax)

public:
    void SendFax(TZOLTNewFax *FaxInfo) override { Files << HandedOver(FaxInfo); }
    static QByteArray HandedOver(TZOLTNewFax *FaxInfo) {
        QFile File(FaxInfo->GetTIFFile());
        File.open(QIODevice::ReadOnly);
        return File.readAll();
    }
    QList<QByteArray> Files;
};

// The text of each page of a PDF file, through pdftotext.
inline QStringList PdfPageTexts(const QString &Pdf) {
    QStringList Pages;
    for (int Page = 1; Page <= 10; ++Page) {
        QProcess P;
        P.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-f"), QString::number(Page), QStringLiteral("-l"),
                 QString::number(Page), QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
        P.waitForFinished();
        // pdftotext fails for a page past the end, which ends the loop: a file of two pages gives
        // two entries, and page 3 stops it.
        if (P.exitCode() != 0)
            break;
        Pages << QString::fromUtf8(P.readAllStandardOutput());
    }
    return Pages;
}
