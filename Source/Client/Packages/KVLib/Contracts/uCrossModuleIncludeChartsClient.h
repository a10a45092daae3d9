#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"

#include <QString>

class IZOLTSearchCheckValidity;
class IZOLTSearchSelectResult;
class QWidget;

// What the EMR module offers other modules without their linking it: its drug manager (an
// IZOLTSearch item) and its drug NDC manager, under these plug-in items.

struct TCrossModuleConstsChartsManager {
    const char *PlugInTypeID;
    const char *PlugInItemID;
};

struct TCrossModuleConstsCharts {
    TCrossModuleConstsChartsManager DrugManager;
    TCrossModuleConstsChartsManager DrugNDCManager;
};

inline constexpr TCrossModuleConstsCharts CrossModuleConstsCharts{
    {"C5D539E2373C4F6BBAA581111D011F55", "48A9FDE2CABC407E873879628B6F2BA2"},
    {"7F9414C17718499FAEA6828CCE3BED3A", "560C4BEE74D849508F00E57D2E8ADB53"},
};

// Opens the NDC list of one drug in select mode; the chosen row goes to ResIntf.
class KVLIB_EXPORT IDrugNDCManagerPlugIn : public virtual IInterface {
public:
    KV_INTERFACE_ID("{15238D2E-D070-439B-A201-9AD2DD3EA4D5}")
    virtual bool Select(const QString &DrugID, const QString &DrugName, bool AutoShowResults,
                        bool AllowMultiSelect, IZOLTSearchCheckValidity *CheckIntf,
                        IZOLTSearchSelectResult *ResIntf, QWidget *ParentForm, int ExtDrugCode,
                        int ExtSynonymID, const QString &ExtDrugID) = 0;
};

// The NDC manager window answers it, so a result handler reads the chosen row.
class KVLIB_EXPORT IDrugNDCManager : public virtual IInterface {
public:
    KV_INTERFACE_ID("{7669CE7A-739B-42BF-ADBD-8421CCA6EDCB}")
    virtual QString GetDrugName() = 0;
    // Labeler "-" product.
    virtual QString GetNDC54() = 0;
    // Labeler "-" product "-" package.
    virtual QString GetNDC542() = 0;
    virtual int GetExtDrugCode() = 0;
    virtual int GetExtSynonymID() = 0;
    virtual QString GetExtDrugID() = 0;
};

// Adds a chart object to a patient's object folder (the document module's "ECG Reading").
// PatientID is -1 when the chart's detail is not a number.
class KVLIB_EXPORT IChartObjectToAddIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{AE91B7DB-EC2B-4936-8424-D23A4BE63C7B}")
    virtual void AddChartObject(int PatientID, const QString &ObjectFolderID) = 0;
};
