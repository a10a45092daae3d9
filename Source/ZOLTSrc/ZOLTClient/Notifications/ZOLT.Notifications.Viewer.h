#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"

#include "ZOLT.Notifications.Client.h"
#include "ZOLTServerSharedLib_Intf.h"

#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QString>

class QLabel;
class QMenu;
class QToolButton;
class TdxTreeList;
class TImageList;
class TTreeListColumn;
class TTreeListNode;

// The user's notifications of one type from the cache: a speech-bubble popup under a toolbar
// button, or a window. Each row shows the message and, below it, when it last changed; the
// "Action" menu of the focused row offers "Dismiss" (needs-attention notifications) and the
// actions of the plug-in that raised it. Closing a viewer of information notifications marks
// them all viewed.
class KVLIB_EXPORT TfrmZOLTNotificationsViewer : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmZOLTNotificationsViewer, TfrmZOLTForm)

public:
    // The class "See All" opens: a sizeable MDI window of the type.
    using TZOLTNotificationsViewerClass =
        TfrmZOLTNotificationsViewer *(*)(TComponent *AOwner, TZOLTNotificationType AType);

    // As a window: Create, CreateMDISizeable and the other factories of the base form.
    TfrmZOLTNotificationsViewer(TComponent *AOwner, TZOLTNotificationType AType);
    ~TfrmZOLTNotificationsViewer() override;

    // A popup for PopupParentForm, its arrow at Point (global coordinates); ShowAsPopup shows it.
    template <class T = TfrmZOLTNotificationsViewer>
    static T *CreateAsPopup(TZOLTNotificationType AType, QWidget *PopupParentForm,
                            const QPoint &Point) {
        T *Viewer = TfrmZOLTForm::Create<T>(nullptr, AType);
        Viewer->InitPopup(PopupParentForm, Point);
        return Viewer;
    }
    void ShowAsPopup(QWidget *ParentForm);

    virtual TZOLTNotificationsViewerClass NeedDescendentClass() const;

    TZOLTNotificationType NotificationType() const { return FType; }
    bool IsPopup() const { return FPopup; }
    // How many viewed notifications the list still shows, so it is never empty at once: 10 for
    // an information popup, 0 for a needs-attention popup, 100 for a window.
    int MinNumToGet() const;

    // Rows from the cache again, keeping the selected notification.
    void LoadNotifications();
    // The ID of the focused row; empty for none.
    QString FocusedNotificationID() const;
    // The full window of the same type; a popup closes.
    void SeeAll();

    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;
    void FormClose(TObject *Sender, TCloseAction &Action) override;

    QWidget *pnlTop = nullptr;
    QLabel *lblTop = nullptr;
    TdxTreeList *tlNotifications = nullptr;
    TTreeListColumn *colMessage = nullptr;
    TTreeListColumn *colUpdated = nullptr;
    TTreeListColumn *colUpdatedValue = nullptr;
    TTreeListColumn *colID = nullptr;
    TImageList *ilIcons = nullptr;
    QLabel *lblSeeAll = nullptr;
    // The action panel under the focused row and its menu (also the list's context menu).
    QWidget *pnlActions = nullptr;
    QToolButton *btnActions = nullptr;
    QMenu *pmActions = nullptr;

protected:
    void FormDeactivate(TObject *Sender) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void InitPopup(QWidget *PopupParentForm, const QPoint &Point);
    void RebuildActions();
    void PlaceActionPanel();
    void ExecuteAction(const QString &NotificationID, int Index);
    void Dismiss(const QString &NotificationID);
    TTreeListNode *FindNode(const QString &NotificationID) const;

    TZOLTNotificationType FType;
    bool FPopup = false;
    QPointer<QWidget> FPopupParent;
    QPoint FPopupPoint;
    TZOLTNotificationClientHandlerCache FHandlerCache;
    // Image index of each plug-in's icon.
    QMap<QString, int> FIconIndexes;
};
