#pragma once

#include "uZOLTChoice.h"

#include "uZOLTWhatsNewInclude.h"

#include "RTL/DateTime.h"

#include <QString>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QTextBrowser;
class QWidget;
class TZOLTDataListItem;
class TZOLTWhatsNew;

// The list of changes of the versions a user has not seen yet. Subclasses say where the items
// come from (NeedsQuery, QueryItems), how they are ordered and printed.
class TZOLTWhatsNew : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TZOLTWhatsNew, TfrmZOLTChoice)

public:
    explicit TZOLTWhatsNew(TComponent *AOwner);
    ~TZOLTWhatsNew() override;

    virtual bool NeedsQuery(bool PriorityOnly, TDateTime CurrVerDate, TDateTime LastVerDate) = 0;
    virtual void SortItems() = 0;
    virtual void QueryItems(bool PriorityOnly, TDateTime CurrVerDate, TDateTime LastVerDate) = 0;
    virtual void PrintItems(bool Preview) = 0;
    // Copies the user's version items, fetches and renders; then centres over AParentForm and
    // shows. A failing fetch raises before the window is shown.
    virtual void Open(QWidget *AParentForm);

    // Fetches when due, counts and renders, with the hourglass.
    void RefreshItems();
    void RenderItems();
    void FormClose(TObject *Sender, TCloseAction &Action) override;

    TZOLTWhatsNewItems FWhatsNewItems{true};
    QString FCurrVer;
    TDateTime FCurrVerDate;
    QString FLastVer;
    TDateTime FLastVerDate;
    int FNumPriorityItems = 0;
    int FNumInfoItems = 0;

    QLabel *lblTitle = nullptr;
    QMenu *mnuJumpTo = nullptr;
    QAction *actOnlyNew = nullptr;
    QAction *actOnlyPriority = nullptr;
    QAction *actPrint = nullptr;
    QTextBrowser *rvwWhatsNew = nullptr;
    QLabel *lblPriorityCount = nullptr;
    QLabel *lblInfoCount = nullptr;

protected:
    // The logged-in user's setting of that name.
    virtual TZOLTDataListItem *ConfigItem(const QString &Name) const;
    // The application help; this system has none to open.
    virtual void ShowHelpContext(int HelpContext);

private:
    void LinkClicked(const QUrl &Url);
};

using TZOLTWhatsNewFormClass = std::function<TZOLTWhatsNew *()>;

// The check after a login, and the Help menu's way in.
class TZOLTWhatsNewHelper {
public:
    explicit TZOLTWhatsNewHelper(TZOLTWhatsNewFormClass WhatsNewFormClass);

    // The running program's version and file date against the user's stored ones; opens the
    // window when it is still to be shown. Raises when the running version is not of four
    // dotted numbers.
    void CheckWhatsNew(QWidget *AParentForm);
    void OpenWhatsNew(QWidget *AParentForm);

    // The check itself, on the given items: true when the window is to be shown.
    using TLookUp = std::function<TZOLTDataListItem *(const QString &)>;
    static bool CheckVersion(const QString &Current, TDateTime FileDate, const TLookUp &LookUp);

private:
    TZOLTWhatsNewFormClass FWhatsNewFormClass;
};

// The logged-in user's item of that name (raises when none is logged in).
TZOLTDataListItem *WhatsNewLoginItem(const QString &Name);
