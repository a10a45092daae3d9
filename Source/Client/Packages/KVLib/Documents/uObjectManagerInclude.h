#pragma once

#include "KVLibGlobal.h"

#include "uZOLTObjectManagerInclude.h"

// The product's object data types. The number is stored with every object and is the
// plug-in index of its editor: values never change, and 3 is not used.
class KVLIB_EXPORT TObjectManagerConstsDataType : public TZOLTObjectManagerConstsDataType {
public:
    ~TObjectManagerConstsDataType() override;

    static constexpr int Unknown = -1;
    static constexpr int Bitmap = 1;
    static constexpr int TIF = 2;
    static constexpr int Jpeg = 4;
    static constexpr int PCX = 5;
    static constexpr int Wav = 6;
    static constexpr int MSWord = 7;
    static constexpr int MSExcel = 8;
    static constexpr int PDF = 9;
    static constexpr int Email = 10;
    static constexpr int RichView = 11;
    static constexpr int PlainText = 12;
    static constexpr int RichText = 13;
    static constexpr int MidmarkSpiro = 14;
    static constexpr int MidmarkECG = 15;
    static constexpr int LabResults = 16;
    static constexpr int TeeChart = 17;
    static constexpr int FastReport = 18;
    static constexpr int DICOM = 19;
};

class KVLIB_EXPORT TObjectManagerConstsCompression : public TZOLTObjectManagerConstsCompression {
public:
    ~TObjectManagerConstsCompression() override;

    static constexpr int None = 0;
    static constexpr int Pkzip = 1;
};

class KVLIB_EXPORT TObjectManagerConsts : public TZOLTObjectManagerConsts {
public:
    TObjectManagerConsts();
    ~TObjectManagerConsts() override;

    TObjectManagerConstsDataType *DataType() const;
    TObjectManagerConstsCompression *Compression() const;

protected:
    std::unique_ptr<TZOLTObjectManagerConstsCompression> OnNeedCompression() override;
    std::unique_ptr<TZOLTObjectManagerConstsDataType> OnNeedDataType() override;
};

// The one of the process, made on first use.
KVLIB_EXPORT TObjectManagerConsts &ObjectManagerConsts();

class Exception;
// The server answers an ID it does not store with this error rather than with no object.
KVLIB_EXPORT bool IsUnknownObjManID(const Exception &E);
