/*
 * Scans one page from a SANE source and writes it to a stream as TIFF, JPEG or BMP. The Scan
 * overloads all end in DoScan, which opens a library session and a device, sets colour mode,
 * resolution and area in that order, and acquires the page. The page waits in FImage while the
 * device is closed and the file is encoded, and is dropped when DoScan ends. Options the source
 * refuses are logged and passed over, while a failed start, read or encoding raises EZOLTScanError
 * and a cancelled scan raises EAbort.
 */
#include "uZOLTScanManager.h"

#include "Imaging/ImageEnIO.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QLoggingCategory>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

Q_LOGGING_CATEGORY(lcZOLTScanManager, "kelva.scanmanager", QtInfoMsg)

KV_DEFINE_EXCEPTION(EZOLTScanError)

// One acquired page as the source delivered it: 1-bit (1 is black) or 8-bit samples, one or
// three to a pixel, rows of BytesPerLine.
struct TZOLTScannedPage {
    int Width = 0;
    int Height = 0;
    int Depth = 8;
    int Channels = 1;
    // May be more than the samples need, since a source can pad its rows; step from row to row
    // with this and not with Width.
    int BytesPerLine = 0;
    // Zero or less means the resolution is unknown, and ToImage then leaves the image's own
    // setting alone.
    int DPI = 0;
    QByteArray Data;
};

struct TZOLTScanManager::TImages {
    std::vector<TZOLTScannedPage> Pages;
};

namespace {

// SANE gives page areas in millimetres unless the source uses pixels; 8.5 inches become 215.9.
constexpr double MMPerInch = 25.4;

QString StatusText(SANE_Status Status) {
    return QString::fromUtf8(sane_strstatus(Status));
}

// sane_init and sane_exit around one use of the library, so the configuration (and the
// devices plugged in) are read afresh each time.
class TSaneSession {
public:
    TSaneSession() {
        SANE_Int Version = 0;
        const SANE_Status Status = sane_init(&Version, nullptr);
        if (Status != SANE_STATUS_GOOD)
            throw EZOLTScanError(
                QStringLiteral("The scanner library could not start: %1").arg(StatusText(Status)));
    }
    ~TSaneSession() { sane_exit(); }
    TSaneSession(const TSaneSession &) = delete;
    TSaneSession &operator=(const TSaneSession &) = delete;

    // A failed query gives an empty list, just like having no devices. SANE_FALSE asks for network
    // devices as well as local ones. The names are copied because the array belongs to the
    // library.
    QStringList DeviceNames() const {
        const SANE_Device **Devices = nullptr;
        QStringList Names;
        if (sane_get_devices(&Devices, SANE_FALSE) != SANE_STATUS_GOOD || !Devices)
            return Names;
        for (int I = 0; Devices[I]; ++I)
            Names << QString::fromUtf8(Devices[I]->name);
        return Names;
    }
};

// An open device, with its options addressed by name. It must live inside a TSaneSession, as
// sane_exit ends every open handle; declaring the session first gives the right order of
// destruction.
class TSaneDevice {
public:
    explicit TSaneDevice(const QString &Name)
        : FName(Name) {
        const SANE_Status Status = sane_open(Name.toUtf8().constData(), &FHandle);
        if (Status != SANE_STATUS_GOOD)
            throw EZOLTScanError(QStringLiteral("The scanner source \"%1\" is not available: %2")
                                     .arg(Name, StatusText(Status)));
    }
    ~TSaneDevice() {
        // SANE wants a scan ended with sane_cancel even after its last byte was read. Doing it
        // here also covers the exceptions that leave Acquire halfway.
        sane_cancel(FHandle);
        sane_close(FHandle);
    }
    TSaneDevice(const TSaneDevice &) = delete;
    TSaneDevice &operator=(const TSaneDevice &) = delete;

    SANE_Handle Handle() const { return FHandle; }
    const QString &Name() const { return FName; }

    // The option's index when the source has it active and settable, else -1.
    int Find(const char *OptionName, const SANE_Option_Descriptor **Descriptor) const {
        // Option 0 holds the number of options, so the search starts at 1; a null descriptor marks
        // the end. The search is repeated on each call because setting one option can change which
        // others are active and what they accept.
        for (SANE_Int I = 1;; ++I) {
            const SANE_Option_Descriptor *D = sane_get_option_descriptor(FHandle, I);
            if (!D)
                return -1;
            if (D->name && std::strcmp(D->name, OptionName) == 0) {
                if (!SANE_OPTION_IS_ACTIVE(D->cap) || !SANE_OPTION_IS_SETTABLE(D->cap))
                    return -1;
                *Descriptor = D;
                return I;
            }
        }
    }

    // Empty when the option is missing, inactive or not limited to a list, so a caller can't tell
    // these cases apart. A null pointer ends the list.
    QStringList StringChoices(const char *OptionName) const {
        const SANE_Option_Descriptor *D = nullptr;
        QStringList Result;
        if (Find(OptionName, &D) < 0 || D->constraint_type != SANE_CONSTRAINT_STRING_LIST)
            return Result;
        for (int I = 0; D->constraint.string_list[I]; ++I)
            Result << QString::fromUtf8(D->constraint.string_list[I]);
        return Result;
    }

    QList<int> WordChoices(const char *OptionName) const {
        const SANE_Option_Descriptor *D = nullptr;
        QList<int> Result;
        if (Find(OptionName, &D) < 0 || D->constraint_type != SANE_CONSTRAINT_WORD_LIST)
            return Result;
        // Element 0 is the count: {3, 75, 150, 300} gives 75, 150 and 300. Fixed-point entries
        // lose their fraction.
        for (int I = 1; I <= D->constraint.word_list[0]; ++I)
            Result << (D->type == SANE_TYPE_FIXED ? int(SANE_UNFIX(D->constraint.word_list[I]))
                                                  : D->constraint.word_list[I]);
        return Result;
    }

    bool SetString(const char *OptionName, const QString &Value) {
        const SANE_Option_Descriptor *D = nullptr;
        const int Index = Find(OptionName, &D);
        if (Index < 0 || D->type != SANE_TYPE_STRING)
            return false;
        QByteArray Buffer = Value.toUtf8();
        // The source may use the option's full size, which includes the closing zero, so the
        // buffer is never shorter than that: "Gray" for an option of size 10 is padded to 10
        // bytes. A longer value keeps its own length plus the zero.
        Buffer.resize(std::max<qsizetype>(D->size, Buffer.size() + 1), '\0');
        return Control(Index, Buffer.data(), OptionName);
    }

    // Numbers are clamped to the option's range, or moved to the nearest listed value.
    bool SetNumber(const char *OptionName, double Value) {
        const SANE_Option_Descriptor *D = nullptr;
        const int Index = Find(OptionName, &D);
        if (Index < 0 || (D->type != SANE_TYPE_INT && D->type != SANE_TYPE_FIXED))
            return false;
        const bool Fixed = D->type == SANE_TYPE_FIXED;
        // Fixed-point words count 1/65536ths, so 215.9 becomes 14149222; an integer option gets
        // 216.
        const auto ToWord = [Fixed](double V) {
            return Fixed ? SANE_FIX(V) : SANE_Word(std::lround(V));
        };
        SANE_Word Word = ToWord(Value);
        // Ranges and lists are in the option's own words, so the value is converted first and
        // compared afterwards. With a range of 75 to 600, 1200 becomes 600.
        if (D->constraint_type == SANE_CONSTRAINT_RANGE) {
            Word = std::clamp(Word, D->constraint.range->min, D->constraint.range->max);
        } else if (D->constraint_type == SANE_CONSTRAINT_WORD_LIST &&
                   D->constraint.word_list[0] > 0) {
            SANE_Word Best = D->constraint.word_list[1];
            // From 75, 150, 300 and 600, a value of 200 picks 150, being 50 away against 100. A
            // tie keeps the earlier entry, so 225 gives 150 too. The 64-bit difference can't
            // overflow.
            for (int I = 1; I <= D->constraint.word_list[0]; ++I)
                if (std::llabs(qint64(D->constraint.word_list[I]) - Word) <
                    std::llabs(qint64(Best) - Word))
                    Best = D->constraint.word_list[I];
            Word = Best;
        }
        return Control(Index, &Word, OptionName);
    }

    // The option's value, or -1 when the source has no such number.
    double GetNumber(const char *OptionName) const {
        // Searches for itself instead of using Find, since an option that can't be set may still
        // be read.
        for (SANE_Int I = 1;; ++I) {
            const SANE_Option_Descriptor *D = sane_get_option_descriptor(FHandle, I);
            if (!D)
                return -1;
            if (!D->name || std::strcmp(D->name, OptionName) != 0 || !SANE_OPTION_IS_ACTIVE(D->cap))
                continue;
            // Word has room for one value; an option that holds an array would be written past its
            // end.
            if ((D->type != SANE_TYPE_INT && D->type != SANE_TYPE_FIXED) ||
                D->size != SANE_Int(sizeof(SANE_Word)))
                return -1;
            SANE_Word Word = 0;
            if (sane_control_option(FHandle, I, SANE_ACTION_GET_VALUE, &Word, nullptr) !=
                SANE_STATUS_GOOD)
                return -1;
            return D->type == SANE_TYPE_FIXED ? SANE_UNFIX(Word) : double(Word);
        }
    }

    // The unit of the page-area options.
    SANE_Unit GeometryUnit() const {
        // The left edge stands for all four area options.
        const SANE_Option_Descriptor *D = nullptr;
        return Find(SANE_NAME_SCAN_TL_X, &D) >= 0 ? D->unit : SANE_UNIT_NONE;
    }

private:
    // A refused value leaves the source at its current setting and the scan goes on, as the
    // callers below don't look at the result. Success doesn't promise the exact value either,
    // because a source may round it, which is why DoScan reads the resolution back.
    bool Control(int Index, void *Value, const char *OptionName) {
        SANE_Int Info = 0;
        const SANE_Status Status =
            sane_control_option(FHandle, Index, SANE_ACTION_SET_VALUE, Value, &Info);
        if (Status != SANE_STATUS_GOOD) {
            qCWarning(lcZOLTScanManager, "%s: option %s not set: %s", qPrintable(FName), OptionName,
                      sane_strstatus(Status));
            return false;
        }
        return true;
    }

    QString FName;
    SANE_Handle FHandle = nullptr;
};

void ApplyColorMode(TSaneDevice &Device, TZOLTScanColorResolution ColorRes) {
    const QStringList Modes = Device.StringChoices(SANE_NAME_SCAN_MODE);
    // Returns the source's own spelling of the first preferred name it lists, ignoring case. With
    // Halftone and Binary both listed, Binary wins because it comes earlier in Names, whatever the
    // order in Modes.
    const auto Pick = [&Modes](std::initializer_list<const char *> Names) {
        for (const char *Name : Names)
            for (const QString &Mode : Modes)
                if (Mode.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0)
                    return Mode;
        return QString();
    };
    switch (ColorRes) {
    // No preference counts as black and white.
    case TZOLTScanColorResolution::scrAnyResolution:
    case TZOLTScanColorResolution::scrBlackAndWhite: {
        const QString Lineart = Pick({SANE_VALUE_SCAN_MODE_LINEART, "Binary", "Halftone"});
        if (!Lineart.isEmpty()) {
            Device.SetString(SANE_NAME_SCAN_MODE, Lineart);
        } else {
            // Sources without a line-art mode give black and white as grey of depth 1.
            Device.SetString(SANE_NAME_SCAN_MODE, Pick({SANE_VALUE_SCAN_MODE_GRAY}));
            // The check matters because SetNumber moves to the nearest listed value: with 8 and 16
            // listed, asking for 1 would set 8. Without depth 1 the page stays grey.
            if (Device.WordChoices(SANE_NAME_BIT_DEPTH).contains(1))
                Device.SetNumber(SANE_NAME_BIT_DEPTH, 1);
        }
        break;
    }
    case TZOLTScanColorResolution::scrGray8Bit:
    case TZOLTScanColorResolution::scrGray4Bit:
        Device.SetString(SANE_NAME_SCAN_MODE, Pick({SANE_VALUE_SCAN_MODE_GRAY}));
        // Set after the mode, since a source may offer the depth only in some modes.
        Device.SetNumber(SANE_NAME_BIT_DEPTH, 8);
        break;
    case TZOLTScanColorResolution::scrPaletted8Bit:
    case TZOLTScanColorResolution::scrColor24Bit:
        Device.SetString(SANE_NAME_SCAN_MODE, Pick({SANE_VALUE_SCAN_MODE_COLOR}));
        Device.SetNumber(SANE_NAME_BIT_DEPTH, 8);
        break;
    }
}

void ApplyArea(TSaneDevice &Device, const TZOLTScannerSetting &Setting) {
    // Without a size the source keeps its own scan area.
    if (Setting.ScanWidth <= 0 || Setting.ScanHeight <= 0)
        return;
    double Factor = MMPerInch;
    // The area is given in inches, so a source that counts pixels needs the resolution: 8.5 inches
    // at 200 DPI are 1700 pixels.
    if (Device.GeometryUnit() == SANE_UNIT_PIXEL)
        Factor = Setting.DPI > 0 ? Setting.DPI : 1;
    // The far corner is the offset plus the size: left 0.5 and width 8 give 8.5 inches, or 215.9
    // mm. SetNumber fits each edge to the source's range separately, so an area larger than the
    // glass is cut down, not refused.
    Device.SetNumber(SANE_NAME_SCAN_BR_X, (Setting.ScanLeft + Setting.ScanWidth) * Factor);
    Device.SetNumber(SANE_NAME_SCAN_BR_Y, (Setting.ScanTop + Setting.ScanHeight) * Factor);
    Device.SetNumber(SANE_NAME_SCAN_TL_X, Setting.ScanLeft * Factor);
    Device.SetNumber(SANE_NAME_SCAN_TL_Y, Setting.ScanTop * Factor);
}

TZOLTScannedPage Acquire(TSaneDevice &Device, int DPI) {
    // The options must be set by now. DPI is only recorded in the page and has no effect on the
    // scan.
    SANE_Status Status = sane_start(Device.Handle());
    // Cancelling has its own exception, so a caller can tell it from a failure.
    if (Status == SANE_STATUS_CANCELLED)
        throw EAbort();
    if (Status != SANE_STATUS_GOOD)
        throw EZOLTScanError(QStringLiteral("Scanning with \"%1\" failed: %2")
                                 .arg(Device.Name(), StatusText(Status)));
    SANE_Parameters Params{};
    // Asked for after sane_start, because before it the parameters are only an estimate.
    Status = sane_get_parameters(Device.Handle(), &Params);
    if (Status != SANE_STATUS_GOOD)
        throw EZOLTScanError(QStringLiteral("Scanning with \"%1\" failed: %2")
                                 .arg(Device.Name(), StatusText(Status)));
    // A single grey or RGB frame marked as the last holds the whole picture; anything else would
    // need several frames merged.
    if ((Params.format != SANE_FRAME_GRAY && Params.format != SANE_FRAME_RGB) || !Params.last_frame)
        throw ENotSupportedException(
            QStringLiteral("The scanner source \"%1\" sends colours in separate passes, which "
                           "is not supported on this system")
                .arg(Device.Name()));
    if (Params.depth != 1 && Params.depth != 8 && Params.depth != 16)
        throw ENotSupportedException(
            QStringLiteral("A sample depth of %1 bits is not supported").arg(Params.depth));

    QByteArray Data;
    std::vector<SANE_Byte> Buffer(64 * 1024);
    for (;;) {
        SANE_Int Length = 0;
        // A read may bring fewer bytes than asked for, even none, so only the end-of-file status
        // ends the loop.
        Status = sane_read(Device.Handle(), Buffer.data(), SANE_Int(Buffer.size()), &Length);
        if (Status == SANE_STATUS_EOF)
            break;
        if (Status == SANE_STATUS_CANCELLED)
            throw EAbort();
        if (Status != SANE_STATUS_GOOD)
            throw EZOLTScanError(QStringLiteral("Scanning with \"%1\" failed: %2")
                                     .arg(Device.Name(), StatusText(Status)));
        Data.append(reinterpret_cast<const char *>(Buffer.data()), Length);
    }

    TZOLTScannedPage Page;
    Page.Width = Params.pixels_per_line;
    Page.Channels = Params.format == SANE_FRAME_RGB ? 3 : 1;
    Page.BytesPerLine = Params.bytes_per_line;
    Page.DPI = DPI;
    // At least one full row is needed; this also keeps the division below from dividing by zero.
    if (Page.BytesPerLine <= 0 || Page.Width <= 0 || Data.size() < Page.BytesPerLine)
        throw EZOLTScanError(
            QStringLiteral("The scan from \"%1\" returned no image").arg(Device.Name()));
    // A hand scanner does not know its length before the end.
    Page.Height = int(Data.size() / Page.BytesPerLine);
    // The line count is -1 when the source doesn't know it. Otherwise the smaller number wins:
    // 1000 received rows with 900 announced give 900, while 1100 announced still give 1000. An
    // incomplete last row was already dropped by the division.
    if (Params.lines > 0)
        Page.Height = std::min(Page.Height, int(Params.lines));
    Data.truncate(qsizetype(Page.Height) * Page.BytesPerLine);
    Page.Depth = Params.depth;
    if (Page.Depth == 16) {
        // 16-bit samples come in the machine's byte order; the files carry 8.
        const int Samples = Page.Width * Page.Channels;
        // The new rows are packed without padding, so 2550 RGB pixels take 7650 bytes.
        // BytesPerLine and Depth must change along with Data, as ToImage relies on them.
        QByteArray Narrow(qsizetype(Samples) * Page.Height, Qt::Uninitialized);
        for (int Y = 0; Y < Page.Height; ++Y) {
            const auto *Row = reinterpret_cast<const quint16 *>(Data.constData() +
                                                                qsizetype(Y) * Page.BytesPerLine);
            // The high byte is kept: 0x80FF becomes 0x80 and 0xFFFF becomes 0xFF.
            for (int X = 0; X < Samples; ++X)
                Narrow[qsizetype(Y) * Samples + X] = char(Row[X] >> 8);
        }
        Data = Narrow;
        Page.Depth = 8;
        Page.BytesPerLine = Samples;
    }
    Page.Data = Data;
    return Page;
}

// -- writing

QImage ToImage(const TZOLTScannedPage &Page) {
    QImage Image;
    if (Page.Depth == 1) {
        Image = QImage(Page.Width, Page.Height, QImage::Format_Mono);
        // Index 0 is white and 1 is black, matching the source's bits; swapped, the page would
        // come out as a negative.
        Image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    } else {
        Image = QImage(Page.Width, Page.Height,
                       Page.Channels == 3 ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    }
    // QImage pads rows to four bytes, so the two row lengths can differ: 1729 grey pixels take
    // 1729 bytes in an unpadded page and 1732 in the image. Copying row by row with the smaller
    // length stays inside both.
    const int Bytes = std::min<int>(Page.BytesPerLine, int(Image.bytesPerLine()));
    for (int Y = 0; Y < Page.Height; ++Y)
        std::memcpy(Image.scanLine(Y), Page.Data.constData() + qsizetype(Y) * Page.BytesPerLine,
                    size_t(Bytes));
    if (Page.DPI > 0) {
        // An inch is 0.0254 metres, so 300 DPI become 11811 dots per metre.
        const int PerMetre = int(std::lround(Page.DPI / 0.0254));
        Image.setDotsPerMeterX(PerMetre);
        Image.setDotsPerMeterY(PerMetre);
    }
    return Image;
}

// All pages as one multi-page TIFF: black and white as G4 fax, grey and colour LZW.
QByteArray WriteTiff(const std::vector<TZOLTScannedPage> &Pages) {
    QList<TIEPage> Images;
    for (const TZOLTScannedPage &Page : Pages) {
        TIEPage Image{ToImage(Page), {}};
        Image.Params = IEParamsOf(Image.Image);
        // Set directly because the rounded 11811 dots per metre would read back as 299.9994 DPI.
        Image.Params.DpiX = Image.Params.DpiY = std::max(Page.DPI, 0);
        // Group 4 codes 1-bit pages only, so grey and colour need another method.
        Image.Params.TIFF_Compression =
            Page.Depth == 1 ? TIOTIFFCompression::ioTIFF_G4FAX : TIOTIFFCompression::ioTIFF_LZW;
        Images.append(Image);
    }
    try {
        return IEWriteTIFF(Images);
    } catch (const EIEImageError &) {
        throw EZOLTScanError(QStringLiteral("The scan could not be written as TIFF"));
    }
}

QByteArray WriteImage(const TZOLTScannedPage &Page, const char *Format) {
    QImage Image = ToImage(Page);
    // JPEG has no 1-bit form, so black and white is saved as grey; BMP keeps it as it is.
    if (qstrcmp(Format, "JPEG") == 0 && Image.format() == QImage::Format_Mono)
        Image = Image.convertToFormat(QImage::Format_Grayscale8);
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    QImageWriter Writer(&Buffer, Format);
    if (!Writer.write(Image))
        throw EZOLTScanError(QStringLiteral("The scan could not be written as %1: %2")
                                 .arg(QLatin1String(Format), Writer.errorString()));
    return Bytes;
}

} // namespace

TZOLTScanManager::TZOLTScanManager(TZOLTScannerSettingList *ScannerSettings)
    : FScannerSettings(ScannerSettings) {}

TZOLTScanManager::~TZOLTScanManager() = default;

void TZOLTScanManager::FillDataSourceList(TStrings &Strings) {
    // Cleared first, so the list is empty rather than outdated if the library can't start.
    Strings.Clear();
    TSaneSession Session;
    for (const QString &Name : Session.DeviceNames())
        Strings.Add(Name);
}

TZOLTScannerSetting *TZOLTScanManager::FindScannerSettingByID(const QString &ScanSettingID) const {
    return FScannerSettings->FindByID(ScanSettingID);
}

void TZOLTScanManager::FindScannerSettingsByScanType(TZOLTScanType ScanType,
                                                     TZOLTScannerSettingMatches *MatchList) const {
    FScannerSettings->FindByScanType(ScanType, MatchList);
}

void TZOLTScanManager::SelectAllScannerSettings(TZOLTScannerSettingMatches *MatchList) const {
    FScannerSettings->SelectAll(MatchList);
}

void TZOLTScanManager::Scan(const TZOLTScannerSetting &Setting, TStream *Stream,
                            TZOLTScanFormat ScanFormat) {
    DoScan(Setting, Stream, ScanFormat, Setting.ScanColorRes);
}

void TZOLTScanManager::Scan(const TZOLTScannerSetting &Setting, TStream *Stream,
                            TZOLTScanFormat ScanFormat,
                            TZOLTScanColorResolution OverrideScanColorRes) {
    // Only the colour mode is overridden; source, resolution and area still come from Setting.
    DoScan(Setting, Stream, ScanFormat, OverrideScanColorRes);
}

void TZOLTScanManager::Scan(const QString &ScanSettingID, TStream *Stream,
                            TZOLTScanFormat ScanFormat) {
    // A reference to the listed setting, not a copy, so the setting must stay in place until the
    // scan is done.
    const TZOLTScannerSetting &Setting = SettingByID(ScanSettingID);
    DoScan(Setting, Stream, ScanFormat, Setting.ScanColorRes);
}

void TZOLTScanManager::Scan(const QString &ScanSettingID, TStream *Stream,
                            TZOLTScanFormat ScanFormat,
                            TZOLTScanColorResolution OverrideScanColorRes) {
    DoScan(SettingByID(ScanSettingID), Stream, ScanFormat, OverrideScanColorRes);
}

const TZOLTScannerSetting &TZOLTScanManager::SettingByID(const QString &ScanSettingID) const {
    // With no settings list the ID counts as not found and raises the same exception as an unknown
    // one.
    const TZOLTScannerSetting *Setting =
        FScannerSettings ? FScannerSettings->FindByID(ScanSettingID) : nullptr;
    if (!Setting)
        throw Exception(QStringLiteral("Could not find scanner setting for ID: ") + ScanSettingID);
    return *Setting;
}

void TZOLTScanManager::DoScan(const TZOLTScannerSetting &Setting, TStream *Stream,
                              TZOLTScanFormat ScanFormat, TZOLTScanColorResolution ColorRes) {
    if (!Stream)
        throw EAssertionFailed(QStringLiteral("Stream cannot be nil"));
    if (!FImage)
        FImage = std::make_unique<TImages>();
    FImage->Pages.clear();
    // Frees the page data on every way out, exceptions included; otherwise a large scan would stay
    // in memory until the next one.
    struct TClear {
        TImages &Images;
        ~TClear() { Images.Pages.clear(); }
    } Clear{*FImage};

    {
        // This block closes the device and the library before encoding starts, so the scanner
        // isn't held any longer than needed.
        TSaneSession Session;
        QString Source = Setting.DataSource;
        // A setting that names no source uses the first one found.
        if (Source.isEmpty()) {
            const QStringList Names = Session.DeviceNames();
            if (Names.isEmpty())
                throw EZOLTScanError(QStringLiteral("No scanner source is available"));
            Source = Names.first();
        }
        TSaneDevice Device(Source);
        ApplyColorMode(Device, ColorRes);
        // The resolution comes before the area so that sizes in pixels refer to it. Without a DPI
        // the source keeps its own.
        if (Setting.DPI > 0)
            Device.SetNumber(SANE_NAME_SCAN_RESOLUTION, Setting.DPI);
        ApplyArea(Device, Setting);
        // The resolution the source settled on, which the file records.
        const double DPI = Device.GetNumber(SANE_NAME_SCAN_RESOLUTION);
        // If 240 was asked for and the source only lists 200 and 300, the file records 200. The
        // setting's value is used only when the source reports none.
        FImage->Pages.push_back(Acquire(Device, DPI > 0 ? int(std::lround(DPI)) : Setting.DPI));
    }

    QByteArray Bytes;
    switch (ScanFormat) {
    case TZOLTScanFormat::sfTIF:
        Bytes = WriteTiff(FImage->Pages);
        break;
    case TZOLTScanFormat::sfJPG:
        // There is always a first page here, since Acquire either returns one or throws.
        Bytes = WriteImage(FImage->Pages.front(), "JPEG");
        break;
    case TZOLTScanFormat::sfBitmap:
        Bytes = WriteImage(FImage->Pages.front(), "BMP");
        break;
    }
    // The file is complete in memory before this point, so a failed scan or encoding leaves Stream
    // untouched. Writing begins at the stream's current position, and the rewind lets the caller
    // read straight away.
    Stream->WriteBuffer(Bytes.constData(), Bytes.size());
    Stream->Seek(0, TSeekOrigin::soBeginning);
}
