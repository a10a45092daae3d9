#include "Report/ReportPages.h"

#include <QFile>
#include <QHash>
#include <QtEndian>

#include <zlib.h>

KV_DEFINE_EXCEPTION(EReportPagesError)

namespace {

constexpr char PagesMagic[4] = {'K', 'V', 'R', 'P'};
constexpr quint16 PagesVersion = 1;
constexpr int PagesHeaderSize = 16;
// What one file may unpack to; a finished report of thousands of pages stays far below.
constexpr quint32 PagesMaxBody = 512u * 1024 * 1024;
// Deflate cannot shrink data more than about 1032 to 1.
constexpr quint64 PagesMaxRatio = 1032;
// The least each record takes in the body, so a count can be checked before anything is made.
constexpr qint64 PagesMinFont = 4 + 4 + 1;
constexpr qint64 PagesMinPage = 4 + 4 + 4;
constexpr qint64 PagesMinItem = 1 + 4 * 4 + 4 + 1;
constexpr TRptUnit PagesMaxPageSize = 1000 * RptPerInch;

[[noreturn]] void PagesFail(const QString &what) {
    throw EReportPagesError(QStringLiteral("Invalid report page file: %1").arg(what));
}

class TPagesWriter {
public:
    QByteArray Out;
    void U8(quint8 v) { Out.append(char(v)); }
    void U16(quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        Out.append(b, 2);
    }
    void U32(quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        Out.append(b, 4);
    }
    void I32(qint32 v) { U32(quint32(v)); }
    void Str(const QString &s) {
        U32(quint32(s.size()));
        for (QChar c : s)
            U16(c.unicode());
    }
};

class TPagesReader {
public:
    explicit TPagesReader(const QByteArray &body)
        : FData(body) {}
    qint64 Remaining() const { return FData.size() - FPos; }
    void Need(qint64 n, const char *what) {
        if (n < 0 || n > Remaining())
            PagesFail(QStringLiteral("%1 runs past the end").arg(QLatin1String(what)));
    }
    quint8 U8() {
        Need(1, "a value");
        return quint8(FData[FPos++]);
    }
    quint16 U16() {
        Need(2, "a value");
        const auto v = qFromLittleEndian<quint16>(FData.constData() + FPos);
        FPos += 2;
        return v;
    }
    quint32 U32() {
        Need(4, "a value");
        const auto v = qFromLittleEndian<quint32>(FData.constData() + FPos);
        FPos += 4;
        return v;
    }
    qint32 I32() { return qint32(U32()); }
    // A count of records of at least minSize bytes each.
    quint32 Count(qint64 minSize, const char *what) {
        const quint32 n = U32();
        if (qint64(n) * minSize > Remaining())
            PagesFail(QStringLiteral("%1 count %2 is larger than the file").arg(what).arg(n));
        return n;
    }
    QString Str() {
        const quint32 n = U32();
        Need(qint64(n) * 2, "a text");
        QString s(qsizetype(n), Qt::Uninitialized);
        for (quint32 i = 0; i < n; ++i)
            s[qsizetype(i)] = QChar(qFromLittleEndian<quint16>(FData.constData() + FPos + 2 * i));
        FPos += qint64(n) * 2;
        return s;
    }
    QByteArray Bytes() {
        const quint32 n = U32();
        Need(n, "an image");
        QByteArray b = FData.mid(FPos, n);
        FPos += n;
        return b;
    }

private:
    const QByteArray &FData;
    qint64 FPos = 0;
};

void CheckBox(const TRptItem &item) {
    const auto inRange = [](qint64 v) { return v >= -PagesMaxPageSize && v <= PagesMaxPageSize; };
    if (!inRange(item.Left) || !inRange(item.Top) || !inRange(item.Width) || !inRange(item.Height))
        PagesFail(QStringLiteral("an item lies outside any page"));
}

QByteArray WriteBody(const TRptDocument &document) {
    QList<TRptFont> fonts;
    QHash<QString, quint32> fontIndex;
    const auto fontKey = [](const TRptFont &f) {
        return f.Name + QChar(0) + QString::number(f.Size) + QChar(0) + QString::number(f.Style);
    };
    for (const TRptPage &page : document.Pages)
        for (const TRptItem &item : page.Items)
            if (item.Kind == TRptItemKind::Text && !fontIndex.contains(fontKey(item.Font))) {
                fontIndex.insert(fontKey(item.Font), quint32(fonts.size()));
                fonts.append(item.Font);
            }

    TPagesWriter w;
    w.Str(document.Title);
    w.U32(quint32(fonts.size()));
    for (const TRptFont &f : fonts) {
        w.Str(f.Name);
        w.I32(f.Size);
        w.U8(f.Style);
    }
    w.U32(quint32(document.Pages.size()));
    for (const TRptPage &page : document.Pages) {
        w.I32(page.Width);
        w.I32(page.Height);
        w.U32(quint32(page.Items.size()));
        for (const TRptItem &item : page.Items) {
            w.U8(quint8(item.Kind));
            w.I32(item.Left);
            w.I32(item.Top);
            w.I32(item.Width);
            w.I32(item.Height);
            w.U32(item.Color);
            switch (item.Kind) {
            case TRptItemKind::Text:
                w.U32(fontIndex.value(fontKey(item.Font)));
                w.U8(quint8(item.HAlign));
                w.U16(item.Rotation);
                w.Str(item.Text);
                break;
            case TRptItemKind::Line:
                w.I32(item.PenWidth);
                break;
            case TRptItemKind::Shape:
                w.U8(quint8(item.ShapeKind));
                w.I32(item.PenWidth);
                w.U8(item.Filled ? 1 : 0);
                w.U32(item.BrushColor);
                break;
            case TRptItemKind::Image:
                w.U8(quint8(item.ImageFormat));
                w.U32(quint32(item.Data.size()));
                w.Out.append(item.Data);
                break;
            }
        }
    }
    return w.Out;
}

TRptDocument ReadBody(const QByteArray &body) {
    TPagesReader r(body);
    TRptDocument document;
    document.Title = r.Str();
    const quint32 fontCount = r.Count(PagesMinFont, "font");
    QList<TRptFont> fonts;
    fonts.reserve(fontCount);
    for (quint32 i = 0; i < fontCount; ++i) {
        TRptFont f;
        f.Name = r.Str();
        f.Size = r.I32();
        f.Style = r.U8();
        if (f.Size <= 0 || f.Size > 100000 || f.Style > 15)
            PagesFail(QStringLiteral("font %1 is not valid").arg(i));
        fonts.append(f);
    }
    const quint32 pageCount = r.Count(PagesMinPage, "page");
    document.Pages.reserve(pageCount);
    for (quint32 p = 0; p < pageCount; ++p) {
        TRptPage page;
        page.Width = r.I32();
        page.Height = r.I32();
        if (page.Width <= 0 || page.Height <= 0 || page.Width > PagesMaxPageSize ||
            page.Height > PagesMaxPageSize)
            PagesFail(QStringLiteral("page %1 has no valid size").arg(p + 1));
        const quint32 itemCount = r.Count(PagesMinItem, "item");
        page.Items.reserve(itemCount);
        for (quint32 i = 0; i < itemCount; ++i) {
            TRptItem item;
            const quint8 kind = r.U8();
            if (kind < quint8(TRptItemKind::Text) || kind > quint8(TRptItemKind::Image))
                PagesFail(QStringLiteral("unknown item kind %1").arg(kind));
            item.Kind = TRptItemKind(kind);
            item.Left = r.I32();
            item.Top = r.I32();
            item.Width = r.I32();
            item.Height = r.I32();
            item.Color = r.U32();
            CheckBox(item);
            switch (item.Kind) {
            case TRptItemKind::Text: {
                const quint32 font = r.U32();
                const quint8 align = r.U8();
                item.Rotation = r.U16();
                if (font >= quint32(fonts.size()) || align > quint8(TRptHAlign::Center) ||
                    (item.Rotation != 0 && item.Rotation != 90 && item.Rotation != 270))
                    PagesFail(QStringLiteral("a text item is not valid"));
                item.Font = fonts[qsizetype(font)];
                item.HAlign = TRptHAlign(align);
                item.Text = r.Str();
                break;
            }
            case TRptItemKind::Line:
                item.PenWidth = r.I32();
                break;
            case TRptItemKind::Shape: {
                const quint8 shape = r.U8();
                item.PenWidth = r.I32();
                const quint8 filled = r.U8();
                item.BrushColor = r.U32();
                if (shape > quint8(TRptShapeKind::RoundRectangle) || filled > 1)
                    PagesFail(QStringLiteral("a shape item is not valid"));
                item.ShapeKind = TRptShapeKind(shape);
                item.Filled = filled == 1;
                break;
            }
            case TRptItemKind::Image: {
                const quint8 format = r.U8();
                if (format != quint8(TRptImageFormat::Png) &&
                    format != quint8(TRptImageFormat::Jpeg))
                    PagesFail(QStringLiteral("unknown image format %1").arg(format));
                item.ImageFormat = TRptImageFormat(format);
                item.Data = r.Bytes();
                break;
            }
            }
            if (item.PenWidth < 0 || item.PenWidth > PagesMaxPageSize)
                PagesFail(QStringLiteral("a pen width is not valid"));
            page.Items.append(std::move(item));
        }
        document.Pages.append(std::move(page));
    }
    if (r.Remaining() != 0)
        PagesFail(QStringLiteral("data follows the last page"));
    return document;
}

} // namespace

QString TRptDocument::PlainText() const {
    QStringList lines;
    for (const TRptPage &page : Pages)
        for (const TRptItem &item : page.Items)
            if (item.Kind == TRptItemKind::Text)
                lines.append(item.Text);
    return lines.join(QLatin1Char('\n'));
}

QByteArray SaveReportPages(const TRptDocument &document) {
    const QByteArray body = WriteBody(document);
    if (quint64(body.size()) > PagesMaxBody)
        throw EReportPagesError(QStringLiteral("The report is too large to be stored"));
    uLongf packedSize = compressBound(uLong(body.size()));
    QByteArray packed(qsizetype(packedSize), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef *>(body.constData()), uLong(body.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        throw EReportPagesError(QStringLiteral("The report pages could not be compressed"));
    packed.truncate(qsizetype(packedSize));

    TPagesWriter w;
    w.Out.append(PagesMagic, 4);
    w.U16(PagesVersion);
    w.U16(0);
    w.U32(quint32(body.size()));
    w.U32(quint32(packed.size()));
    w.Out.append(packed);
    return w.Out;
}

TRptDocument LoadReportPages(const QByteArray &bytes) {
    if (bytes.size() < PagesHeaderSize || !bytes.startsWith(QByteArray(PagesMagic, 4)))
        PagesFail(QStringLiteral("not a report page file"));
    const char *h = bytes.constData();
    const auto version = qFromLittleEndian<quint16>(h + 4);
    if (version == 0 || version > PagesVersion)
        throw EReportPagesError(
            QStringLiteral("The report page file has version %1; this program reads version %2")
                .arg(version)
                .arg(PagesVersion));
    const auto bodySize = qFromLittleEndian<quint32>(h + 8);
    const auto packedSize = qFromLittleEndian<quint32>(h + 12);
    if (qint64(packedSize) != bytes.size() - PagesHeaderSize)
        PagesFail(QStringLiteral("the file is cut short or has data appended"));
    if (bodySize > PagesMaxBody || bodySize > quint64(packedSize) * PagesMaxRatio)
        PagesFail(QStringLiteral("the unpacked size %1 is not plausible").arg(bodySize));
    QByteArray body(qsizetype(bodySize), Qt::Uninitialized);
    uLongf outSize = bodySize;
    uLong inSize = packedSize;
    const int rc = uncompress2(reinterpret_cast<Bytef *>(body.data()), &outSize,
                               reinterpret_cast<const Bytef *>(h + PagesHeaderSize), &inSize);
    if (rc != Z_OK || outSize != bodySize || inSize != packedSize)
        PagesFail(QStringLiteral("the compressed data is damaged"));
    return ReadBody(body);
}

void SaveReportPagesToFile(const TRptDocument &document, const QString &fileName) {
    const QByteArray bytes = SaveReportPages(document);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush())
        throw EReportPagesError(QStringLiteral("Cannot write the report file %1: %2")
                                    .arg(fileName, file.errorString()));
}

TRptDocument LoadReportPagesFromFile(const QString &fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EReportPagesError(
            QStringLiteral("Cannot open the report file %1: %2").arg(fileName, file.errorString()));
    if (file.size() > qint64(PagesMaxBody))
        PagesFail(QStringLiteral("the file is too large"));
    return LoadReportPages(file.readAll());
}
