#pragma once

#include "uKelvaRecordKindManager.h"

class QWidget;
struct TKelvaRecordKind;

// The encounter templates ("ChTemplt") and their section brokers ("ChTmpBrk"), kept through
// "TemplateSvc" (tables "TemplateManager" and "TemplateBrokerManager"). Both are guarded by
// the "Templates" permission; their editors come with the clinical templates.
const TKelvaRecordKind &TemplatesRecordKind();
const TKelvaRecordKind &TemplateBrokersRecordKind();

// The encounter templates by name and type.
class TfrmTemplateManager final : public TfrmKelvaRecordKindManager {
    Q_OBJECT
    KV_CLASS(TfrmTemplateManager, TfrmKelvaRecordKindManager)

public:
    explicit TfrmTemplateManager(TComponent *AOwner);
    ~TfrmTemplateManager() override;
};

// The section brokers by name and class; the note editor's "Search All Elements" selects one.
class TfrmTemplateBrokerManager final : public TfrmKelvaRecordKindManager {
    Q_OBJECT
    KV_CLASS(TfrmTemplateBrokerManager, TfrmKelvaRecordKindManager)

public:
    explicit TfrmTemplateBrokerManager(TComponent *AOwner);
    ~TfrmTemplateBrokerManager() override;
    // Kind 2: the templates' permission, which covers their brokers.
    void FormNeedString(int Kind, QString &Text) override;
};

// Brings an open template manager to front, else opens one to manage.
void ManageTemplatesMDI(QWidget *ParentForm);
