#pragma once

#include "KVLibGlobal.h"

#include "UI/Forms.h"

#include <QString>

#include <functional>

class QLabel;
class TDataSource;

// The kinds of images a window files in a blob field.
enum class TDBImageKind { ikIDCard };

// An image kept in a blob field of a window's record (a scanned insurance card), shown at its
// printed size. Scanning, loading from a file and printing come with the imaging subsystem;
// until then the frame shows what the field holds, or "No image".
class KVLIB_EXPORT TfraDBImage : public TFrame {
    Q_OBJECT
    KV_CLASS(TfraDBImage, TFrame)

public:
    explicit TfraDBImage(TComponent *AOwner);
    ~TfraDBImage() override;

    // The kind, the printed size in inches (an ID card is 2.125 by 3.375) and the title its
    // printout would carry.
    void Setup(TDBImageKind Kind, double WidthInches, double HeightInches,
               std::function<QString()> PrintTitle);
    void SetDataSource(TDataSource *Value) { FDataSource = Value; }
    void SetDataField(const QString &Value) { FDataField = Value; }
    // Shows the field's image again; an empty or unreadable one shows "No image".
    void Update();
    bool HasImage() const { return FHasImage; }
    QString PrintTitle() const { return FPrintTitle ? FPrintTitle() : QString(); }
    TDBImageKind Kind() const { return FKind; }

    QLabel *imgMain = nullptr;

private:
    TDBImageKind FKind = TDBImageKind::ikIDCard;
    TDataSource *FDataSource = nullptr;
    QString FDataField;
    std::function<QString()> FPrintTitle;
    bool FHasImage = false;
};
