#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFrame.h"
#include "uZOLTScannerSettings.h"

#include <QImage>
#include <QLabel>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QMenu;
class QMimeData;
class QToolButton;
class TDataSource;
class TField;
class TStrings;
class TqnResImageList;

// Asked for the printout's title and description lines.
using TGetDBImageReportTitle = std::function<void(QString &Title, TStrings *Description)>;

// The picture of a blob field, accepting drops from the image repository.
class KVLIB_EXPORT TDBImageView : public QLabel {
    Q_OBJECT

public:
    explicit TDBImageView(QWidget *Parent = nullptr);
    ~TDBImageView() override;

    const QImage &Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage &Value);

    std::function<void()> OnDblClick;
    std::function<void(const QMimeData *Data)> OnDrop;

protected:
    void resizeEvent(QResizeEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
    void dragEnterEvent(QDragEnterEvent *Event) override;
    void dragMoveEvent(QDragMoveEvent *Event) override;
    void dropEvent(QDropEvent *Event) override;

private:
    void Show();
    QImage FBitmap;
};

// A picture kept in a blob field of the editor's record (a scanned card, a photo, a map):
// shown, cleared, loaded from and saved to disk, pasted and copied, scanned, dropped from the
// image repository, viewed at full size and printed. The blob holds the picture as JPEG.
class KVLIB_EXPORT TfraDBImage : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TfraDBImage, TZOLTFrame)

public:
    explicit TfraDBImage(TComponent *AOwner);
    ~TfraDBImage() override;

    // The printed size (inches) and the scan type; the scanner menu always offers the ID-card
    // settings (it is made before Init).
    void Init(float ASizeX, float ASizeY, TZOLTScanType ScanType);
    void OnGetReportTitle(TGetDBImageReportTitle AGetReportTitle);
    // Shows the field again and refreshes the menu.
    void Update();
    // No field bound, or the field is null.
    bool IsEmpty() const;
    void UpdateActions();

    void SetDataSource(TDataSource *Value);
    void SetDataField(const QString &Value);
    TField *Field() const;

    float SizeX() const { return FSizeX; }
    void SetSizeX(float Value) { FSizeX = Value; }
    float SizeY() const { return FSizeY; }
    void SetSizeY(float Value) { FSizeY = Value; }
    TZOLTScanType ScanType() const { return FScanType; }

    // The menu's handlers.
    void itmClearClick();
    void itmLoadClick();
    void itmSaveClick();
    void itmViewClick();
    void PrintImage(bool Preview);
    void itmCopyClick();
    void itmPasteClick();
    void ScanClick(int SettingIndex);

    QToolButton *bbnImageOptions = nullptr;
    TDBImageView *imgDBImage = nullptr;
    TqnResImageList *iltMain = nullptr;
    QMenu *popMain = nullptr;
    QMenu *mnuScan = nullptr;
    QActionGroup *grpScannerSettings = nullptr;
    QAction *itmClear = nullptr;
    QAction *itmLoad = nullptr;
    QAction *itmSave = nullptr;
    QAction *itmView = nullptr;
    QAction *itmPreview = nullptr;
    QAction *itmPrint = nullptr;
    QAction *itmCopy = nullptr;
    QAction *itmPaste = nullptr;

protected:
    // The picture dialogs; empty when cancelled. Tests answer them.
    virtual QString ExecuteOpenPictureDialog();
    virtual QString ExecuteSavePictureDialog();

private:
    // The overwrite question; false when the user answers No.
    bool MayReplace();
    void StoreImage(const QImage &Image);
    void BuildScannerMenu();
    void DropImage(const QMimeData *Data);

    TDataSource *FDataSource = nullptr;
    QString FDataField;
    std::unique_ptr<TZOLTScannerSettingMatches> FMatches;
    TGetDBImageReportTitle GetReportTitle;
    float FSizeX = 2.125f;
    float FSizeY = 3.375f;
    TZOLTScanType FScanType = TZOLTScanType::stIDCard;
};

// The most memory one decoded picture may take (32-bit pixels).
inline constexpr qint64 MaxPictureBytes = 64 * 1024 * 1024;
// The field's picture decoded by its content (or as Format, e.g. "jpeg"); raises
// EInvalidGraphic when it is no picture, a damaged one, or one above MaxPictureBytes.
KVLIB_EXPORT QImage DecodeDBImage(const QByteArray &Blob, const char *Format = nullptr);
// Raises EInvalidGraphic for a picture of that size above MaxPictureBytes.
KVLIB_EXPORT void CheckPictureSize(const QSize &Size);
