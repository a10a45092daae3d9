#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"

#include "RTL/Components.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class TfrmMessageBox;
class TKelButton;
class TZOLTFormHandler;

enum class TZOLTMessageBoxKind { fkInformation, fkError, fkConfirmation, fkWarning, fkCustom };
// fbYesNoYesToAll has no button of its own: it shows Yes and No.
enum class TZOLTMessageBoxButtons { fbOk, fbOkCancel, fbYesNo, fbYesNoCancel, fbYesNoYesToAll };
enum class TZOLTMessageBoxResult { frOk, frCancel, frYes, frNo };

KVLIB_EXPORT const TEnumInfo &ZOLTMessageBoxKindEnumInfo();
KVLIB_EXPORT const TEnumInfo &ZOLTMessageBoxButtonsEnumInfo();

using TZOLTMessageBoxOnHelp = std::function<void(TObject *Sender, int HelpContextID)>;
using TZOLTMessageBoxFormEvent =
    std::function<void(TObject *Sender, TfrmMessageBox *uZOLTMessageBoxForm)>;

// The framework's message box: a caption, a message in a titled group box, an optional second
// (solution) text in another, a picture for the kind, one to three answer buttons and Help. Its
// size follows its text. Truly modal, or with FakeModal simulated-modal: it then waits in its
// own loop, so that windows it does not block stay usable.
class KVLIB_EXPORT TZOLTMessageBox : public TComponent {
    KV_CLASS(TZOLTMessageBox, TComponent)

public:
    explicit TZOLTMessageBox(TComponent *AOwner = nullptr);
    ~TZOLTMessageBox() override;

    // Shows the box and answers how it was left. The window exists only inside the call.
    TZOLTMessageBoxResult Execute();

    const QString &MessageTitle1() const { return FMessageTitle1; }
    void SetMessageTitle1(const QString &Value) { FMessageTitle1 = Value; }
    const QString &Message1() const { return FMessage1; }
    void SetMessage1(const QString &Value) { FMessage1 = Value; }
    const QString &MessageTitle2() const { return FMessageTitle2; }
    void SetMessageTitle2(const QString &Value) { FMessageTitle2 = Value; }
    const QString &Message2() const { return FMessage2; }
    void SetMessage2(const QString &Value) { FMessage2 = Value; }
    const QString &FormCaption() const { return FFormCaption; }
    void SetFormCaption(const QString &Value) { FFormCaption = Value; }
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int Value) { FHelpContext = Value; }
    TZOLTMessageBoxKind Kind() const { return FKind; }
    void SetKind(TZOLTMessageBoxKind Value) { FKind = Value; }
    TZOLTMessageBoxButtons Buttons() const { return FButtons; }
    // Clamps the default button again for the new buttons.
    void SetButtons(TZOLTMessageBoxButtons Value);
    // 1-based among the shown answer buttons; clamped to 1 .. the number shown.
    int DefaultButton() const { return FDefaultButton; }
    void SetDefaultButton(int Value);
    int DialogXPos() const { return FDialogXPos; }
    void SetDialogXPos(int Value) { FDialogXPos = Value; }
    int DialogYPos() const { return FDialogYPos; }
    void SetDialogYPos(int Value) { FDialogYPos = Value; }
    const QImage &Glyph() const { return FGlyph; }
    // A picture of one's own makes the kind fkCustom.
    void SetGlyph(const QImage &Value);
    bool DrawGlyphTransparent() const { return FDrawGlyphTransparent; }
    void SetDrawGlyphTransparent(bool Value) { FDrawGlyphTransparent = Value; }
    bool PlaySound() const { return FPlaySound; }
    void SetPlaySound(bool Value) { FPlaySound = Value; }
    int MinTextWidth() const { return FMinTextWidth; }
    // Refuses a value above MaxTextWidth with a message and keeps the old one.
    void SetMinTextWidth(int Value);
    int MaxTextWidth() const { return FMaxTextWidth; }
    // Refuses a value below MinTextWidth with a message and keeps the old one.
    void SetMaxTextWidth(int Value);
    const QFont &TitleFont() const { return FTitleFont; }
    void SetTitleFont(const QFont &Value) { FTitleFont = Value; }
    const QFont &MessageFont() const { return FMessageFont; }
    void SetMessageFont(const QFont &Value) { FMessageFont = Value; }
    bool FakeModal() const { return FFakeModal; }
    void SetFakeModal(bool Value) { FFakeModal = Value; }
    // The window while it is shown, else nil.
    TfrmMessageBox *MessageBoxForm() const { return frmMessageBox; }

    TZOLTMessageBoxFormEvent OnMessageBoxShow;
    TZOLTMessageBoxOnHelp OnHelp;
    TZOLTMessageBoxFormEvent OnMessageBoxClose;

private:
    friend class TfrmMessageBox;
    int HighestDefaultButton() const;

    QString FMessageTitle1;
    QString FMessage1;
    QString FMessageTitle2;
    QString FMessage2;
    QString FFormCaption;
    int FHelpContext = 0;
    TZOLTMessageBoxKind FKind = TZOLTMessageBoxKind::fkInformation;
    TZOLTMessageBoxButtons FButtons = TZOLTMessageBoxButtons::fbOk;
    int FDefaultButton = 1;
    int FDialogXPos = -1;
    int FDialogYPos = -1;
    QImage FGlyph;
    bool FDrawGlyphTransparent = true;
    bool FPlaySound = true;
    int FMinTextWidth = 150;
    int FMaxTextWidth = 400;
    QFont FTitleFont;
    QFont FMessageFont;
    TfrmMessageBox *frmMessageBox = nullptr;
    bool FFakeModal = false;
};

// The window of a message box; it exists only inside the component's Execute, which lays it
// out for the texts.
class KVLIB_EXPORT TfrmMessageBox : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmMessageBox, TfrmZOLTForm)

public:
    explicit TfrmMessageBox(TComponent *AOwner);
    ~TfrmMessageBox() override;

    // Shows the window for the component (simulated-modal with FakeModal) and answers how it
    // was left.
    TZOLTMessageBoxResult Open();
    // Shows the window without modality and handles the application's events until an answer
    // is given; a terminating application answers mrCancel.
    TModalResult ShowFakeModal();

    void FormCreate(TObject *Sender) override;
    void FormShow(TObject *Sender) override;
    void FormClose(TObject *Sender, TCloseAction &Action) override;
    void FormDestroy(TObject *Sender) override;
    void bbnHelpClick(TObject *Sender);

    QGroupBox *boxMessage1 = nullptr;
    QLabel *lblMessage1 = nullptr;
    QGroupBox *boxMessage2 = nullptr;
    QLabel *lblMessage2 = nullptr;
    QFrame *pnlSideBar = nullptr;
    TKelButton *bbnYes = nullptr;
    TKelButton *bbnNo = nullptr;
    TKelButton *bbnHelp = nullptr;
    TKelButton *bbnOk = nullptr;
    TKelButton *bbnCancel = nullptr;
    // The picture of the kind.
    QLabel *Image = nullptr;
    // The component being shown.
    TZOLTMessageBox *FZOLTMessageBox = nullptr;
};

// A message box inside a form handler: it registers with the handler while shown, so that the
// handler's other windows are blocked and the rest of the application is not.
class KVLIB_EXPORT TAppMessageBox : public TObject {
public:
    explicit TAppMessageBox(TZOLTFormHandler *AFormHandler);
    ~TAppMessageBox() override;

    TZOLTFormHandler *FormHandler = nullptr; // not owned
    std::unique_ptr<TZOLTMessageBox> MsgBox;

private:
    void MsgBoxShow(TObject *Sender, TfrmMessageBox *Form);
    void MsgBoxClose(TObject *Sender, TfrmMessageBox *Form);
    void MsgBoxHelp(TObject *Sender, int HelpContextID);
};

// Every message to the user goes through these. Caption is the window caption, Title and
// Message the first box, SolutionTitle and Solution the second (hidden when Solution is
// empty). With a form handler the box is simulated-modal within it; without one, modal.
KVLIB_EXPORT TZOLTMessageBoxResult AppMsgBox(const QString &Caption, const QString &Title,
                                             const QString &Message, const QString &SolutionTitle,
                                             const QString &Solution, TZOLTMessageBoxKind Kind,
                                             TZOLTMessageBoxButtons Buttons, int DefaultButton,
                                             int HelpContext, bool PlaySound,
                                             TZOLTFormHandler *FormHandler);
// Always modal.
KVLIB_EXPORT TZOLTMessageBoxResult KelMsgBox(const QString &Caption, const QString &Title,
                                             const QString &Message, const QString &SolutionTitle,
                                             const QString &Solution, TZOLTMessageBoxKind Kind,
                                             TZOLTMessageBoxButtons Buttons, int DefaultButton,
                                             int HelpContext, bool PlaySound);
// The same with a picture, shown only with fkCustom.
KVLIB_EXPORT TZOLTMessageBoxResult KelMsgBoxBit(const QString &Caption, const QString &Title,
                                                const QString &Message,
                                                const QString &SolutionTitle,
                                                const QString &Solution, TZOLTMessageBoxKind Kind,
                                                TZOLTMessageBoxButtons Buttons, int DefaultButton,
                                                int HelpContext, bool PlaySound,
                                                const QImage &Bitmap);

// A plain message with Ok, captioned with the application's name.
KVLIB_EXPORT void ZOLTShowMessage(const QString &Text);

// Plays a system sound by its alias ("Asterisk", "Exclamation", "Question") without waiting.
// The platform has no sound aliases: the default player beeps. Tests install their own.
using TZOLTSoundPlayer = std::function<void(const QString &Alias)>;
KVLIB_EXPORT TZOLTSoundPlayer SetZOLTSoundPlayer(TZOLTSoundPlayer Player);
KVLIB_EXPORT void ZOLTPlaySoundAlias(const QString &Alias);
