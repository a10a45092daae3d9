#pragma once

// A small report of finished pages for the preview and export tests, and the outside programs
// that read the exported files back.

#include "Report/ReportPages.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace ReportFixture {

inline QByteArray Picture(const char *Format, QRgb Colour) {
    QImage Image(40, 20, QImage::Format_RGB32);
    Image.fill(Colour);
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, Format);
    return Bytes;
}

inline TRptItem Text(TRptUnit Left, TRptUnit Top, const QString &Value, std::uint8_t Style = 0) {
    TRptItem Item;
    Item.Left = Left;
    Item.Top = Top;
    Item.Width = 2000;
    Item.Height = 170;
    Item.Text = Value;
    Item.Font.Style = Style;
    return Item;
}

inline TRptItem Line(TRptUnit Top) {
    TRptItem Item;
    Item.Kind = TRptItemKind::Line;
    Item.Left = 500;
    Item.Top = Top;
    Item.Width = 7500;
    Item.Height = 0;
    return Item;
}

inline TRptItem Image(TRptUnit Left, TRptUnit Top, TRptImageFormat Format, const QByteArray &Data) {
    TRptItem Item;
    Item.Kind = TRptItemKind::Image;
    Item.Left = Left;
    Item.Top = Top;
    Item.Width = 800;
    Item.Height = 400;
    Item.ImageFormat = Format;
    Item.Data = Data;
    return Item;
}

// Three pages of texts in two columns (non-ASCII and markup characters among them), a rule
// under each heading, a PNG picture on the first page and a JPEG one on the last.
inline TRptDocument FixtureReport(int PageCount = 3) {
    TRptDocument Doc;
    Doc.Title = QStringLiteral("Patientenliste");
    for (int P = 1; P <= PageCount; ++P) {
        TRptPage Page;
        Page.Items << Text(500, 500, QStringLiteral("Patientenliste"), fsBold)
                   << Text(6000, 500, QStringLiteral("Page %1 of %2").arg(P).arg(PageCount))
                   << Line(700);
        for (int Row = 0; Row < 3; ++Row) {
            const int Top = 1000 + Row * 200;
            Page.Items << Text(500, Top, QStringLiteral("Müller & <Söhne> %1").arg(P * 10 + Row))
                       << Text(3000, Top, QStringLiteral("%1.00").arg(Row + 1));
        }
        if (P == 1)
            Page.Items << Image(6000, 1000, TRptImageFormat::Png, Picture("PNG", qRgb(200, 0, 0)));
        if (P == PageCount)
            Page.Items << Image(6000, 1000, TRptImageFormat::Jpeg,
                                Picture("JPEG", qRgb(0, 0, 200)));
        Doc.Pages << Page;
    }
    return Doc;
}

struct TRun {
    int ExitCode = -1;
    QByteArray Output;
};

inline TRun RunTool(const QString &Program, const QStringList &Args, const QByteArray &Input = {}) {
    TRun Result;
    if (QStandardPaths::findExecutable(Program).isEmpty())
        return Result;
    // Some tools (unrtf) write the pictures they find into the working folder.
    QTemporaryDir Scratch;
    QProcess Process;
    Process.setWorkingDirectory(Scratch.path());
    Process.start(Program, Args);
    Process.waitForStarted();
    Process.write(Input);
    Process.closeWriteChannel();
    Process.waitForFinished(30000);
    Result.ExitCode = Process.exitCode();
    Result.Output = Process.readAllStandardOutput();
    return Result;
}

// What a test's file dialog answers (a base name; empty cancels) and each question it was asked.
struct TFileAnswer {
    QString Answer;
    QStringList Asked;
    QString Give(const QString &Question, const QString &Extension) {
        Asked << Question;
        return Answer.isEmpty() ? QString() : Answer + QLatin1Char('.') + Extension;
    }
};
inline TFileAnswer &FileAnswer() {
    static TFileAnswer Instance;
    return Instance;
}

} // namespace ReportFixture
