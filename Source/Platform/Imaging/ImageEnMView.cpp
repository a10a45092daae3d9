/*
 * Keeps a list of pages in step with the index of the selected one, and moves the whole list to
 * and from TIFF bytes. Loading narrows to one route: a file is opened as a stream, the stream is
 * read into a byte array, and IEReadTIFF decodes that array. Saving starts from the encoded bytes
 * and passes them to a stream or file. Bad indexes and failed opens or writes are raised as
 * EIEImageError.
 */
#include "Imaging/ImageEnMView.h"

#include <QFile>
#include <QIODevice>
#include <QSaveFile>

#include <algorithm>

TImageEnMView::TImageEnMView() = default;
TImageEnMView::~TImageEnMView() = default;

void TImageEnMView::SetSelectedImage(int Index) {
    if (Index < -1 || Index >= ImageCount())
        throw EIEImageError(QStringLiteral("Page index out of range (%1)").arg(Index));
    FSelected = Index;
}

const TIEPage &TImageEnMView::Page(int Index) const {
    if (Index < 0 || Index >= ImageCount())
        throw EIEImageError(QStringLiteral("Page index out of range (%1)").arg(Index));
    return FPages[Index];
}

TIEPage &TImageEnMView::Page(int Index) {
    if (Index < 0 || Index >= ImageCount())
        throw EIEImageError(QStringLiteral("Page index out of range (%1)").arg(Index));
    return FPages[Index];
}

int TImageEnMView::InsertImage(int Index, const TIEPage &APage) {
    Index = std::clamp(Index, 0, ImageCount());
    FPages.insert(Index, APage);
    // The selection follows its page, not its number: with page 1 selected, an insert at 0 or 1
    // makes it 2, an insert at 2 leaves it.
    if (FSelected >= Index)
        ++FSelected;
    // With nothing selected, as in an empty list, the new page becomes the selected one.
    if (FSelected < 0)
        FSelected = Index;
    return Index;
}

int TImageEnMView::AppendImage(const TIEPage &APage) {
    return InsertImage(ImageCount(), APage);
}

void TImageEnMView::DeleteImage(int Index) {
    // Called only for its range check, which throws before anything is removed.
    Page(Index);
    FPages.removeAt(Index);
    // With three pages and 2 selected, deleting 0 or 2 gives 1. Deleting the only page gives -1.
    if (FSelected > Index || FSelected >= ImageCount())
        --FSelected;
}

void TImageEnMView::Clear() {
    FPages.clear();
    FSelected = -1;
}

void TImageEnMView::LoadFromBufferTIFF(const QByteArray &Data, const TIETIFFLimits &Limits) {
    // Decoding ends before the assignment, so an exception leaves both pages and selection
    // untouched.
    FPages = IEReadTIFF(Data, Limits);
    FSelected = 0;
}

void TImageEnMView::LoadFromStreamTIFF(QIODevice &Stream, const TIETIFFLimits &Limits) {
    // Never more than the limits allow for all pages, plus the file's own structure.
    const qint64 Cap = Limits.MaxTotalBytes + (qint64(64) << 20);
    // A sequential device cannot tell its size beforehand, so for it only the capped read below
    // sets the limit.
    if (Stream.isSequential() ? false : Stream.size() - Stream.pos() > Cap)
        throw EIEImageError(QStringLiteral("The TIFF file is too large"));
    // The one byte more tells a stream that is too long from one that just fits.
    const QByteArray Data = Stream.read(Cap + 1);
    if (Data.size() > Cap)
        throw EIEImageError(QStringLiteral("The TIFF file is too large"));
    LoadFromBufferTIFF(Data, Limits);
}

void TImageEnMView::LoadFromFileTIFF(const QString &FileName, const TIETIFFLimits &Limits) {
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EIEImageError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, File.errorString()));
    LoadFromStreamTIFF(File, Limits);
}

QByteArray TImageEnMView::SaveToBufferTIFF() const {
    return IEWriteTIFF(FPages);
}

void TImageEnMView::SaveToStreamTIFF(QIODevice &Stream) const {
    const QByteArray Data = SaveToBufferTIFF();
    if (Stream.write(Data) != Data.size())
        throw EIEImageError(QStringLiteral("The TIFF file could not be written: ") +
                            Stream.errorString());
}

void TImageEnMView::SaveToFileTIFF(const QString &FileName) const {
    // Encoded before the file is opened, so pages that cannot be written never touch the disk.
    // QSaveFile then replaces an existing file only at commit.
    const QByteArray Data = SaveToBufferTIFF();
    QSaveFile File(FileName);
    if (!File.open(QIODevice::WriteOnly) || File.write(Data) != Data.size() || !File.commit())
        throw EIEImageError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, File.errorString()));
}
