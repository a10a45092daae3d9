#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReportGeneric.h"

class QImage;
class TField;
class TQRChildBand;
class TQRImage;
class TStrings;

// The permission that printing pictures asks for (view).
KVLIB_EXPORT QString PrintImagesPermission();

// One or two pictures of blob fields on one page under the list-report title.
class KVLIB_EXPORT TfrmImageReport : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmImageReport, TfrmZOLTReportGeneric)

public:
    explicit TfrmImageReport(TComponent *AOwner);
    ~TfrmImageReport() override;

    // Each picture at SizeX x SizeY inches; APicture2 may be nil. A blob that is no picture
    // raises before anything is printed.
    void OpenReport(TField *APicture1, TField *APicture2, const QString &Title, float SizeX,
                    float SizeY, TStrings *DescStringList, bool APreview);

    TQRImage *imgImage1 = nullptr;
    TQRChildBand *bndSecondImage = nullptr;
    TQRImage *imgImage2 = nullptr;
    TQRChildBand *bndFlag = nullptr;

private:
    bool FFlagPrinted = false;
};

// Asks for "Print Images" (a refusal ends it quietly), then prints or previews.
KVLIB_EXPORT void PrintImageReport(TField *APicture1, const QString &Title, float SizeX,
                                   float SizeY, TStrings *DescStringList, bool APreview);
KVLIB_EXPORT void Print2ImageReport(TField *APicture1, TField *APicture2, const QString &Title,
                                    float SizeX, float SizeY, TStrings *DescStringList,
                                    bool APreview);
