#pragma once

#include "Imaging/ImageEnIO.h"

#include <QList>

class QIODevice;

// A list of pages (image and parameters) with one selected page: the multi-page view the
// fax and document code works on, without any widget.
class KVRTL_EXPORT TImageEnMView {
public:
    TImageEnMView();
    ~TImageEnMView();

    int ImageCount() const { return int(FPages.size()); }
    // -1 when the list is empty.
    int SelectedImage() const { return FSelected; }
    void SetSelectedImage(int Index);

    const TIEPage &Page(int Index) const;
    TIEPage &Page(int Index);
    // The selected page's image and parameters.
    QImage &IEBitmap() { return Page(FSelected).Image; }
    TIOParams &Params() { return Page(FSelected).Params; }

    // Index beyond the last page appends; below 0 inserts at 0. Returns the page's index.
    int InsertImage(int Index, const TIEPage &APage);
    int AppendImage(const TIEPage &APage);
    void DeleteImage(int Index);
    void Clear();

    // Replaces the pages with every page of a TIFF file; on error the list is left as it was.
    void LoadFromBufferTIFF(const QByteArray &Data, const TIETIFFLimits &Limits = {});
    void LoadFromStreamTIFF(QIODevice &Stream, const TIETIFFLimits &Limits = {});
    void LoadFromFileTIFF(const QString &FileName, const TIETIFFLimits &Limits = {});
    QByteArray SaveToBufferTIFF() const;
    void SaveToStreamTIFF(QIODevice &Stream) const;
    void SaveToFileTIFF(const QString &FileName) const;

private:
    QList<TIEPage> FPages;
    int FSelected = -1;
};
