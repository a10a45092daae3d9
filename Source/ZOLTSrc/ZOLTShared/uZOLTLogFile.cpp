/*
 * Appends text to a log file in Windows-1252, with an optional prefix, date and suffix around it.
 * WriteToLogFile opens and closes the file on each call, so no handle is held between calls, and
 * failures reach the caller as exceptions.
 */
#include "uZOLTLogFile.h"

#include "RTL/CodePage.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Error is passed in by value because cleanup such as close may change errno before the message is
// built.
[[noreturn]] void RaiseIOError(const QString &What, const QString &FileName, int Error) {
    throw EInOutError(QStringLiteral("%1 \"%2\". %3")
                          .arg(What, FileName, QString::fromLocal8Bit(std::strerror(Error))),
                      Error);
}

} // namespace

TZOLTLogFile::TZOLTLogFile(const QString &FileName)
    : FLogFileName(FileName) {}

TZOLTLogFile::~TZOLTLogFile() = default;

void TZOLTLogFile::WriteToLogFile(const QString &NewText, int SpaceBefore, int SpaceAfter) {
    if (FLogFileName.isEmpty())
        throw EAssertionFailed(QStringLiteral("TZOLTLogFile: LogFileName is blank"));

    const QString LineBreak = QStringLiteral("\r\n");
    QString Line;
    if (IncPrefix)
        Line += Prefix;
    if (IncDateTime) {
        // The default is stored in the member, so it stays in force for later calls.
        if (DateTimeFormatStr.isEmpty())
            DateTimeFormatStr = QStringLiteral("c");
        Line += FormatDateTime(DateTimeFormatStr, Now()) + QStringLiteral(" - ");
    }
    Line += NewText;
    if (IncSuffix)
        Line += Suffix;
    // Negative counts are treated as 0. SpaceBefore 1 and SpaceAfter 0 give one empty line, then
    // the text with its line break.
    const QString Text = LineBreak.repeated(qMax(SpaceBefore, 0)) + Line + LineBreak +
                         LineBreak.repeated(qMax(SpaceAfter, 0));
    // One write, so lines of two processes sharing the file stay whole.
    const QByteArray Bytes = StringToWindows1252(Text);

    const int Fd = ::open(QFile::encodeName(FLogFileName).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (Fd < 0)
        RaiseIOError(QStringLiteral("Cannot open file"), FLogFileName, errno);
    const char *Data = Bytes.constData();
    qsizetype Left = Bytes.size();
    // write may accept just part of the data, so the loop continues from the first unwritten byte.
    while (Left > 0) {
        const ssize_t Written = ::write(Fd, Data, size_t(Left));
        if (Written < 0 && errno == EINTR)
            continue;
        if (Written <= 0) {
            // A write of 0 bytes sets no errno, so ENOSPC is reported in its place.
            const int Error = Written < 0 ? errno : ENOSPC;
            ::close(Fd);
            RaiseIOError(QStringLiteral("Cannot write file"), FLogFileName, Error);
        }
        Data += Written;
        Left -= Written;
    }
    if (::close(Fd) != 0)
        RaiseIOError(QStringLiteral("Cannot write file"), FLogFileName, errno);
}
