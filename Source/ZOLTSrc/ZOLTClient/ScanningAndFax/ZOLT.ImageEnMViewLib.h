#pragma once

#include "KVLibGlobal.h"

class TImageEnMView;
class TStream;

// Pages of a multi-page view made ready for faxing (1728 x 2200 pixels at 204 x 196 dots per
// inch, 1 bit, Group 4) and TIFF pages added to a view.
class KVLIB_EXPORT ZOLTImageEnMViewLib {
public:
    static constexpr int FaxWidth = 1728;
    static constexpr int FaxHeight = 2200;
    static constexpr int FaxDpiX = 204;
    static constexpr int FaxDpiY = 196;
    static constexpr int FaxRotation = 90;

    // Every page of the TIFF in Stream (read from its start) after the view's last page.
    static void AppendTiffStream(TImageEnMView *MView, TStream *Stream, bool PrepForFaxing);
    // The k-th page of the TIFF goes to position AtPage + k.
    static void InsertTiffStream(TImageEnMView *MView, TStream *Stream, bool PrepForFaxing,
                                 int AtPage);
    // Source's selected page with all its parameters to Index of Dest: appended when Index is
    // past Dest's last page, else inserted there (below 0 counts as 0).
    static void CopySelected(TImageEnMView *Source, TImageEnMView *Dest, int Index);
    static void PrepForFaxing(TImageEnMView *MView);
    static void PrepSelectedForFaxing(TImageEnMView *MView);

private:
    static void AddTiffStreamInternal(TImageEnMView *MView, TStream *Stream, bool PrepForFaxing,
                                      int AtPage);
};
