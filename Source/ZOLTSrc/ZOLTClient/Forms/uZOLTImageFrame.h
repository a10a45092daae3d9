#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFrame.h"

#include "RTL/Interfaces.h"

#include <QImage>
#include <QScrollArea>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class TStream;
class TqnResImageList;

// The embedding editor hears of every change of the image frame's modified state.
class KVLIB_EXPORT IZOLTImageEditorSubformCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{1517F008-B528-4A43-AEB6-A2888BBE9DA2}")
    virtual void SubformModified() = 0;

protected:
    ~IZOLTImageEditorSubformCallback() override;
};

// Shows one picture at its own size, scrolled when larger than the view.
class KVLIB_EXPORT TZOLTImageView : public QScrollArea {
public:
    explicit TZOLTImageView(QWidget *Parent = nullptr);
    ~TZOLTImageView() override;

    const QImage &Image() const { return FImage; }
    void SetImage(const QImage &Value);
    bool IsEmpty() const { return FImage.isNull(); }
    void Clear();
    // Raises when the file is not a picture it can read; the shown picture stays then.
    void LoadFromFile(const QString &FileName);

private:
    QLabel *FLabel;
    QImage FImage;
};

// A picture view under a toolbar with a "Load From File" button; the image template editor
// embeds it.
class KVLIB_EXPORT TZOLTImageFrame : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TZOLTImageFrame, TZOLTFrame)

public:
    explicit TZOLTImageFrame(TComponent *AOwner = nullptr);
    ~TZOLTImageFrame() override;

    // The open dialog's filter as the form data keeps it: description|patterns|...
    static QString OpenFilter();

    void Init(IZOLTImageEditorSubformCallback *Callback, bool AReadOnly);
    // Clears the picture; the frame is then modified.
    void ClearContents();
    // The picture stays as it is; the frame counts as unmodified.
    void LoadFromStreams(TStream *Stream1, TStream *Stream2);
    void SaveToStreams(TStream *Stream1, TStream *Stream2);
    bool IsEmpty() const { return false; }
    void RefreshImage();
    void UpdateFormActions();

    bool Modified() const { return FModified; }
    // Tells the callback, when there is one.
    void SetModified(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }

    TZOLTImageView *vctMain;
    QToolBar *tbrMain;
    QMenu *popMain;
    QAction *itmLoad;
    TqnResImageList *iltMain;

    void itmLoadClick(TObject *Sender);

protected:
    // The open dialog; an empty answer when the user cancels.
    virtual QString ChooseImageFile();

private:
    bool FModified = false;
    bool FReadOnly = false;
    TInterfacePtr<IZOLTImageEditorSubformCallback> FCallback;
};
