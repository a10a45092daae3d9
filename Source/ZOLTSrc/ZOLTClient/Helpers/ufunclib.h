#pragma once

#include "KVLibGlobal.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QString>

#include <QtGlobal>

#include <cstdint>
#include <vector>

class QFont;
class QHeaderView;
class QPainter;
class QRect;
class QTableView;
class TControl;

// Free functions kept from the older client: dates and times, text drawing, files,
// single-instance helpers, currency parsing. Stateless.
// As the controls keep colours: 0x00BBGGRR, or a system colour.
using TColor = std::int32_t;

namespace ufunclib {

// Adds Days, then calendar Months (the day clamped to the month's last), then Years; a zero
// amount is skipped. The time of day is kept.
KVLIB_EXPORT TDateTime ChangeDate(TDateTime ADate, int Years, int Months, int Days);
// The time of day moved by the amounts, wrapped at 24 hours, without a date part.
KVLIB_EXPORT TDateTime ChangeTime(TDateTime ATime, int Hours, int Minutes, int Seconds);
// The difference of the two times of day, the earlier from the later.
KVLIB_EXPORT void AmountBetweenTimes(TDateTime Time1, TDateTime Time2, std::uint16_t &Hours,
                                     std::uint16_t &Minutes, std::uint16_t &Seconds);
// The calendar difference from the earlier date to the later, as whole years (Years), then
// months (Months), then days (Days); the day of a shorter month counts as its last day.
KVLIB_EXPORT void DateDifference(TDateTime Date1, TDateTime Date2, int &Days, int &Months,
                                 int &Years);
// Whole days between the two dates, the order of the dates aside.
KVLIB_EXPORT int DateDifferenceDays(TDateTime Date1, TDateTime Date2);
// Completed years up to today (or Today); 0 for the zero date.
KVLIB_EXPORT int CalculateAge(TDateTime BirthDate);
KVLIB_EXPORT int CalculateAge(TDateTime BirthDate, TDateTime Today);

// One line of text at the top of the rectangle, right-aligned or centred.
KVLIB_EXPORT void DrawTextRightJusitified(QPainter &Canvas, const QString &Text, const QRect &Rect);
KVLIB_EXPORT void DrawTextCenterJustified(QPainter &Canvas, const QString &Text, const QRect &Rect);
// The listed columns (Cols, with their minimum Sizes) share what the client width leaves after
// the other shown columns and one pixel per shown column: each gets its minimum and an equal
// share, the first also the remainder. Nothing changes when nothing is left. Arrays of unequal
// length raise "uFuncLDB:SizeDBGridColumns: Column count and Size count are not equal!".
KVLIB_EXPORT void SizeDrawGridColumns(QTableView *Grid, const std::vector<int> &Cols,
                                      const std::vector<int> &Sizes);
// The sizing of the draw and data-aware grids, over a header's sections.
KVLIB_EXPORT void SizeHeaderColumns(QHeaderView *Header, int ClientWidth,
                                    const std::vector<int> &Cols, const std::vector<int> &Sizes);
// On the right button, makes the row under the point (viewport coordinates) the current one
// when it is another; the fixed rows are the grid's header, outside the viewport.
KVLIB_EXPORT void DrawGridRightClickSelect(QTableView *Grid, Qt::MouseButton Button,
                                           Qt::KeyboardModifiers Shift, int X, int Y);
// Sets the control's colour and font colour, answering the former ones.
KVLIB_EXPORT void SetControlColor(TControl *Control, TColor Color, TColor FontColor,
                                  TColor &OldColor, TColor &OldFontColor);
// The path with an ellipsis in the middle, to fit MaxWidth - 10 pixels in the font (at most 260
// characters).
KVLIB_EXPORT QString ShortenPathName(const QString &Path, int MaxWidth, const QFont &Font);
// The primary screen's size and colour depth; false when there is no screen.
KVLIB_EXPORT bool GetScreenInformation(int &Width, int &Height, int &ColorDepth);

// Reads Ident of Section (both without regard to case) from the INI file, Default when absent.
// A missing file is first reported to the user ("Could not find file %s!").
KVLIB_EXPORT bool ReadIniFile(const QString &FileName, const QString &Section, const QString &Ident,
                              const QString &Default, QString &Value);
// Copies Source to Dest, expanding a file compressed in the "SZDD" format; Dest is replaced
// only by a complete copy. A damaged compressed file raises "Error using LZCopy"; a file that
// cannot be opened or written raises EInOutError.
KVLIB_EXPORT void CopyFile(const QString &Source, const QString &Dest);
// Deletes the files (not the folders) directly in Dir; false at the first that cannot go.
KVLIB_EXPORT bool DeleteAllFilesInDir(const QString &Dir);
// Takes the single-instance marker Name: false with the marker in Handle for the first
// instance; true with Handle 0 when another holder has it. Release it with
// ReleaseAppAlreadyRunning.
KVLIB_EXPORT bool IsAppAlreadyRunning(const QString &Name, int &Handle);
KVLIB_EXPORT void ReleaseAppAlreadyRunning(int Handle);
// Raises ENotSupportedException: one program cannot bring another's window forward here.
[[noreturn]] KVLIB_EXPORT void ShowExistingInstance();
// Whether the printer reports print to has a default (the system's printers when none is
// installed).
KVLIB_EXPORT bool IsThereADefaultPrinter();
// -1: there are no such resources to count.
KVLIB_EXPORT int GetSystemResources(int Kind);

// Every Search[0] in Str replaced by Replace[0]; Str as it is when either is empty.
KVLIB_EXPORT QString SearchReplaceInString(const QString &Search, const QString &Replace,
                                           const QString &Str);
// The amount as the standard conversion reads it; failing that, "-" or "(...)" marks it
// negative and "$" is dropped before it is read again (an error then propagates).
KVLIB_EXPORT Currency ReadCurrency(const QString &Text);
// "True" or "False".
KVLIB_EXPORT QString BoolToStr(bool B);

} // namespace ufunclib
