/*
 * Writes the bytes to a temporary file, runs tiffinfo on it and picks each page's values out of
 * the printed text by pattern; a failed write, a missing program or a timeout gives an empty list.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryFile>

// What libtiff's own tiffinfo program reads from each page of a TIFF file, so tests check the
// tags independently of the reader under test.
struct TTiffInfoPage {
    int Width = 0;
    int Height = 0;
    int Bits = 0;
    int Samples = 0;
    QString Compression;
    QString Resolution;
};

inline QList<TTiffInfoPage> TiffInfo(const QByteArray &Data) {
    QList<TTiffInfoPage> Pages;
    QTemporaryFile File;
    // The flush matters: the other process opens the file by name and would not see bytes still in
    // this one's buffer.
    if (!File.open() || File.write(Data) != Data.size() || !File.flush())
        return Pages;
    QProcess Process;
    Process.start(QStandardPaths::findExecutable(QStringLiteral("tiffinfo")), {File.fileName()});
    if (!Process.waitForFinished(30000))
        return Pages;
    const QString Out = QString::fromLocal8Bit(Process.readAllStandardOutput());
    for (const QString &Block : Out.split(QStringLiteral("TIFF Directory"), Qt::SkipEmptyParts)) {
        TTiffInfoPage Page;
        const auto Match = [&](const char *Pattern) {
            return QRegularExpression(QLatin1String(Pattern)).match(Block);
        };
        const auto Size = Match(R"(Image Width: (\d+) Image Length: (\d+))");
        // Text before the first directory has no size line and is no page.
        if (!Size.hasMatch())
            continue;
        Page.Width = Size.captured(1).toInt();
        Page.Height = Size.captured(2).toInt();
        Page.Bits = Match(R"(Bits/Sample: (\d+))").captured(1).toInt();
        Page.Samples = Match(R"(Samples/Pixel: (\d+))").captured(1).toInt();
        // A missing pattern captures an empty string, which toInt turns into 0; a page that prints
        // no sample count is taken as one sample.
        if (Page.Samples == 0)
            Page.Samples = 1;
        Page.Compression = Match(R"(Compression Scheme: ([^\n]+))").captured(1).trimmed();
        Page.Resolution = Match(R"(Resolution: ([^\n]+))").captured(1).trimmed();
        Pages.append(Page);
    }
    return Pages;
}
