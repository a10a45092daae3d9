#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"

#include <QImage>

class QLabel;
class QPushButton;
class QScrollArea;
class QStatusBar;

// A picture at its full size, scrolled, with its size in the status bar.
class KVLIB_EXPORT TfrmDBImageMagnify : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmDBImageMagnify, TfrmZOLTForm)

public:
    explicit TfrmDBImageMagnify(TComponent *AOwner);
    ~TfrmDBImageMagnify() override;

    // The only way to make one: an MDI child listed in the application's window list.
    static TfrmDBImageMagnify *CreateMDI(TComponent *AOwner);
    // Centres on the parent and shows.
    void Open(QWidget *ParentForm);

    QImage Picture() const { return FBitmap; }
    void SetPicture(const QImage &Value) { SetBitmap(Value); }
    QImage Bitmap() const { return FBitmap; }
    // Shows it and writes "Image Size: <width>x<height>" into the status bar.
    void SetBitmap(const QImage &Value);

    QScrollArea *scbMain = nullptr;
    QLabel *imgMain = nullptr;
    QPushButton *btnClose = nullptr;
    QStatusBar *sbrMain = nullptr;

private:
    QImage FBitmap;
};
